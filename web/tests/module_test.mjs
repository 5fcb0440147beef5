// The page's WebAssembly module against the native console program: for many
// seeded random scenarios (amounts in cents, exponent forms, white space, huge
// and overflowing amounts, every number form the console reads), the table
// text the module returns must equal, byte for byte, the table the console
// writes for the same input, and each row's balances must count its study and
// repayment years. A field takes exactly the tokens the console takes as a
// rate. The module is called through the page's own script, web/page/core.js,
// from the module compressed as the page holds it.
// Usage: node module_test.mjs --module=PAGE_WASM_GZ --console=CONSOLE_PROGRAM [--scenarios=N]
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { compute, moduleLayout, unpackCore } from "../page/core.js";
import { numberStyleOf } from "../page/number_style.js";
import { check, commandOptions, consoleTables } from "./helpers.mjs";

const options = commandOptions(["module", "console"]);
const count = Number(options.scenarios ?? 3000);
const core = await unpackCore(readFileSync(options.module));
const layout = moduleLayout(core);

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
  return pick([
    value,
    value,
    ` ${value}\t`,
    `${value}e0`,
    `${Number(value) / 1000}e3`,
    "0",
    "-0",
    "1e20",
    "1e308",
    "123456789012345678901234567890",
    "-250.5",
    `+${value}`,
    `${value}E-0`,
    ".5",
    "5.",
    "1e304",
  ]);
}

// The payment offered for each row, put in the payment field: it reads back
// as the same amount (the checked module also asserts the same double), and
// the table then repays that row within the years asked, in the years the
// search said.
test("every payment offered reads back as itself and repays its row in time", () => {
  const wrong = [];
  for (let i = 0; i < count / 10; ++i) {
    const rate = pick(["0", "5", "6.8", "12.5", "0.01", "30", String(Math.floor(random() * 2000) / 100)]);
    const loan = pick([amount(20000), "1e13", "7e13", "1e19", "3.7e22", "1e300", "5e306"]).trim();
    const within = String(1 + Math.floor(random() * 100));
    const fields = { rate, loan, payment: "0", within };
    const result = compute(core, layout, fields, 4);
    result.rows.forEach((row, r) => {
      if (row.needed.outcome !== "payment") return;
      const used = compute(core, layout, { ...fields, payment: row.needed.payment }, 4);
      const repaid = used.rows[r];
      if (
        used.inputs.payment !== row.needed.payment ||
        repaid.outcome !== "repaid" ||
        repaid.periods !== row.needed.periods ||
        repaid.periods > Number(within)
      ) {
        wrong.push(
          `${JSON.stringify(fields)} row ${row.study_years}: ${JSON.stringify(row.needed)} ${used.inputs.payment}`,
        );
      }
    });
  }
  check(
    wrong.length === 0,
    `${wrong.length} payments offered do not hold; the first ones:`,
    wrong.slice(0, 5).join("\n"),
  );
});

test(`the module's tables are the console's on ${count} random scenarios`, () => {
  const scenarios = [];
  for (let i = 0; i < count; ++i) {
    const rate = pick([String(Math.floor(random() * 1500) / 100), "0", "-0", "5", "6.8", "100", "1e5", " 3.5 "]);
    scenarios.push([rate, amount(20000), amount(30000)]);
  }
  // The fields never hold line ends, so the tokens are the same as on the
  // console's lines.
  const tables = consoleTables(options.console, scenarios, "\r\n");
  const wrong = [];
  scenarios.forEach((fields, i) => {
    const expected = tables[i];
    const [rate, loan, payment] = fields;
    const page = compute(core, layout, { rate, loan, payment }, 4);
    // A row's study years fill its first six characters; its payment years
    // end it, after a long amount too.
    const lines = expected.split("\n").slice(2);
    const rowsRight =
      page.ready &&
      page.rows.length === layout.last_study_years - 4 + 1 &&
      page.rows.every(
        (row, r) =>
          row.study_years === Number(lines[r].slice(0, 6)) &&
          row.periods === Number(lines[r].split(" ").at(-1)) &&
          row.balances.length === row.study_years + row.periods &&
          layout.outcomes.includes(row.outcome),
      );
    if (!page.ready || page.table !== expected || !rowsRight) {
      wrong.push(`${JSON.stringify(fields)}:\n${page.table}\n--- console:\n${expected}`);
    }
  });
  check(
    wrong.length === 0,
    `${wrong.length} of ${count} scenarios differ; the first ones:`,
    wrong.slice(0, 5).join("\n"),
  );
});

// Each token alone in the rate field, and as the rate on the console's line:
// the page reads what the console reads, and, as students write numbers, a
// % after the rate and grouped digits too.
test("a field takes a number where the console takes it as the rate, and more as students write it", async (t) => {
  const pageOnly = new Set(["5%", "1,000", "1 000", "5 %"]);
  const tokens = [
    "5",
    "+5",
    "-0",
    "0",
    ".5",
    "5.",
    "5e3",
    "5E+3",
    "5e-3",
    "1e-400",
    "00012.50",
    "1e400",
    "-1e400",
    "5e",
    "5e+",
    "e5",
    ".",
    "-",
    "+.",
    "-.5",
    "5..",
    "5%",
    "0x10",
    "inf",
    "nan",
    "1,000",
    "1 000",
    "5 %",
    "\t5\t",
    " 5",
    "+-5",
    "5.e2",
    ".e2",
    "-1",
    "1" + "0".repeat(400),
    "0." + "0".repeat(400) + "1",
  ];
  for (const token of tokens) {
    await t.test(JSON.stringify(token.length > 20 ? `${token.slice(0, 20)}...` : token), () => {
      // A negative rate gives no table in either.
      const run = spawnSync(options.console, [], { input: `${token}\n1000 500\n-1\n` });
      const consoleTakes = run.status === 0 && run.stdout.toString("latin1").includes("Study Years");
      const english = numberStyleOf("en-US");
      const page = compute(core, layout, { rate: token, loan: "1000", payment: "500" }, 4, null, english);
      const pageTakes = consoleTakes || pageOnly.has(token);
      check(
        page.ready === pageTakes,
        `the console ${consoleTakes ? "takes" : "refuses"} it, the page ${pageTakes ? "takes" : "refuses"} it`,
      );
    });
  }
});
