// The page's WebAssembly module against the native console program: for many
// seeded random scenarios (amounts in cents, exponent forms, white space, huge
// and overflowing amounts, every number form the console reads), the table
// text the module returns must equal, byte for byte, the table the console
// writes for the same input, and each row's balances must count its study and
// repayment years.
// The module is called through the page's own script, web/page/core.js. The
// outcomes the module names are those the page's script knows.
// Usage: node module_test.mjs PAGE_WASM CONSOLE_PROGRAM [SCENARIOS]
import { readFileSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { compute, moduleLayout, instantiateCore } from "./page/core.js";
import { outcomes } from "./page/outcomes.js";

const [modulePath, programPath, countText] = process.argv.slice(2);
const count = Number(countText ?? 3000);

let state = 0x2545f4914f6cdd1dn;
function random() {
  // xorshift64*: the same sequence on every run.
  state ^= state >> 12n;
  state ^= (state << 25n) & 0xffffffffffffffffn;
  state ^= state >> 27n;
  return Number(((state * 0x2545f4914f6cdd1dn) & 0xffffffffffffffffn) >> 11n) / 2 ** 53;
}
const pick = (items) => items[Math.floor(random() * items.length)];
function amount(scale) {
  const value = (Math.floor(random() * scale * 100) / 100).toFixed(2);
  return pick([value, value, ` ${value}\t`, `${value}e0`, `${Number(value) / 1000}e3`, "0", "-0", "1e20", "1e308",
               "123456789012345678901234567890", "-250.5", `+${value}`, `${value}E-0`, ".5", "5.", "1e304"]);
}

const scenarios = [];
for (let i = 0; i < count; ++i) {
  scenarios.push([pick([String(Math.floor(random() * 1500) / 100), "0", "-0", "5", "6.8", "100", "1e5", " 3.5 "]),
                  amount(20000), amount(30000)]);
}

const core = instantiateCore(readFileSync(modulePath));
const layout = moduleLayout(core);
if (JSON.stringify(layout.outcomes) !== JSON.stringify(Object.values(outcomes))) {
  console.error(`the module's outcomes ${JSON.stringify(layout.outcomes)} are not the page's ${JSON.stringify(outcomes)}`);
  process.exit(1);
}

// The console reads each scenario's three numbers as one line each; the
// fields never hold line ends, so the tokens are the same.
const input = scenarios.map(([r, l, p]) => `${r}\r\n${l} ${p}\r\n`).join("") + "-1\r\n";
const run = spawnSync(programPath, [], { input, maxBuffer: 1 << 30 });
if (run.status !== 0) {
  console.error(`the console program failed: ${run.status} ${run.stderr}`);
  process.exit(1);
}
const chunks = run.stdout.toString("latin1").split("Enter loan and payment amounts: ").slice(1);
if (chunks.length !== scenarios.length) {
  console.error(`expected ${scenarios.length} tables from the console, found ${chunks.length}`);
  process.exit(1);
}
let failures = 0;
scenarios.forEach((fields, i) => {
  const expected = chunks[i].slice(2, chunks[i].indexOf("\r\n\r\n")).replaceAll("\r\n", "\n");
  const page = compute(core, layout, fields, layout.first_study_years);
  // A row's study years fill its first six characters; its payment years
  // end it, after a long amount too.
  const lines = expected.split("\n").slice(2);
  const countsRight = page.ready && page.rows.length === layout.rows && page.rows.every((row, i) =>
    row.study_years === Number(lines[i].slice(0, 6)) && row.payment_years === Number(lines[i].split(" ").at(-1)) &&
    row.balances.length === row.study_years + row.payment_years && layout.outcomes.includes(row.outcome));
  if (!page.ready || page.table !== expected || !countsRight) {
    if (++failures <= 5) console.error(`scenario ${JSON.stringify(fields)}:\n${page.table}\n--- console:\n${expected}`);
  }
});
// A field takes a number exactly when the console takes it as the rate:
// the same tokens read, the same refused (a negative rate gives no table in
// either). Each token alone in the rate field, as one line of console input.
const tokens = ["5", "+5", "-0", "0", ".5", "5.", "5e3", "5E+3", "5e-3", "1e-400", "00012.50", "1e400", "-1e400", "5e",
                "5e+", "e5", ".", "-", "+.", "-.5", "5..", "5%", "0x10", "inf", "nan", "1,000", "\t5\t", " 5", "+-5",
                "5.e2", ".e2", "-1", "1" + "0".repeat(400), "0." + "0".repeat(400) + "1"];
let tokenFailures = 0;
for (const token of tokens) {
  const console_ = spawnSync(programPath, [], { input: `${token}\n1000 500\n-1\n` });
  const consoleTable = console_.status === 0 && console_.stdout.toString("latin1").includes("Study Years");
  const page = compute(core, layout, [token, "1000", "500"], layout.first_study_years);
  if (page.ready !== consoleTable) {
    ++tokenFailures;
    console.error(`token ${JSON.stringify(token)}: the console ${consoleTable ? "takes" : "refuses"} it, the page does not`);
  }
}
failures += tokenFailures;
console.log(`${scenarios.length} scenarios and ${tokens.length} tokens, ${failures} differ`);
process.exit(failures === 0 ? 0 : 1);
