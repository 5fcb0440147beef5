// What the web tests share: the check that fails the running test with what
// was wrong and why, the reading of their command line, and the console
// program's tables, which the module's and the page's tables are held to.
import { AssertionError } from "node:assert";
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";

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

// The plan reference's rows (tests/support, schedule_reference --plan): one
// for each study length of the plan's range, each with its figures, its
// years and, for the study length `periods`, its periods after graduation.
// `plan` holds the plan's options by their fields' keys (left out: the
// default plan, yearly from the first loan without grace, from 4 years of
// study); `fields` are the rate, the loan and the payment as the console
// reads them.
export function planReference(program, plan, fields, { periods } = {}) {
  const args = [
    "--plan",
    plan.per_year ?? "1",
    plan.interest_from ?? "loan",
    plan.grace ?? "0",
    plan.from ?? "4",
    ...fields,
    ...(periods ? [`--periods=${periods}`] : []),
  ];
  const run = spawnSync(program, args, { maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`schedule_reference ${args.join(" ")} failed: ${run.stderr}`);
  return JSON.parse(run.stdout.toString());
}

// Each locale's grouping and decimal separators, as Chromium's and Firefox's
// own number formats write them, and whether it groups the Indian way
// (12,34,567); written out here rather than asked of the browser, so that
// the page's own reading of them is what is tested.
export const localeSeparators = {
  "en-US": { group: ",", decimal: ".", indian: false },
  "de-DE": { group: ".", decimal: ",", indian: false },
  "fr-FR": { group: "\u202f", decimal: ",", indian: false },
  "en-IN": { group: ",", decimal: ".", indian: true },
};

// An amount as the core writes it ("4525.63", "-0.00", "+INF",
// "45256312500000001030000000.00") as a reader in `locale` should see it:
// below 10^19 its whole part grouped and its decimal separator the
// locale's, else as written.
export function groupedAmount(text, locale = "en-US") {
  const { group, decimal, indian } = localeSeparators[locale];
  const parts = /^([-+]?)(\d+)\.(\d\d)$/.exec(text);
  if (!parts || parts[2].length > 19) return text;
  const [, sign, whole, cents] = parts;
  const groups = indian ? /(\d)(?=(?:\d\d)*\d{3}$)/g : /(\d)(?=(?:\d{3})+$)/g;
  return `${sign}${whole.replace(groups, (digit) => digit + group)}${decimal}${cents}`;
}

// A repayment time in the page's words: a count of years as the console
// writes it where payments are yearly, years and months where monthly.
export function repaymentTime(periods, perYear) {
  if (String(perYear) !== "12") return String(periods);
  const counted = (n, one) => `${n} ${one}${n === 1 ? "" : "s"}`;
  const [years, months] = [Math.floor(periods / 12), periods % 12];
  if (years === 0) return counted(months, "month");
  return months === 0 ? counted(years, "year") : `${counted(years, "year")} ${counted(months, "month")}`;
}

// The results table's rows of the plan's range as shown, an expression for
// the driver's json: each row's study years and whether it is laid out, and
// its cells by their data-field, each with its exact text (data-value, null
// where it has none), the text shown, the line below it and the change
// under it (null unless comparing).
export const resultCells = `[...document.querySelectorAll("#projection tbody tr[data-years]")]
  .filter((tr) => !tr.hidden).map((tr) => ({years: Number(tr.dataset.years),
  cells: Object.fromEntries([...tr.querySelectorAll("td[data-field]")].map((cell) => [cell.dataset.field, {
    value: cell.dataset.value ?? null,
    text: cell.querySelector(".value").textContent,
    detail: cell.querySelector(".detail")?.textContent ?? "",
    change: cell.querySelector(".change:not([hidden])")?.textContent ?? null}]))}))`;

// The results table as the page shows it, an expression for the driver's
// json: the headings, then each row shown, its study years and each cell's
// figure as shown (not the line below it, nor the change under it), as Copy
// results must give them.
export const resultsShownAsCells = `[[...document.querySelectorAll("#projection-heading th")].map((th) => th.textContent),
  ...[...document.querySelectorAll("#projection tbody tr:not([hidden])")].map((tr) => [tr.dataset.years,
    ...[...tr.querySelectorAll("td[data-field]")].map((td) => td.querySelector(".value").textContent)])]`;

// The answer as shown, an expression for the driver's json: its heading,
// the study length chosen, each figure by its data-field (its label, exact
// text, text shown, change, and whether it shows), the line under them and
// the line Use writes.
export const answerShown = `({heading: document.getElementById("answer-heading").textContent,
  years: document.getElementById("years").value,
  figures: Object.fromEntries([...document.querySelectorAll("#answer-figures dd[data-field]")].map((dd) => [
    dd.dataset.field, {label: dd.previousElementSibling?.textContent ?? "", value: dd.dataset.value ?? null,
    text: dd.querySelector(".value").textContent, change: dd.querySelector(".change:not([hidden])")?.textContent ?? null,
    shown: dd.checkVisibility({visibilityProperty: true, checkVisibilityCSS: true})}])),
  why: document.getElementById("answer-why").textContent,
  used: document.getElementById("use-status").textContent})`;

// The text of the PDF in `pdf` (a Buffer), as poppler's pdftotext reads it
// in the order of its lines: of page `page` alone, or of every page.
export function pdfText(pdf, page = 0) {
  const pages = page ? ["-f", String(page), "-l", String(page)] : [];
  const run = spawnSync("pdftotext", [...pages, "-", "-"], { input: pdf, maxBuffer: 1 << 26 });
  if (run.status !== 0) throw new Error(`pdftotext failed: ${run.stderr}`);
  return run.stdout.toString();
}

// axe-core (its script's text in `source`) run in the page on WCAG 2.1 A
// and AA, through the driver's evaluate: the violations, each as its rule
// and the elements at fault, and the count of rules passed.
export async function axeViolations(driver, source) {
  if (!(await driver.evaluate("typeof window.axe === 'object'"))) await driver.evaluate(source);
  return JSON.parse(
    await driver.evaluate(`axe.run(document, {runOnly: {type: "tag",
      values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]}}).then((r) => JSON.stringify({
      violations: r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")),
      passes: r.passes.length}))`),
  );
}

// The controls a finger must hit that are smaller than 44 by 44 CSS pixels,
// an expression for the driver's json: every button, text field, select and
// disclosure's summary that is laid out, and every radio button with its
// label (the label is what is pressed), each with its size.
export const smallTargets = `(() => {
  const small = [];
  const name = (e) => e.tagName.toLowerCase() + (e.id ? "#" + e.id : "") +
    (e.className && typeof e.className === "string" ? "." + e.className.split(" ")[0] : "") +
    (e.textContent.trim() ? " (" + e.textContent.trim().slice(0, 24) + ")" : "");
  const targets = [...document.querySelectorAll("button, input:not([type=radio]), select, summary")];
  for (const radio of document.querySelectorAll("input[type=radio]")) targets.push(radio.closest("label") ?? radio);
  for (const e of targets) {
    if (e.getClientRects().length === 0 || e.closest("[hidden], .visually-hidden")) continue;
    const r = e.getBoundingClientRect();
    if (r.width < 44 - 0.01 || r.height < 44 - 0.01) small.push(name(e) + " " + r.width.toFixed(1) + "x" + r.height.toFixed(1));
  }
  return small;
})()`;

// Text set smaller than `least` CSS pixels, an expression for the driver's
// json: every text node laid out in the elements of `selectors` (a CSS
// selector list), with its element's computed size; the chart's own SVG text
// is left out.
export const smallText = (selectors, least) => `(() => {
  const small = [];
  for (const e of document.querySelectorAll(${JSON.stringify(selectors)})) {
    if (e.getClientRects().length === 0 || e.closest("#chart")) continue;
    const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
    for (let text = walker.nextNode(); text; text = walker.nextNode()) {
      const parent = text.parentElement;
      if (!text.textContent.trim() || parent.getClientRects().length === 0 || parent.closest("#chart, .visually-hidden")) continue;
      const size = parseFloat(getComputedStyle(parent).fontSize);
      if (size < ${least} - 0.01) small.push((parent.id ? "#" + parent.id : parent.tagName.toLowerCase() + "." + parent.className) + " " + size + "px: " + text.textContent.trim().slice(0, 30));
    }
  }
  return [...new Set(small)];
})()`;

// The amounts of the results table, an expression for the driver's json:
// each figure and change of its rows shown that is an amount ("4,525.63",
// "-352.22"), and how often each stands as a whole word in the text shown
// before the table (the printed header, the answer and the summary), so
// that a printout's text can be held to them.
export const tableAmounts = `(() => {
  const amount = /^[-+]?\\d{1,3}(?:[,.\\u202f\\u00a0]\\d{2,3})*[.,]\\d\\d$|^[-+]?\\d+\\.\\d\\d$/;
  const figures = [...document.querySelectorAll("#projection tbody tr:not([hidden]) td .value, " +
    "#projection tbody tr:not([hidden]) td .change:not([hidden])")]
    .map((e) => e.textContent.trim()).filter((t) => amount.test(t));
  const texts = [];
  for (const id of ["print-header", "answer", "summary"]) {
    const walker = document.createTreeWalker(document.getElementById(id), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.parentElement.checkVisibility({visibilityProperty: true, checkVisibilityCSS: true})) texts.push(node.textContent);
    }
  }
  const words = texts.join(" ").split(/\\s+/).map((w) => w.replace(/^[(“"]+|[)”",.;:]+$/g, ""));
  const before = Object.fromEntries([...new Set(figures)].map((f) => [f, words.filter((w) => w === f).length]));
  return {figures, before};
})()`;

// The table's amounts (tableAmounts) that `text`, a printout's text from
// pdfText, does not hold whole as often as the table and the text before it
// show them: each as "amount: found of wanted". An amount broken across
// lines, or left off the page, falls short.
export function amountsShort(text, { figures, before }) {
  const words = text.split(/\s+/).map((w) => w.replace(/^[(“"]+|[)”",.;:]+$/g, ""));
  const short = [];
  for (const figure of new Set(figures)) {
    const wanted = figures.filter((f) => f === figure).length + before[figure];
    const found = words.filter((w) => w === figure).length;
    if (found < wanted) short.push(`${figure}: ${found} of ${wanted}`);
  }
  return short;
}

// A download's file name: what it holds, the rate, loan and payment in the
// link's plain form (`fields`, written so by the test), "monthly" for a
// monthly plan, and any words `more`.
export const csvFileName = (what, fields, perYear = "1", ...more) =>
  `${["loan-projection", what, ...fields, ...(String(perYear) === "12" ? ["monthly"] : []), ...more].join("-")}.csv`;

// An amount's text as the CSVs write it: an infinity in words, which a
// spreadsheet does not take for a formula.
export const csvWords = (text) => ({ "+INF": "infinite", "-INF": "negative infinite" })[text] ?? text;

// The results' CSV: its header, and a reference row's figures as its
// columns after the inputs and the plan's options.
export const resultsCsvHeader =
  "Interest rate (%),Loan amount,Payment amount,Payments a year,Interest from,Grace periods,Study lengths from,Study years," +
  "Graduation debt,Repayment periods,Outcome,Total borrowed,Total paid,Total interest,Still owed," +
  "Repaid within (years),Payment needed,Repayment periods with it";
export const resultsCsvFigures = (row) => [
  row.study_years,
  row.graduation_debt,
  row.periods,
  row.outcome,
  row.total_borrowed,
  row.total_paid,
  row.total_interest,
  row.still_owed,
];

// A printout judged as a student reads it, each a subtest of `t` named
// after its paper: every amount of the results table whole (`amounts`, from
// tableAmounts), all of them on the first page with the header, and the
// whole page on at most three pages.
export async function checkPrintout(t, paper, pdf, amounts, header) {
  const pages = pdfPages(pdf);
  const first = pdfText(pdf, 1);
  t.diagnostic(`${paper}: ${pages} pages`);
  await t.test(`${paper}: every amount of the table whole`, () => {
    const whole = amountsShort(pdfText(pdf), amounts);
    check(whole.length === 0, "every amount of the table is whole in the PDF's text", whole.join("; "));
  });
  await t.test(`${paper}: the results table on the first page`, () => {
    const onFirst = amountsShort(first, amounts);
    check(onFirst.length === 0, "the results table's amounts are all on the first page", onFirst.join("; "));
  });
  await t.test(`${paper}: the header`, () => {
    check(
      // NFKC: a PDF may set "fi" as its ligature.
      first.normalize("NFKC").replace(/\s+/g, " ").includes(header),
      "the first page's header gives the inputs, the plan and the date",
      first.slice(0, 300),
    );
  });
  await t.test(`${paper}: at most three pages`, () => {
    check(
      pdf.toString("latin1").startsWith("%PDF") && pages <= 3,
      "the whole page prints on at most three pages",
      `${pages} pages`,
    );
  });
}

// The plan reference's rows (planReference) as the page must show them, for
// the default cap of 100 years: the results table's cells, the schedule,
// its totals and the answer.
const cap = 100;
// Which rows of a result are not repaid: their totals are the cap's years'.
const notRepaid = (outcome) => outcome === "never_falls" || outcome === "not_repaid";

// A reference row's cells as the results table must show them: each
// data-value the core's exact text (0 where nothing is owed, the repayment
// as its count of periods), the text shown that value grouped as en-US
// writes it, or the row's repayment time in words; below a row not repaid,
// why, and that its totals are the cap's years' worth.
export function expectedCells(reference, perYear) {
  const period = perYear === "12" ? "month" : "year";
  const amount = (value, detail = "") => ({ value, text: groupedAmount(value), detail });
  const worth = notRepaid(reference.outcome) ? `${cap} years’ worth` : "";
  const time = {
    repaid: repaymentTime(reference.periods, perYear),
    nothing_owed: "none: nothing owed",
    never_falls: `not within ${cap} years`,
    not_repaid: `not within ${cap} years`,
    infinite: "never: infinite debt",
  }[reference.outcome];
  const why = {
    never_falls: `the payment is no more than the first ${period}’s interest, ${groupedAmount(reference.first_interest ?? "")}`,
    not_repaid: `it falls too slowly to be repaid in ${cap} years`,
  }[reference.outcome];
  const nothingOwed = reference.outcome === "nothing_owed";
  return {
    "graduation-debt": amount(reference.graduation_debt),
    "payment-years": { value: nothingOwed ? "0" : String(reference.periods), text: time, detail: why ?? "" },
    "total-paid": amount(reference.total_paid, worth),
    "total-interest": amount(reference.total_interest, worth),
    "still-owed": nothingOwed ? { value: "0", text: "none: nothing owed", detail: "" } : amount(reference.still_owed),
  };
}

// The differences between the rows shown (resultCells) and the reference's
// rows, cell by cell; and the payments needed shown as their data-values
// grouped.
export function rowsDiffer(rows, referenceRows, perYear) {
  const found = [];
  if (JSON.stringify(rows.map((r) => r.years)) !== JSON.stringify(referenceRows.map((r) => r.study_years))) {
    found.push(`rows ${rows.map((r) => r.years)} where the reference has ${referenceRows.map((r) => r.study_years)}`);
  }
  rows.forEach((row, i) => {
    const reference = referenceRows[i];
    if (!reference) return;
    for (const [field, wanted] of Object.entries(expectedCells(reference, perYear))) {
      const cell = row.cells[field];
      if (cell?.value !== wanted.value || cell.text !== wanted.text || cell.detail !== wanted.detail) {
        found.push(`${row.years} years, ${field}: ${JSON.stringify(cell)} where ${JSON.stringify(wanted)}`);
      }
    }
    const needed = row.cells["payment-needed"];
    if (needed.value !== null && /^\d+\.\d\d$/.test(needed.value) && needed.text !== groupedAmount(needed.value)) {
      found.push(`${row.years} years, payment-needed: ${JSON.stringify(needed)} not its value grouped`);
    }
  });
  return found;
}

// A reference row's schedule as the page must show it, year by year (or
// period by period: `rows` are then the reference's period_rows), each
// amount grouped.
export const scheduleWanted = (rows) =>
  rows.map((y) => [
    String(y.year ?? y.period),
    groupedAmount(y.balance),
    y.loan ? groupedAmount(y.loan) : "",
    y.payment ? groupedAmount(y.payment) : "",
    groupedAmount(y.interest),
  ]);
// A table's rows (each a list of its cells' texts) without the columns that
// are empty in every row, which the page does not show; the first column,
// the year or the month, always kept.
export const withoutEmptyColumns = (rows) => {
  const filled = (rows[0] ?? []).map((_, c) => c === 0 || rows.some((row) => row[c] !== ""));
  return rows.map((row) => row.filter((_, c) => filled[c]));
};
export const firstDifference = (found, wanted) =>
  found.length === wanted.length
    ? found.findIndex((row, i) => JSON.stringify(row) !== JSON.stringify(wanted[i]))
    : Math.min(found.length, wanted.length);

// The totals under a reference row's schedule, by their names.
export function totalsWanted(reference) {
  const over = notRepaid(reference.outcome) || reference.outcome === "infinite" ? ` over ${cap} years` : "";
  const wanted = {
    "Total borrowed": groupedAmount(reference.total_borrowed),
    [`Total paid${over}`]: groupedAmount(reference.total_paid),
    [`Interest${over}`]: groupedAmount(reference.total_interest),
  };
  if (reference.outcome === "repaid")
    wanted["Last payment, only what was owed"] = groupedAmount(reference.last_payment);
  else if (reference.outcome === "nothing_owed")
    wanted["Balance at graduation"] = groupedAmount(reference.years.at(-1).balance);
  else wanted[`Still owed after ${cap} years`] = groupedAmount(reference.still_owed);
  return wanted;
}

// The answer's figures and its last line for a reference row.
export function answerDiffers(answer, reference, perYear) {
  const found = [];
  const cells = expectedCells(reference, perYear);
  const repaid = reference.outcome === "repaid";
  for (const field of ["graduation-debt", "total-paid", "total-interest"]) {
    const figure = answer.figures[field];
    if (figure?.value !== cells[field].value || figure.text !== cells[field].text || !figure.shown) {
      found.push(`${field}: ${JSON.stringify(figure)} where ${JSON.stringify(cells[field])}`);
    }
  }
  const time = answer.figures["payment-years"];
  // In the answer's short words; where the debt is not repaid the balance
  // still owed stands in its place.
  const timeText = repaid
    ? repaymentTime(reference.periods, perYear) + (perYear === "12" ? "" : ` year${reference.periods === 1 ? "" : "s"}`)
    : ({ nothing_owed: "nothing owed", infinite: "never" }[reference.outcome] ?? "not repaid");
  if (time?.value !== cells["payment-years"].value || time.text !== timeText) {
    found.push(`payment-years: ${JSON.stringify(time)} where ${cells["payment-years"].value}, ${timeText}`);
  }
  const still = answer.figures["still-owed"];
  const stillShown = notRepaid(reference.outcome) || reference.outcome === "infinite";
  if (still?.shown !== stillShown || (stillShown && still.value !== reference.still_owed)) {
    found.push(`still-owed: ${JSON.stringify(still)}, shown only where not repaid: ${reference.still_owed}`);
  }
  const period = perYear === "12" ? "month" : "year";
  const why = {
    repaid: `The last payment, ${groupedAmount(reference.last_payment ?? "")}, is ${reference.whole_last_payment ? "a whole one, exactly" : "only"} what was still owed.`,
    nothing_owed: "Nothing is owed at graduation, so nothing is repaid.",
    never_falls: `Not repaid within ${cap} years: the payment is no more than the first ${period}’s interest, ${groupedAmount(reference.first_interest ?? "")}. The totals cover ${cap} years.`,
    not_repaid: `Not repaid within ${cap} years: it falls too slowly to be repaid in ${cap} years. The totals cover ${cap} years.`,
    infinite: "The balance passes the largest amount the arithmetic holds.",
  }[reference.outcome];
  if (answer.why !== why) found.push(`the line under the answer: ${JSON.stringify(answer.why)} where ${why}`);
  return found;
}

// Numbers as students write them, typed into the fields: each form gives the
// rows (their data-values) that the plain number gives, the field's line
// says what was read where that is not what was written, and every amount
// shown is grouped the locale's way; and Use writes its payment the locale's
// way too. `driver` is a browser started in
// `locale` (navigator.language must be it); `plain` the rate, loan and
// payment written plainly; `forms` [field, written, the line it shows].
export async function writtenForms(driver, locale, plain, forms) {
  await driver.setUp({ width: 1280, height: 900, scheme: driver.scheme });
  await driver.open(`?${new URLSearchParams({ rate: plain[0], loan: plain[1], payment: plain[2] })}`);
  const language = await driver.evaluate("navigator.language");
  check(language === locale, `the page's navigator.language is ${locale}`, language);
  const plainRows = await driver.json(resultCells);
  const ungrouped = plainRows.flatMap((row) =>
    Object.entries(row.cells)
      .filter(([, cell]) => cell.value !== null && /^-?\d+\.\d\d$/.test(cell.value))
      .filter(([, cell]) => cell.text !== groupedAmount(cell.value, locale))
      .map(([field, cell]) => `${row.years} years, ${field}: ${cell.text} for ${cell.value}`),
  );
  check(
    plainRows.length === 7 && ungrouped.length === 0,
    `every amount shown in ${locale}'s way`,
    ungrouped.join("; "),
  );
  const differing = [];
  for (const [field, written, said] of forms) {
    await driver.evaluate(`document.getElementById("${field}").focus()`);
    await driver.clearField();
    await driver.typeKeys(written);
    const rows = await driver.json(resultCells);
    const line = await driver.text(`#${field}-message`);
    const wrong = await driver.evaluate(`document.getElementById("${field}-message").classList.contains("wrong")`);
    if (JSON.stringify(rows) !== JSON.stringify(plainRows) || line !== said || wrong) {
      const cell = rows[0]?.cells["graduation-debt"];
      differing.push(`${field} ${JSON.stringify(written)}: line ${JSON.stringify(line)}, first debt ${cell?.value}`);
    }
    await driver.clearField();
    await driver.typeKeys(plain[["rate", "loan", "payment"].indexOf(field)]);
  }
  check(
    differing.length === 0,
    `in ${locale}, each form gives the plain number's rows, and its line says what was read`,
    differing.join("\n    "),
  );
  // Use puts the payment that repays the last row within the years asked in
  // the field in the reader's way, and it is read back as that payment.
  const last = plainRows.at(-1);
  const payment = last.cells["payment-needed"].value;
  await driver.tap(`#projection tr[data-years="${last.years}"] button.use`);
  const field = await driver.evaluate("document.getElementById('payment').value");
  const used = (await driver.json(resultCells)).find((row) => row.years === last.years);
  check(
    field === groupedAmount(payment, locale) &&
      Number(used.cells["payment-years"].value) <= 10 &&
      (await driver.evaluate("document.getElementById('payment-message').classList.contains('wrong')")) === false,
    `in ${locale}, Use writes ${payment} in the payment field as the reader does, and it repays within 10 years`,
    `${JSON.stringify(field)}, repaid in ${used.cells["payment-years"].value}`,
  );
}

// Whether the processors that this process, and the browser it started,
// may run on (its affinity, as Linux gives it) are quiet enough for a time
// measured there to be judged: over a spell of `ms`, their idle time added
// up to at least 80 % of two of them (of each, where fewer are given), so
// that a page's main thread and its compositor each have one. A spell
// nearly so is measured again, up to `tries` in all, since the browser may
// be finishing its own work in the first; a busy machine is not waited
// for. The machine's other processors do not count. Measure it before a
// timing and after. Returns {quiet, said}, `said` for the diagnostic.
export async function coresQuiet(ms = 200, tries = 4) {
  let status = "";
  try {
    status = readFileSync("/proc/self/status", "utf8");
  } catch {
    return { quiet: false, said: "no /proc/self/status, so no processors known to be quiet" };
  }
  const list = /^Cpus_allowed_list:\s*(\S+)/m.exec(status)?.[1] ?? "";
  const cores = list.split(",").flatMap((range) => {
    const [first, last = first] = range.split("-").map(Number);
    return Array.from({ length: last - first + 1 }, (_, i) => `cpu${first + i}`);
  });
  // Each processor's idle time (idle and waiting for input or output) and
  // its whole time, in the kernel's ticks.
  const times = () =>
    new Map(
      readFileSync("/proc/stat", "utf8")
        .split("\n")
        .filter((line) => /^cpu\d/.test(line))
        .map((line) => {
          const [name, ...ticks] = line.trim().split(/\s+/);
          const counts = ticks.map(Number);
          return [name, { idle: counts[3] + counts[4], all: counts.reduce((a, b) => a + b, 0) }];
        }),
    );
  const needed = 0.8 * Math.min(2, cores.length);
  let idle = 0;
  for (let i = 0; i < tries && idle < needed && (i === 0 || idle >= needed / 2); ++i) {
    const before = times();
    await new Promise((resolve) => setTimeout(resolve, ms));
    const after = times();
    idle = 0;
    for (const core of cores) {
      const [a, b] = [before.get(core), after.get(core)];
      if (a && b && b.all > a.all) idle += (b.idle - a.idle) / (b.all - a.all);
    }
  }
  return {
    quiet: idle >= needed,
    said: `processors ${list}: ${idle.toFixed(2)} of ${cores.length} idle, ${needed.toFixed(1)} needed to judge`,
  };
}
