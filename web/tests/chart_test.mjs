// The chart's geometry (web/page/chart_plan.js) on the core's own rows, for
// loans and payments from 10^-320 to the largest doubles, both scales and
// the widths of a phone and a desktop: every coordinate finite, every label
// inside the chart and clear of every other label and of every mark, year
// labels apart, the vertical ticks covering what is drawn and no more than
// that, the ticks exact and written as each locale writes numbers, the
// x-axis ending at the last year drawn, and rows that repay readable beside
// rows that never do.
// Usage: node chart_test.mjs --module=PAGE_WASM_GZ
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { chartMarkup } from "../page/chart_markup.js";
import { boxesOverlap, chartHeight, chartPlan, decimalText, labelBox } from "../page/chart_plan.js";
import { compute, moduleLayout, unpackCore } from "../page/core.js";
import { localeStyles } from "./expected.mjs";
import { check, commandOptions } from "./helpers.mjs";

const options = commandOptions(["module"]);
const core = await unpackCore(readFileSync(options.module));
const layout = moduleLayout(core);

// The chart's width in the page at a phone's 360 px and a desktop's 1280
// px (the page's column less its padding), and others between and below.
const phone = 336;
const desktop = 736;
const widths = [300, phone, 640, desktop, 760];
const enUS = localeStyles["en-US"];

// The chart's rows for the fields' texts [rate, loan, payment].
function chartRows([rate, loan, payment]) {
  const result = compute(core, layout, { rate, loan, payment }, 4);
  check(result.ready, `${[rate, loan, payment]} gives a result`);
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

// The box of each mark as the SVG draws it (circle, square or triangle),
// with its stroke, read from the markup.
function drawnMarks(plan) {
  const number = (element, name) => Number(element.match(new RegExp(` ${name}="(-?[\\d.]+)"`))[1]);
  return [...chartMarkup(plan).matchAll(/<(circle|rect|path) class="mark[^>]*>/g)].map(([element, tag]) => {
    if (tag === "circle") {
      const [x, y, r] = [number(element, "cx"), number(element, "cy"), number(element, "r") + 0.5];
      return { left: x - r, right: x + r, top: y - r, bottom: y + r, x, y };
    }
    if (tag === "rect") {
      const [x, y, w, h] = ["x", "y", "width", "height"].map((name) => number(element, name));
      return { left: x - 0.5, right: x + w + 0.5, top: y - 0.5, bottom: y + h + 0.5, x: x + w / 2, y: y + h / 2 };
    }
    const corners = [...element.match(/ d="([^"]*)"/)[1].matchAll(/(-?[\d.]+) (-?[\d.]+)/g)].map((m) => [
      Number(m[1]),
      Number(m[2]),
    ]);
    const xs = corners.map((c) => c[0]);
    const ys = corners.map((c) => c[1]);
    return {
      left: Math.min(...xs) - 0.5,
      right: Math.max(...xs) + 0.5,
      top: Math.min(...ys) - 0.5,
      bottom: Math.max(...ys) + 0.5,
      x: xs[0],
      y: (Math.min(...ys) + Math.max(...ys)) / 2,
    };
  });
}

const distance = (box, { x, y }) =>
  Math.hypot(Math.max(box.left - x, 0, x - box.right), Math.max(box.top - y, 0, y - box.bottom));

function checkLabels(plan, rowCount, where) {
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
  check(
    plan.marks.length >= 1 && plan.marks.reduce((n, m) => n + m.rows.length, 0) === rowCount,
    `${where}: every row's end is marked`,
  );
  const markLabels = plan.labels.filter((label) => label.kind === "mark");
  check(
    plan.labelsInLegend ? markLabels.length === 0 : markLabels.length === plan.marks.length,
    `${where}: every mark is labelled, or none and the legend names the rows`,
    `${markLabels.length} labels, ${plan.marks.length} marks`,
  );
  // Each mark's label is clear of every mark's shape, and nearer its own
  // mark than any other.
  const shapes = drawnMarks(plan);
  check(shapes.length === plan.marks.length, `${where}: each mark drawn once`);
  for (const label of markLabels) {
    const box = labelBox(label);
    const own = plan.marks.findIndex((mark) => mark.rows.join() === label.rows.join());
    shapes.forEach((shape, i) => {
      check(!boxesOverlap(box, shape), `${where}: label "${label.text}" clear of the mark of ${plan.marks[i].rows}`);
      if (i !== own) {
        check(
          distance(box, shapes[own]) < distance(box, shape),
          `${where}: label "${label.text}" nearer its own mark than that of rows ${plan.marks[i].rows}`,
        );
      }
    });
  }
}

// The year labels stand at least 20 px apart; the vertical ticks at least
// 20 px apart, the lowest at or below everything drawn and the next one
// above something drawn (so no tick is spare), the same at the top.
function checkTicks(plan, where) {
  const years = plan.labels.filter((l) => l.kind === "tick" && l.anchor === "middle").map(labelBox);
  for (let i = 1; i < years.length; ++i) {
    check(years[i].left - years[i - 1].right >= 20, `${where}: year labels ${i - 1} and ${i} at least 20 px apart`);
  }
  // Pixel rows grow downwards: ticks[0] is the top tick.
  const ticks = [...plan.yTicks].sort((a, b) => a - b);
  const band = plan.scale === "log" ? ticks.pop() : null;
  for (let i = 1; i < ticks.length; ++i) {
    check(ticks[i] - ticks[i - 1] >= 20, `${where}: vertical ticks at least 20 px apart`);
  }
  // What is drawn: every point on the chart, and on a linear scale the
  // zero every line starts from; on a logarithmic one, above its band.
  const drawn = plan.lines.flatMap((line) => line.points.filter((p) => !p.off).map((p) => p.y));
  if (plan.scale === "linear") drawn.push(plan.yTicks[plan.labels.findIndex((l) => l.text === "0")]);
  const ys = drawn.filter((y) => band === null || y < band - 0.05);
  if (ys.length === 0 || Math.min(...ys) === Math.max(...ys)) return;
  const [high, low] = [Math.min(...ys), Math.max(...ys)];
  check(
    ticks[0] <= high + 0.05 && ticks[ticks.length - 1] >= low - 0.05,
    `${where}: the vertical ticks cover everything drawn`,
    `ticks ${ticks[0]}..${ticks[ticks.length - 1]}, drawn ${high}..${low}`,
  );
  // (Within the points' rounding to 0.1 px: a balance a hair below a
  // decade is drawn on it.)
  check(
    high < ticks[1] + 0.05 && low > ticks[ticks.length - 2] - 0.05,
    `${where}: something drawn lies beyond the second tick from either end`,
    `ticks ${ticks.join(" ")}, drawn ${high}..${low}`,
  );
}

function checkPlan(plan, rowCount, where) {
  check(allFinite(plan), `${where}: every coordinate is finite`);
  checkLabels(plan, rowCount, where);
  checkTicks(plan, where);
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

test("the chart's geometry at every magnitude, both scales and five widths", async (t) => {
  for (const texts of scenarios) {
    await t.test(texts.join(" / "), () => {
      const rows = chartRows(texts);
      for (const width of widths) {
        for (const scale of ["linear", "log"]) {
          checkPlan(chartPlan(rows, width, chartHeight(width), scale, enUS), rows.length, `${width} px, ${scale}`);
        }
      }
    });
  }
});

// With 5 %, 1000 and 500 the four repaying rows span most of the linear
// chart's height.
test("rows that repay are readable beside rows that never do", () => {
  const plan = chartPlan(chartRows(["5", "1000", "500"]), 640, 400, "linear", enUS);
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

// The results a student sees most, where the marks have room to be
// labelled on the chart itself at a phone's width and a desktop's, and the
// range of the vertical axis where it was once far wider than the lines.
test("marks labelled on the chart, and the vertical range, at a phone's width and a desktop's", async (t) => {
  for (const [texts, scale, range] of [
    [["5", "1000", "500"], "linear", "0 .. 14,000"],
    [["5", "1000", "500"], "log", "≤ 0 .. 1,000,000"],
    [["10", "1000", "100"], "linear", "0 .. 20,000"],
    [["5", "1e308", "100"], "linear", "0 .. 1.2 × 10³⁰⁸"],
    [["5", "1e308", "100"], "log", "≤ 0 .. 10³⁰⁹"],
    [["5", "1000", "505"], "linear", "0 .. 14,000"],
    [["3", "-250.5", "100"], "linear", "−3,000 .. 0"],
  ]) {
    await t.test(`${texts.join(" / ")}, ${scale}`, () => {
      const rows = chartRows(texts);
      for (const width of [phone, desktop]) {
        const plan = chartPlan(rows, width, chartHeight(width), scale, enUS);
        check(!plan.labelsInLegend, `${width} px: the marks are labelled on the chart`);
        const ticks = plan.labels.filter((l) => l.kind === "tick" && l.anchor === "end").map((l) => l.text);
        const found = `${ticks[0]} .. ${ticks[ticks.length - 1]}`;
        if (width === phone) check(found === range, `${width} px: the vertical axis runs ${range}`, found);
        else check(ticks[0] === range.split(" .. ")[0], `${width} px: the vertical axis starts at its range`, found);
      }
    });
  }
});

test("tick labels are exact decimals of whole numbers and powers of ten, in each locale's way", async (t) => {
  const narrow = "\u202f";
  for (const [integer, exponent, scientific, text, de, fr, inWords] of [
    [0, 5, false, "0", "0", "0", "0"],
    [15, 3, false, "15,000", "15.000", `15${narrow}000`, "15,000"],
    [25, -1, false, "2.5", "2,5", "2,5", "2.5"],
    [-5, 2, false, "−500", "−500", "−500", "−500"],
    [1, -2, false, "0.01", "0,01", "0,01", "0.01"],
    [12, 307, true, "1.2 × 10³⁰⁸", "1,2 × 10³⁰⁸", "1,2 × 10³⁰⁸", "1.2 × 10³⁰⁸"],
    [25, -311, true, "2.5 × 10⁻³¹⁰", "2,5 × 10⁻³¹⁰", "2,5 × 10⁻³¹⁰", "2.5 × 10⁻³¹⁰"],
    [2, 6, true, "2 × 10⁶", "2 × 10⁶", "2 × 10⁶", "2 × 10⁶"],
    [123, 4, false, "1,230,000", "1.230.000", `1${narrow}230${narrow}000`, "12,30,000"],
    [-125, 3, false, "−125,000", "−125.000", `−125${narrow}000`, "−1,25,000"],
  ]) {
    await t.test(`${integer} × 10^${exponent}${scientific ? ", scientific" : ""}`, () => {
      for (const [locale, wanted] of Object.entries({ "en-US": text, "de-DE": de, "fr-FR": fr, "en-IN": inWords })) {
        const written = decimalText(integer, exponent, scientific, localeStyles[locale]);
        check(written === wanted, `written ${wanted} in ${locale}`, written);
      }
    });
  }
});

test("the vertical axis in a German reader's way", () => {
  const plan = chartPlan(chartRows(["5", "1000", "500"]), phone, chartHeight(phone), "linear", localeStyles["de-DE"]);
  const ticks = plan.labels.filter((l) => l.kind === "tick" && l.anchor === "end").map((l) => l.text);
  check(
    JSON.stringify(ticks) === JSON.stringify(["0", "2.000", "4.000", "6.000", "8.000", "10.000", "12.000", "14.000"]),
    "the ticks from 0 to 14.000, each grouped by a full stop",
    JSON.stringify(ticks),
  );
});
