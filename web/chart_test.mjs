// The chart's geometry (web/page/chart_plan.js) on the core's own rows, for loans and
// payments from 10^-300 to the largest doubles, both scales and three widths:
// every coordinate finite, every label inside the chart and clear of every
// other, the ticks exact and covering the balances that set the range, the
// x-axis ending at the last year drawn, and rows that repay readable beside
// rows that never do.
// Usage: node chart_test.mjs PAGE_WASM
import { readFileSync } from "node:fs";
import * as chart from "./page/chart_plan.js";
import { compute, moduleLayout, instantiateCore } from "./page/core.js";

const [modulePath] = process.argv.slice(2);
const core = instantiateCore(readFileSync(modulePath));
const api = { compute, ...chart };
const layout = moduleLayout(core);

let failures = 0;
let checks = 0;
function check(condition, what) {
  ++checks;
  if (!condition && ++failures <= 20) console.error(`FAIL ${what}`);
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

const scenarios = [["5", "1000", "500"], ["10", "1000", "100"], ["0", "1000", "1000"], ["-0", "1000", "1000"],
                   ["0", "0", "0"], ["3", "-250.5", "100"], ["10", "1000", "510.51"], ["5", "1e304", "500"],
                   ["5", "1e308", "100"], ["5", "-1e308", "100"], ["5", "1000", "-1e308"], ["100000", "1000", "100"],
                   ["5", "1e19", "1e18"], ["6.8", "5000", "3000"], ["50", "0.3", "5.484375"], ["5", "1e-300", "0"]];
for (let e = -320; e <= 308; e += 17) {
  for (const [rate, share] of [["5", 0.5], ["0", 2], ["12", 0.05], ["1e5", 1]]) {
    scenarios.push([rate, `1e${e}`, String(Number(`1e${e}`) * share)]);
  }
}

for (const texts of scenarios) {
  const result = api.compute(core, layout, texts, layout.first_study_years);
  if (!result.ready) {
    check(false, `${texts} gives no result`);
    continue;
  }
  const rows = result.rows.map((row) => ({ studyYears: row.study_years, outcome: row.outcome, balances: row.balances }));
  for (const width of [300, 640, 760]) {
    for (const scale of ["linear", "log"]) {
      const where = `${texts.join(" / ")} at ${width} px, ${scale}`;
      const plan = api.chartPlan(rows, width, Math.round(Math.min(420, Math.max(260, width * 0.62))), scale);
      check(allFinite(plan), `${where}: a coordinate is not finite`);
      const boxes = plan.labels.map((label) => api.labelBox(label));
      boxes.forEach((box, i) => {
        check(box.left >= 0 && box.right <= plan.width && box.top >= 0 && box.bottom <= plan.height,
              `${where}: label "${plan.labels[i].text}" leaves the chart`);
        for (let j = 0; j < i; ++j) {
          check(!api.boxesOverlap(box, boxes[j]),
                `${where}: labels "${plan.labels[i].text}" and "${plan.labels[j].text}" overlap`);
        }
      });
      // Each row's last mark stands where the row ends: no line reaches past
      // the last year of the axis, and the axis ends at the last year drawn.
      const ends = plan.lines.flatMap((line) => [...line.d.matchAll(/[ML](-?[\d.]+) /g)].map((m) => Number(m[1])));
      check(Math.max(...ends) <= plan.right + 0.05, `${where}: a line runs past the axis`);
      check(Math.abs(Math.max(...ends) - plan.right) < (plan.right - plan.left) / plan.lastYear + 0.05,
            `${where}: the axis runs on past the last year drawn`);
      check(plan.xTicks.every((x) => x >= plan.left && x <= plan.right), `${where}: an x tick is off the axis`);
      check(plan.marks.length >= 1 && plan.marks.reduce((n, m) => n + m.rows.length, 0) === rows.length,
            `${where}: not every row's end is marked`);
      check(plan.labels.filter((label) => label.kind === "mark").length === plan.marks.length,
            `${where}: a mark has no label`);
    }
  }
}

// Rows that repay are readable beside rows that never do: with 5 %, 1000
// and 500 the four repaying rows span most of the linear chart's height.
{
  const result = api.compute(core, layout, ["5", "1000", "500"], layout.first_study_years);
  const rows = result.rows.map((row) => ({ studyYears: row.study_years, outcome: row.outcome, balances: row.balances }));
  const plan = api.chartPlan(rows, 640, 400, "linear");
  const heights = plan.lines.slice(0, 4).map((line) => {
    const ys = line.points.map((p) => p.y);
    return (Math.max(...ys) - Math.min(...ys)) / (plan.bottom - plan.top);
  });
  check(heights.every((h) => h > 0.25), `repaying rows span ${heights.map((h) => h.toFixed(2))} of the height`);
}

// Tick labels are exact decimals of whole numbers and powers of ten.
for (const [integer, exponent, scientific, text] of [[0, 5, false, "0"], [15, 3, false, "15,000"],
  [25, -1, false, "2.5"], [-5, 2, false, "−500"], [1, -2, false, "0.01"], [12, 307, true, "1.2 × 10³⁰⁸"],
  [25, -311, true, "2.5 × 10⁻³¹⁰"], [2, 6, true, "2 × 10⁶"], [123, 4, false, "1,230,000"]]) {
  check(api.decimalText(integer, exponent, scientific) === text,
        `decimalText(${integer}, ${exponent}) gives ${api.decimalText(integer, exponent, scientific)}, not ${text}`);
}

console.log(`${scenarios.length} scenarios, ${checks} checks, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
