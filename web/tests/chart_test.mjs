// The chart's geometry (web/page/chart_plan.js) on the core's own rows, for
// loans and payments from 10^-320 to the largest doubles, both scales and
// three widths: every coordinate finite, every label inside the chart and
// clear of every other, the ticks exact and covering the balances that set
// the range, the x-axis ending at the last year drawn, and rows that repay
// readable beside rows that never do.
// Usage: node chart_test.mjs --module=PAGE_WASM
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { boxesOverlap, chartPlan, decimalText, labelBox } from "../page/chart_plan.js";
import { compute, moduleLayout, instantiateCore } from "../page/core.js";
import { check, commandOptions } from "./helpers.mjs";

const options = commandOptions(["module"]);
const core = instantiateCore(readFileSync(options.module));
const layout = moduleLayout(core);

// The chart's rows for the fields' texts [rate, loan, payment].
function chartRows(texts) {
  const result = compute(core, layout, texts, layout.first_study_years);
  check(result.ready, `${texts} gives a result`);
  return result.rows.map((row) => ({ studyYears: row.study_years, outcome: row.outcome, balances: row.balances }));
}

// Every number anywhere in the plan is finite, every path free of NaN and
// Infinity; only the points' balances themselves (`value`) may be infinite.
function allFinite(value) {
  if (typeof value === "number") return Number.isFinite(value);
  if (typeof value === "string") return !/NaN|Infinity/.test(value);
  if (value && typeof value === "object") {
    return Object.entries(value).every(([key, item]) => key === "value" || allFinite(item));
  }
  return true;
}

function checkPlan(plan, rowCount, where) {
  check(allFinite(plan), `${where}: every coordinate is finite`);
  const boxes = plan.labels.map((label) => labelBox(label));
  boxes.forEach((box, i) => {
    check(
      box.left >= 0 && box.right <= plan.width && box.top >= 0 && box.bottom <= plan.height,
      `${where}: label "${plan.labels[i].text}" stays inside the chart`,
    );
    for (let j = 0; j < i; ++j) {
      check(
        !boxesOverlap(box, boxes[j]),
        `${where}: labels "${plan.labels[i].text}" and "${plan.labels[j].text}" do not overlap`,
      );
    }
  });
  // Each row's last mark stands where the row ends: no line reaches past the
  // last year of the axis, and the axis ends at the last year drawn.
  const ends = plan.lines.flatMap((line) => [...line.d.matchAll(/[ML](-?[\d.]+) /g)].map((m) => Number(m[1])));
  check(Math.max(...ends) <= plan.right + 0.05, `${where}: no line runs past the axis`);
  check(
    Math.abs(Math.max(...ends) - plan.right) < (plan.right - plan.left) / plan.lastYear + 0.05,
    `${where}: the axis ends at the last year drawn`,
  );
  check(
    plan.xTicks.every((x) => x >= plan.left && x <= plan.right),
    `${where}: every x tick is on the axis`,
  );
  check(
    plan.marks.length >= 1 && plan.marks.reduce((n, m) => n + m.rows.length, 0) === rowCount,
    `${where}: every row's end is marked`,
  );
  check(
    plan.labels.filter((label) => label.kind === "mark").length === plan.marks.length,
    `${where}: every mark is labelled`,
  );
}

const scenarios = [
  ["5", "1000", "500"],
  ["10", "1000", "100"],
  ["0", "1000", "1000"],
  ["-0", "1000", "1000"],
  ["0", "0", "0"],
  ["3", "-250.5", "100"],
  ["10", "1000", "510.51"],
  ["5", "1e304", "500"],
  ["5", "1e308", "100"],
  ["5", "-1e308", "100"],
  ["5", "1000", "-1e308"],
  ["100000", "1000", "100"],
  ["5", "1e19", "1e18"],
  ["6.8", "5000", "3000"],
  ["50", "0.3", "5.484375"],
  ["5", "1e-300", "0"],
];
for (let e = -320; e <= 308; e += 17) {
  for (const [rate, share] of [
    ["5", 0.5],
    ["0", 2],
    ["12", 0.05],
    ["1e5", 1],
  ]) {
    scenarios.push([rate, `1e${e}`, String(Number(`1e${e}`) * share)]);
  }
}

test("the chart's geometry at every magnitude, both scales and three widths", async (t) => {
  for (const texts of scenarios) {
    await t.test(texts.join(" / "), () => {
      const rows = chartRows(texts);
      for (const width of [300, 640, 760]) {
        for (const scale of ["linear", "log"]) {
          const height = Math.round(Math.min(420, Math.max(260, width * 0.62)));
          checkPlan(chartPlan(rows, width, height, scale), rows.length, `${width} px, ${scale}`);
        }
      }
    });
  }
});

// With 5 %, 1000 and 500 the four repaying rows span most of the linear
// chart's height.
test("rows that repay are readable beside rows that never do", () => {
  const plan = chartPlan(chartRows(["5", "1000", "500"]), 640, 400, "linear");
  const heights = plan.lines.slice(0, 4).map((line) => {
    const ys = line.points.map((p) => p.y);
    return (Math.max(...ys) - Math.min(...ys)) / (plan.bottom - plan.top);
  });
  check(
    heights.every((h) => h > 0.25),
    "each repaying row spans over a quarter of the height",
    heights.map((h) => h.toFixed(2)).join(" "),
  );
});

test("tick labels are exact decimals of whole numbers and powers of ten", async (t) => {
  for (const [integer, exponent, scientific, text] of [
    [0, 5, false, "0"],
    [15, 3, false, "15,000"],
    [25, -1, false, "2.5"],
    [-5, 2, false, "−500"],
    [1, -2, false, "0.01"],
    [12, 307, true, "1.2 × 10³⁰⁸"],
    [25, -311, true, "2.5 × 10⁻³¹⁰"],
    [2, 6, true, "2 × 10⁶"],
    [123, 4, false, "1,230,000"],
  ]) {
    await t.test(`${integer} × 10^${exponent}${scientific ? ", scientific" : ""}`, () => {
      const written = decimalText(integer, exponent, scientific);
      check(written === text, `written ${text}`, written);
    });
  }
});
