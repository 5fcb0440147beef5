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

// The console's rows: [debt at graduation, payment years] by study years.
// A row's study years fill its first six characters, whatever follows.
export const consoleRows = (table) =>
  table
    .split("\n")
    .slice(2)
    .map((line) => line.slice(6).trim().split(/\s+/));

// The results table as shown, an expression for the driver's json: each
// row's cells by their data-field, each cell's value and the change under
// it.
export const resultRowsShown = `[...document.querySelectorAll("#projection tbody tr")].map((tr) => Object.fromEntries(
  [...tr.querySelectorAll("[data-field]")].map((cell) => [cell.dataset.field, {
    value: (cell.querySelector(".value") ?? cell).textContent,
    change: cell.querySelector(".change:not([hidden])")?.textContent ?? null}])))`;

// The results table's repayment years for a row of the exact reference's
// `outcome`, where the console says `years`.
export const yearsCell = (outcome, years) =>
  ({
    repaid: years,
    nothing_owed: "none: nothing owed",
    infinite: "never: infinite debt",
  })[outcome] ?? "not repaid within 100 years";

// The chart as drawn, an expression for the driver's evaluate giving JSON:
// the SVG attributes that hold a non-finite number, the labels over one
// another, the count of lines and of the marks at the rows' ends, and the
// texts.
export const chartDrawn = `(() => {
  const svg = document.getElementById("chart");
  const bad = [];
  for (const e of svg.querySelectorAll("*")) {
    for (const a of e.attributes) {
      if (/NaN|Infinity/.test(a.value)) bad.push(e.tagName + " " + a.name + "=" + a.value.slice(0, 60));
    }
  }
  const boxes = [...svg.querySelectorAll("text")].map((t) => [t.textContent, t.getBBox()]);
  const overlaps = [];
  boxes.forEach(([ta, a], i) => boxes.slice(0, i).forEach(([tb, b]) => {
    if (a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 && a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5) {
      overlaps.push(ta + " / " + tb);
    }
  }));
  return JSON.stringify({bad, overlaps, paths: svg.querySelectorAll("path.series").length,
                         marks: svg.querySelectorAll(".mark").length, texts: boxes.map(([t]) => t)});
})()`;

// The results table (#projection) scrolled sideways with the wheel, as a
// person scrolls it, `deltaX` pixels at a time, each time once it has come
// to rest: where each figure (a cell's .value, its text's own box) stands
// against the study years' sticky column, and the column's colour on each
// row. `driver` is the page's driver (driver.mjs). A figure is cut when
// part of it shows beside the column and part is under it; one wholly
// under it is hidden, as one scrolled out of the frame is. A cell wider
// than the room beside the column may rest anywhere, so that all of it can
// be read (so scroll snapping is defined): its figure is said to be `long`
// rather than cut.
export async function scrollResultsSideways(driver, deltas) {
  await driver.evaluate("document.getElementById('results').scrollIntoView({block: 'center'})");
  const centre = await driver.json(`(() => { const r = document.getElementById("results").getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })()`);
  await driver.movePointer(centre.x, centre.y);
  const stops = [];
  for (const deltaX of deltas) {
    await driver.wheel(deltaX);
    // At rest: the same place three times, 60 ms apart.
    for (let i = 0, last = NaN, same = 0; i < 80 && same < 2; ++i) {
      await driver.sleep(60);
      const now = await driver.evaluate("document.getElementById('results').scrollLeft");
      same = now === last ? same + 1 : 0;
      last = now;
    }
    stops.push(
      await driver.json(`(() => {
        const frame = document.getElementById("results");
        const range = document.createRange();
        const cut = [];
        const long = [];
        let hidden = 0;
        const rows = [...document.querySelectorAll("#projection tbody tr")];
        for (const tr of rows) {
          const column = tr.cells[0].getBoundingClientRect();
          for (const value of tr.querySelectorAll("td .value")) {
            range.selectNodeContents(value);
            const figure = range.getBoundingClientRect();
            if (figure.width === 0) continue;
            const cell = value.parentElement.getBoundingClientRect();
            const fits = cell.width + column.width <= frame.clientWidth;
            if (figure.right <= column.right + 0.5) ++hidden;
            else if (figure.left < column.right - 0.5) (fits ? cut : long).push(tr.cells[0].textContent + " years: " + value.textContent);
          }
        }
        const alpha = (colour) => { const parts = colour.match(/[\\d.]+/g) ?? []; return colour === "transparent" ? 0 : parts.length > 3 ? Number(parts[3]) : 1; };
        return {scrolled: frame.scrollLeft, end: frame.scrollWidth - frame.clientWidth, cut, long, hidden,
          seeThrough: rows.filter((tr) => alpha(getComputedStyle(tr.cells[0]).backgroundColor) < 1)
            .map((tr) => tr.cells[0].textContent + ": " + getComputedStyle(tr.cells[0]).backgroundColor)};
      })()`),
    );
  }
  return stops;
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
