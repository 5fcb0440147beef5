// The chart as Chromium draws it, at a phone's width (360 px) and a
// desktop's (1280 px), on both scales, for a typical result, one whose every
// row reaches the cap, debts beyond the doubles, a monthly plan and plans of
// ten rows: the texts' boxes as laid out in their real font (getBBox) clear
// of one another and of every mark, the year labels apart, the ticks
// covering the lines, the legend's box of one height for every result of as
// many rows, and the tip's figures for any row and year the exact plan
// reference's (tests/support, schedule_reference --plan), by pointer and by
// keys, with the plan named on its last line. Any console message fails the
// run.
// Usage: node chart_page_test.mjs --chromium=... --page=... --work=... --reference=...
import { test } from "node:test";
import { defaultPlanWords, grouped } from "./expected.mjs";
import {
  browserTestOptions,
  check,
  coresQuiet,
  pickScale,
  planQuery,
  referenceOf,
  startBrowser,
  testNoConsoleMessage,
} from "./helpers.mjs";

const options = browserTestOptions(["chromium", "page", "work", "reference"]);
const part = { timeout: 240000 };

// Each scenario's fields [rate, loan, payment] and plan (the default where
// none is given).
const scenarios = {
  typical: [["5", "1000", "500"]],
  every_row_to_the_cap: [["10", "1000", "100"]],
  infinite_debts: [["5", "1e308", "100"]],
  negative_infinite_debts: [["5", "-1e308", "100"]],
  payment_beyond_the_doubles: [["5", "1000", "-1e308"]],
  long_amounts: [["5", "1e304", "500"]],
  monthly_grace_from_graduation: [["5", "1000", "50"], { per_year: 12, interest_from: "graduation", grace: 6 }],
  typical_from_1: [["5", "1000", "500"], { from: 1 }],
  every_row_to_the_cap_from_1: [["10", "1000", "100"], { from: 1 }],
};
const planRows = referenceOf(options.reference).plan;
const references = Object.fromEntries(
  Object.entries(scenarios).map(([name, [fields, plan]]) => [name, planRows(fields, plan)]),
);

const page = await startBrowser(options);
const { evaluate, json, text, press } = page;

const query = (name) => planQuery(...scenarios[name]);
const screens = [
  ["360 px", { width: 360, height: 740, mobile: true }],
  ["1280 px", { width: 1280, height: 900 }],
];

// The chart as drawn: every text's box by its kind, every mark's box, the
// grid lines' heights, the lines' corners, and the legend's rows.
const drawn = `(() => {
  const svg = document.getElementById("chart");
  const box = (e) => { const b = e.getBBox(); return {left: b.x, right: b.x + b.width, top: b.y, bottom: b.y + b.height}; };
  const texts = [...svg.querySelectorAll("text")].map((t) => ({kind: t.getAttribute("class"), text: t.textContent, ...box(t)}));
  const marks = [...svg.querySelectorAll(".mark")].map(box);
  const grid = [...svg.querySelectorAll("line.grid, line.zero")].map((l) => Number(l.getAttribute("y1")));
  const corners = [...svg.querySelectorAll("path.series")].flatMap((p) =>
    [...p.getAttribute("d").matchAll(/(-?[\\d.]+) (-?[\\d.]+)/g)].map((m) => Number(m[2])));
  const legend = [...document.querySelectorAll("#legend li")].map((li) => li.querySelector(".mark")?.getAttribute("class") ?? "");
  const legendLines = [...document.querySelectorAll("#legend li")].map((li) =>
    li.textContent + " (" + li.getBoundingClientRect().height + " px)");
  return JSON.stringify({texts, marks, grid, corners, legend, legendLines,
    legendHeight: document.getElementById("legend").getBoundingClientRect().height});
})()`;

const overlap = (a, b, slack = 0) =>
  a.left < b.right - slack && b.left < a.right - slack && a.top < b.bottom - slack && b.top < a.bottom - slack;

test("the chart at a phone's width and a desktop's, on both scales: labels, ticks and legend", part, async (t) => {
  for (const [screen, viewport] of screens) {
    await page.setUp({ ...viewport, scheme: "light" });
    await page.open();
    // The legend's height for each count of rows: the first visit's for 7,
    // the first result's for another count.
    const legendHeights = new Map([[7, JSON.parse(await evaluate(drawn)).legendHeight]]);
    for (const name of Object.keys(scenarios)) {
      await t.test(`${screen}, ${name}`, async () => {
        await page.setUp({ ...viewport, scheme: "light" });
        await page.open(query(name));
        const rows = references[name].length;
        for (const scale of ["linear", "log"]) {
          await pickScale(page, scale);
          const where = `${screen}, ${name}, ${scale}`;
          const chart = JSON.parse(await evaluate(drawn));
          const crowded = [];
          chart.texts.forEach((a, i) =>
            chart.texts.slice(0, i).forEach((b) => {
              if (overlap(a, b, 0.5)) crowded.push(`"${a.text}" / "${b.text}"`);
            }),
          );
          const labels = chart.texts.filter((label) => label.kind === "label-mark");
          for (const label of labels) {
            if (chart.marks.some((mark) => overlap(label, mark))) crowded.push(`"${label.text}" over a mark`);
          }
          check(crowded.length === 0, `${where}: no text over another or over a mark`, crowded.join("; "));
          check(
            labels.length === 0 || labels.length === chart.marks.length,
            `${where}: every mark labelled, or none`,
            JSON.stringify(labels.map((l) => l.text)),
          );
          check(
            chart.legend.length === rows &&
              chart.legend.every((mark, row) => mark.split(" ").includes(`series-${row}`)),
            `${where}: each row of the legend shows its mark`,
            JSON.stringify(chart.legend),
          );
          const years = chart.texts.filter((l) => l.kind === "label-tick" && l.top > Math.max(...chart.grid));
          years.sort((a, b) => a.left - b.left);
          for (let i = 1; i < years.length; ++i) {
            check(
              years[i].left - years[i - 1].right >= 16,
              `${where}: years "${years[i - 1].text}" and "${years[i].text}" at least 16 px apart`,
              `${(years[i].left - years[i - 1].right).toFixed(1)} px`,
            );
          }
          const grid = [...chart.grid].sort((a, b) => a - b);
          // (On a logarithmic scale the lowest line is the band of zero or
          // less, closer to the decade above it.)
          const ticks = scale === "log" ? grid.slice(0, -1) : grid;
          check(
            ticks.every((y, i) => i === 0 || y - ticks[i - 1] >= 20),
            `${where}: grid lines at least 20 px apart`,
            JSON.stringify(grid),
          );
          const [top, bottom] = [Math.min(...chart.corners), Math.max(...chart.corners)];
          check(
            grid[0] <= top + 0.05 && (scale === "log" || grid[grid.length - 1] >= bottom - 0.05),
            `${where}: the grid covers the lines`,
            `grid ${grid[0]}..${grid[grid.length - 1]}, lines ${top}..${bottom}`,
          );
          if (!legendHeights.has(rows)) legendHeights.set(rows, chart.legendHeight);
          check(
            chart.legendHeight === legendHeights.get(rows),
            `${where}: the legend's box is as high as for every result of ${rows} rows (the first visit's for 7), ` +
              "each row's words on one line",
            `${chart.legendHeight} against ${legendHeights.get(rows)}: ${chart.legendLines.join("; ")}`,
          );
        }
        await pickScale(page, "linear");
      });
    }
  }
  // The ones a student sees most are labelled on the chart itself.
  for (const [screen, viewport] of screens) {
    await page.setUp({ ...viewport, scheme: "light" });
    for (const name of ["typical", "infinite_debts"]) {
      await page.open(query(name));
      for (const scale of ["linear", "log"]) {
        await pickScale(page, scale);
        const chart = JSON.parse(await evaluate(drawn));
        check(
          chart.texts.some((label) => label.kind === "label-mark"),
          `${screen}, ${name}, ${scale}: the marks are labelled on the chart`,
        );
      }
      await pickScale(page, "linear");
    }
  }
});

// Whether what the tip or the spoken line (`said`) gives for a point is
// the exact reference's year `index` of `reference` (one row's schedule)
// for the plan said in `plan`: it names the row's study years and the year,
// then each of the year's figures the reference has (balance, loan,
// payment, interest) once, on a line (in the tip) or in a clause (spoken)
// of its own, labelled with its name and holding the reference's text
// whole, grouped as en-US writes it, and last the plan, on a line of its
// own or after a semicolon. Returns what differs, "" when nothing does.
function sameFigures(said, reference, index, plan = defaultPlanWords) {
  const { year, balance, loan, payment, interest } = reference.years[index];
  // In any order: which figure comes first is the page's to choose.
  const expected = Object.entries({ balance, loan, payment, interest })
    .filter(([, value]) => value !== "")
    .map(([name, value]) => [name, grouped(value)])
    .sort();
  const tip = said.includes("\n");
  const [heading, rest = ""] = tip
    ? [said.slice(0, said.indexOf("\n")), said.slice(said.indexOf("\n") + 1)]
    : said.split(": ");
  const cut = rest.lastIndexOf(tip ? "\n" : "; ");
  const [figures, planSaid] = cut < 0 ? [rest, ""] : [rest.slice(0, cut), rest.slice(cut + (tip ? 1 : 2))];
  const parts = figures.split(tip ? "\n" : ", ").map((piece) => piece.match(/^(\S+) (\S+)$/));
  const found = parts.map((piece) => (piece ? [piece[1].toLowerCase(), piece[2]] : ["?", "?"])).sort();
  const wrong = [];
  // The heading's numbers: the study years, then the year.
  if (JSON.stringify(heading.match(/\d+/g)) !== JSON.stringify([String(reference.study_years), String(year)]))
    wrong.push(`the heading "${heading}" does not name ${reference.study_years} years of study and year ${year}`);
  if (JSON.stringify(found) !== JSON.stringify(expected))
    wrong.push(`figures ${JSON.stringify(found)}, the reference's ${JSON.stringify(expected)}`);
  if (planSaid !== plan) wrong.push(`the plan "${planSaid}", not "${plan}"`);
  return wrong.join("; ");
}

// The pointer over corner `index` of row `row`'s line (corner 0 is year 0).
async function pointAt(row, index) {
  return json(`(() => {
    const path = document.querySelector("#chart path.series.series-${row}");
    const [x, y] = [...path.getAttribute("d").matchAll(/(-?[\\d.]+) (-?[\\d.]+)/g)][${index}].slice(1).map(Number);
    const m = path.getScreenCTM();
    return {x: m.a * x + m.e, y: m.d * y + m.f};
  })()`);
}

test("the tip: any row's year, its balance, loan, payment and interest as the schedule has them", part, async (t) => {
  await page.setUp({ width: 1280, height: 900, scheme: "light" });
  await page.open(query("typical"));
  await evaluate("document.getElementById('chart').scrollIntoView()");
  const reference = references.typical;
  // By pointer: repayment years, where the lines stand apart; the row of
  // 4 years of study last, for the keys to start from.
  for (const [row, year] of [
    [3, 30],
    [4, 60],
    [2, 20],
    [0, 10],
  ]) {
    await t.test(`pointer: ${reference[row].study_years} years of study, year ${year}`, async () => {
      const point = await pointAt(row, year);
      await page.movePointer(point.x, point.y);
      const tip = await text("#chart-tip");
      const differs = sameFigures(tip, reference[row], year - 1);
      check(
        differs === "",
        "the tip gives the reference's figures of that year, each on a line of its own",
        `${tip}\n    ${differs}`,
      );
    });
    await page.movePointer(1, 1);
  }
  // By keys, on the logarithmic scale where every point is on the chart:
  // each row's first year, last study year, first repayment year and last
  // year.
  await pickScale(page, "log");
  await evaluate("document.getElementById('chart-frame').focus()");
  for (let row = 0; row < reference.length; ++row) {
    await t.test(`keys: ${reference[row].study_years} years of study`, async () => {
      const studyYears = reference[row].study_years;
      const last = reference[row].years.length - 1;
      await press("Home");
      const heard = [await text("#chart-point")];
      for (let i = 0; i < studyYears; ++i) {
        await press("ArrowRight");
        if (i >= studyYears - 2) heard.push(await text("#chart-point"));
      }
      await press("End");
      heard.push(await text("#chart-point"));
      const differs = [0, studyYears - 1, studyYears, last]
        .map((index, i) => sameFigures(heard[i], reference[row], index))
        .filter((d) => d !== "");
      check(
        heard.every((line) => !line.includes("\n")) && differs.length === 0,
        "the spoken line gives each year's figures, the reference's",
        `${heard.join("\n    ")}\n    ${differs.join("\n    ")}`,
      );
      await press("ArrowDown");
    });
  }
  // On the linear scale the rows that never fall leave the chart: their
  // last points are off it, and the words say so. (Up from the first row
  // is the last.)
  await pickScale(page, "linear");
  await evaluate("document.getElementById('chart-frame').focus()");
  await press("ArrowUp");
  await press("End");
  const { balance, payment, interest } = reference[6].years[reference[6].years.length - 1];
  check(
    (await text("#chart-point")) ===
      `10 years of study, year 110: balance ${grouped(balance)} (off the chart), payment ${grouped(payment)}, ` +
        `interest ${grouped(interest)}; ${defaultPlanWords}`,
    "a point off the chart is read out as such",
    await text("#chart-point"),
  );
  await evaluate("document.activeElement.blur()");

  // The pointer's first stop on each row asks the core for that row's
  // schedule: timed in the page, the handler alone.
  const quietBefore = await coresQuiet();
  const { times, tip } = await json(`(() => {
    const svg = document.getElementById("chart");
    const times = [];
    for (let round = 0; round < 5; ++round) {
      for (let row = 0; row < 7; ++row) {
        const path = svg.querySelector("path.series.series-" + row);
        // Two years into repayment, where the rows stand apart.
        const [x, y] = [...path.getAttribute("d").matchAll(/(-?[\\d.]+) (-?[\\d.]+)/g)][row + 6].slice(1).map(Number);
        const m = path.getScreenCTM();
        const start = performance.now();
        svg.dispatchEvent(new PointerEvent("pointermove", {clientX: m.a * x + m.e, clientY: m.d * y + m.f}));
        times.push(performance.now() - start);
      }
    }
    const tip = document.getElementById("chart-tip").textContent;
    return {times: times.sort((a, b) => a - b), tip};
  })()`);
  check(tip.startsWith("10 years of study, year 12\n"), "the last move showed the last row's point", tip);
  const quietAfter = await coresQuiet();
  const median = times[Math.floor(times.length / 2)];
  t.diagnostic(
    `the tip on a new row, its schedule asked for: median ${median.toFixed(2)} ms, slowest ` +
      `${times[times.length - 1].toFixed(2)} ms (${times.length} moves); before, ${quietBefore.said}; after, ` +
      quietAfter.said,
  );
  if (quietBefore.quiet && quietAfter.quiet) {
    check(median < 16, "the tip on a new row comes within a frame (median)", `${median.toFixed(2)} ms`);
  } else {
    t.diagnostic("NOT JUDGED: the tip's time, with the browser's processors busy with other work");
  }
});

// Another plan's tip: a monthly plan's years (each holding its months'
// payments and interest), and the tenth row of a plan from 1 year of study;
// the tip names the plan on its last line.
test("the tip of other plans: their years, the reference's, and the plan named", part, async (t) => {
  await page.setUp({ width: 1280, height: 900, scheme: "light" });
  for (const [name, plan, points] of [
    [
      "monthly_grace_from_graduation",
      "monthly, interest from graduation, 6 months’ grace",
      [
        [1, 6],
        [1, 7],
        [0, 12],
      ],
    ],
    [
      "typical_from_1",
      "yearly, interest from the first loan, no grace, study from 1 year",
      [
        [9, 12],
        [0, 3],
      ],
    ],
  ]) {
    await page.open(query(name));
    await evaluate("document.getElementById('chart').scrollIntoView()");
    const reference = references[name];
    for (const [row, year] of points) {
      await t.test(`${name}: ${reference[row].study_years} years of study, year ${year}`, async () => {
        const point = await pointAt(row, year);
        await page.movePointer(point.x, point.y);
        const tip = await text("#chart-tip");
        const differs = sameFigures(tip, reference[row], year - 1, plan);
        check(
          differs === "",
          "the tip gives the reference's figures of that year and the plan",
          `${tip}\n    ${differs}`,
        );
      });
      await page.movePointer(1, 1);
    }
  }
});

test("the tip of amounts of 305 digits at a phone's width: inside the chart, every digit shown", part, async () => {
  await page.setUp({ width: 360, height: 740, mobile: true, scheme: "dark" });
  await page.open(query("long_amounts"));
  await evaluate("document.getElementById('chart').scrollIntoView()");
  const point = await pointAt(3, 9);
  await page.movePointer(point.x, point.y);
  const tip = await text("#chart-tip");
  const differs = sameFigures(tip, references.long_amounts[3], 8);
  check(differs === "", "the tip gives the figures whole", `${tip}\n    ${differs}`);
  const fits = await json(`(() => {
    const tip = document.getElementById("chart-tip").getBoundingClientRect();
    const frame = document.getElementById("chart-frame").getBoundingClientRect();
    const t = document.getElementById("chart-tip");
    return {inside: tip.left >= frame.left - 0.5 && tip.right <= frame.right + 0.5, page: document.documentElement.scrollWidth,
      clipped: t.scrollWidth > t.clientWidth + 1};
  })()`);
  check(
    fits.inside && !fits.clipped && fits.page <= 360,
    "the tip wraps within the chart's width",
    JSON.stringify(fits),
  );
});

testNoConsoleMessage();
