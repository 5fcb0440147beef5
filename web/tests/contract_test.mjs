// The page's contract with the module, held from both sides. The names the
// contract is made of (the fields, the columns, the outcomes, the states)
// are the module's layout's: web/page/layout_keys.d.ts must be what this
// test writes from the layout (run it with --write to write it). The
// module's results, for a table of scenarios that reach every part of a
// result, must be of the contract's types (web/page/contract.d.ts): each is
// written as a TypeScript literal of its type and checked by tsc, so that a
// key the module writes and the contract lacks fails, and so does one the
// contract requires and the module leaves out. And the page's scripts must
// pass tsc --checkJs with those types (web/tsconfig.json).
// Usage: node contract_test.mjs --module=CHECKED_WASM_GZ --work=DIR [--write]
import { spawnSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { moduleLayout, resultText, unpackCore } from "../page/core.js";
import { check, commandOptions } from "./helpers.mjs";

const options = commandOptions(["module", "work"]);
const web = join(dirname(fileURLToPath(import.meta.url)), "..");
const tsc = join(web, "test-dependencies/node_modules/typescript/bin/tsc");
const keysFile = join(web, "page/layout_keys.d.ts");
const prettier = createRequire(join(web, "test-dependencies/"))("prettier");
const core = await unpackCore(readFileSync(options.module));
const layout = moduleLayout(core);

const union = (values) => [...new Set(values)].map((v) => JSON.stringify(v)).join(" | ");

// The names of the layout as TypeScript types, laid out as Prettier lays
// the page's files out.
async function layoutKeys() {
  const { fields, tables } = layout;
  const types = [
    ["FieldKey", "the input fields, in the layout's order", fields.map((f) => f.key)],
    ["FieldKind", "how a field is read", fields.map((f) => f.kind)],
    ["FieldGroup", "the parts of the form", fields.map((f) => f.group)],
    ["ResultsColumnKey", "the results' columns, in the CSV's order", tables.results.map((c) => c.key)],
    ["PageColumnKey", "those the page's table shows", tables.results.filter((c) => c.on_page).map((c) => c.key)],
    ["ColumnKind", "how a column's cells are shown and compared", tables.results.map((c) => c.kind)],
    ["ScheduleColumnKey", "a schedule's columns", tables.schedule.map((c) => c.key)],
    ["Outcome", "how a row ends", layout.outcomes],
    ["NeededOutcome", "how the search for the payment that repays within the years asked ends", layout.needed_outcomes],
    ["FieldState", "what a field holds", layout.field_states],
  ];
  const text =
    "// The names of the module's layout, written by web/tests/contract_test.mjs\n" +
    "// --write from the module itself; the test fails while they differ.\n" +
    types.map(([name, what, values]) => `\n// ${what}\nexport type ${name} = ${union(values)};\n`).join("");
  return prettier.format(text, { ...(await prettier.resolveConfig(keysFile)), filepath: keysFile });
}

test("the contract's names are the layout's", async () => {
  const written = await layoutKeys();
  if (process.argv.includes("--write")) writeFileSync(keysFile, written);
  const committed = readFileSync(keysFile, "utf8");
  check(
    committed === written,
    "web/page/layout_keys.d.ts holds the layout's names (node contract_test.mjs --write writes them)",
    written,
  );
});

// Scenarios that reach every part of a result: every outcome, a payment
// needed and none, a comparison ready and not, every field wrong.
const scenarios = [
  [{ rate: "5", loan: "1000", payment: "500" }, 4, null],
  [{ rate: "5", loan: "1000", payment: "500", within: "12" }, 7, { rate: "6", loan: "1000", payment: "500" }],
  [{ rate: "10", loan: "1000", payment: "100" }, 10, { rate: "10", loan: "1000", payment: "2000" }],
  [{ rate: "1", loan: "1000", payment: "100" }, 8, null],
  [{ rate: "5", loan: "1e308", payment: "100" }, 4, { rate: "5", loan: "1000", payment: "x" }],
  [{ rate: "3", loan: "-250.5", payment: "100" }, 5, null],
  [{ rate: "0", loan: "0", payment: "0" }, 4, null],
  [{ rate: "x", loan: "", payment: "5%", within: "1000" }, 4, null],
  [{ rate: "-1", loan: "1e400", payment: "-", within: "2.5" }, 4, { rate: "5", loan: "1000", payment: "500" }],
];

test("the module's results are of the contract's types", () => {
  rmSync(options.work, { recursive: true, force: true });
  mkdirSync(options.work, { recursive: true });
  const results = scenarios.map(([texts, years, pinned]) => resultText(core, layout, texts, years, pinned));
  const source =
    `import type { Layout, ResultJson } from ${JSON.stringify(join(web, "page/contract"))};\n` +
    `export const layout: Layout = ${JSON.stringify(layout)};\n` +
    `export const results: ResultJson[] = [\n${results.join(",\n")}\n];\n`;
  const file = join(options.work, "results.ts");
  writeFileSync(file, source);
  const run = spawnSync(
    process.execPath,
    [tsc, "--noEmit", "--strict", "--target", "es2022", "--lib", "es2023,dom", file],
    { encoding: "utf8" },
  );
  check(run.status === 0, "tsc finds the layout and every result of its type", run.stdout + run.stderr);
});

test("the page's scripts pass tsc --checkJs", () => {
  const run = spawnSync(process.execPath, [tsc, "-p", join(web, "tsconfig.json")], { encoding: "utf8" });
  check(run.status === 0, "tsc --checkJs -p web/tsconfig.json finds nothing", run.stdout + run.stderr);
});
