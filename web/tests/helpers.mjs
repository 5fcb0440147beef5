// What the web tests share: the check that fails the running test with what
// was wrong and why, the reading of their command line, and the console
// program's tables, which the module's and the page's tables are held to.
import { AssertionError } from "node:assert";
import { spawnSync } from "node:child_process";

// Fails the running test when `condition` is false, saying `what` was
// expected and, below it, `detail`: what was found instead.
export function check(condition, what, detail = "") {
  if (!condition) throw new AssertionError({ message: detail === "" ? what : `${what}\n    ${detail}` });
}

// Times 200 edits of the payment field in the page, as typing makes them:
// the field changed, the core run, everything shown again and laid out
// before the clock stops; 30 edits first warm the script up and are not
// counted. `json` evaluates in the page (the driver's). Sorted, in ms.
export function timeEdits(json) {
  return json(`(() => {
    const field = document.getElementById("payment");
    const times = [];
    for (let i = -30; i < 200; ++i) {
      const start = performance.now();
      field.value = String(400 + i);
      field.dispatchEvent(new Event("input"));
      document.getElementById("chart").getBoundingClientRect();
      document.body.offsetHeight;
      if (i >= 0) times.push(performance.now() - start);
    }
    return times.sort((a, b) => a - b);
  })()`);
}

// The number of pages of the PDF in `pdf` (a Buffer), as poppler's pdfinfo
// reads it: Firefox keeps its page objects in compressed streams.
export function pdfPages(pdf) {
  const run = spawnSync("pdfinfo", ["-"], { input: pdf });
  if (run.status !== 0) throw new Error(`pdfinfo failed: ${run.stderr}`);
  return Number(run.stdout.toString().match(/^Pages:\s+(\d+)$/m)?.[1]);
}

// The command line's --name=value options; each of `required` must be given.
export function commandOptions(required) {
  const options = Object.fromEntries(
    process.argv
      .slice(2)
      .filter((arg) => arg.startsWith("--"))
      .map((arg) => arg.slice(2).split(/=(.*)/s, 2)),
  );
  for (const name of required) {
    if (!options[name]) throw new Error(`missing --${name}`);
  }
  return options;
}

// The console program's table for each scenario [rate, loan, payment], as
// it writes it after the amounts prompt, its lines joined by LF. The
// scenarios go in as one dialogue, each number on a line of its own ending
// in `lineEnd`.
export function consoleTables(program, scenarios, lineEnd = "\n") {
  const input = scenarios.map(([r, l, p]) => `${r}${lineEnd}${l} ${p}${lineEnd}`).join("") + `-1${lineEnd}`;
  const run = spawnSync(program, [], { input, maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`the console program failed: ${run.status} ${run.stderr}`);
  const chunks = run.stdout.toString("latin1").split("Enter loan and payment amounts: ").slice(1);
  if (chunks.length !== scenarios.length) {
    throw new Error(`expected ${scenarios.length} tables from the console program, found ${chunks.length}`);
  }
  return chunks.map((chunk) => chunk.slice(2, chunk.indexOf("\r\n\r\n")).replaceAll("\r\n", "\n"));
}
