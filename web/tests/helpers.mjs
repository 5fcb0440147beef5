// What the web tests share to drive and read the page and the programs it is
// held to: the check that fails the running test with what was wrong and
// why, the reading of their command line, the browsers they start (each
// heard for console messages, which the file's last test requires there are
// none of), the console program's tables, the exact plan reference
// (tests/support, schedule_reference) and the plan's options as it and the
// page's address take them, and expressions that read what the page shows:
// the results table, the answer, the schedules, the chart, the controls and
// text too small for a phone, the downloads and the printouts. What the page
// must show is expected.mjs's.
import { AssertionError } from "node:assert";
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { after, test } from "node:test";
import { startDriver } from "./driver.mjs";

// Fails the running test when `condition` is false, saying `what` was
// expected and, below it, `detail`: what was found instead.
export function check(condition, what, detail = "") {
  if (!condition) throw new AssertionError({ message: detail === "" ? what : `${what}\n    ${detail}` });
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

// ---- Browsers

// A browser test's options (commandOptions, `required` among them --page
// and --work), its work folder emptied, with a folder for downloads in it.
export function browserTestOptions(required) {
  const options = commandOptions(required);
  rmSync(options.work, { recursive: true, force: true });
  mkdirSync(`${options.work}/downloads`, { recursive: true });
  return options;
}

// Every browser this test file started, for testNoConsoleMessage.
const started = [];

// A browser started for this test file by driver.mjs, with the page of
// --page: `browser` ("chromium" or "firefox") the program of --executable
// or else of --chromium or --firefox, its profile the folder `name` of the
// work folder, downloads (`downloads: true`) into its downloads folder, and
// the driver's other settings (scrollbars, scheme, language) as given. It
// is closed when the test that started it is over (the file's tests, for
// one started at the top), or before by its own close.
export async function startBrowser(
  options,
  { name = "profile", browser = "chromium", downloads = false, ...settings } = {},
) {
  const driver = await startDriver({
    browser,
    executable: options.executable ?? options[browser],
    profile: `${options.work}/${name}`,
    pageFile: options.page,
    ...(downloads ? { downloads: `${options.work}/downloads` } : {}),
    ...settings,
  });
  started.push(driver);
  const close = driver.close;
  let closing = null;
  driver.close = () => (closing ??= close());
  after(() => driver.close());
  return driver;
}

// The last test of a browser test file: no console message and no uncaught
// exception in any of the browsers it started, from their start to now.
export function testNoConsoleMessage() {
  test("no console message in the whole session", (t) => {
    for (const driver of started) {
      t.diagnostic(
        `${driver.kind}${driver.language ? ` in ${driver.language}` : ""} started in ${driver.startTime.toFixed(0)} ms`,
      );
    }
    const messages = started.flatMap((driver) => driver.consoleMessages);
    check(messages.length === 0, "no console message", messages.slice(0, 5).join("\n    "));
  });
}

// A download's text, once the file `name` is in the downloads folder of
// `driver` (started with `downloads: true`), or "" after 5 seconds.
export async function downloaded(driver, name) {
  const path = `${driver.downloads}/${name}`;
  for (let i = 0; i < 100 && !existsSync(path); ++i) await driver.sleep(50);
  return existsSync(path) ? readFileSync(path, "utf8") : "";
}

// The file `name` a control of `selector` downloads, pressed as a person
// presses it (driver.mjs's tap): any earlier file of that name removed
// first, so that the text is this press's.
export async function download(driver, selector, name) {
  rmSync(`${driver.downloads}/${name}`, { force: true });
  await driver.tap(selector);
  return downloaded(driver, name);
}

// ---- The console program and the plan reference

// The console's rows: [debt at graduation, payment years] by study years.
// A row's study years fill its first six characters, whatever follows.
export const consoleRows = (table) =>
  table
    .split("\n")
    .slice(2)
    .map((line) => line.slice(6).trim().split(/\s+/));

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

// The plan's options by their fields' keys (the address's and the
// layout's), in the order that schedule_reference --plan and the CSVs take
// them, each with the default plan's value: the console's plan, yearly,
// interest from the first loan, no grace, rows from 4 years of study. An
// option the reference takes by name rather than by place is given its
// `flag` (--interest): it is passed, after the fields, only where the plan
// gives it.
export const planOptions = [
  { key: "per_year", standard: "1" },
  { key: "interest_from", standard: "loan" },
  { key: "grace", standard: "0" },
  { key: "from", standard: "4" },
];
export const defaultPlan = Object.fromEntries(planOptions.map(({ key, standard }) => [key, standard]));
// A plan (its options given by key, as texts or numbers) with the default
// plan's options where it gives none, each as text.
export const planOf = (plan = {}) => ({
  ...defaultPlan,
  ...Object.fromEntries(Object.entries(plan).map(([key, value]) => [key, String(value)])),
});
// The payments a year of a plan, 1 or 12.
export const perYearOf = (plan) => Number(planOf(plan).per_year);
export const monthly = (plan) => perYearOf(plan) === 12;
// The plan's options that go by place, in their order: the reference's
// arguments, and the CSVs' columns.
export const planValues = (plan) => planOptions.filter((o) => !o.flag).map((o) => planOf(plan)[o.key]);
// The fields [rate, loan, payment] and the plan as schedule_reference --plan
// takes them: the plan's options by place, the fields, its flags.
const planCommand = (fields, plan = {}) => [
  ...planValues(plan),
  ...fields,
  ...planOptions.filter((o) => o.flag && plan[o.key] !== undefined).map((o) => `${o.flag}=${plan[o.key]}`),
];

// The page's address for the fields [rate, loan, payment] and the plan's
// options given (the others the default's), then `extra`.
export function planQuery([rate, loan, payment], plan = {}, extra = "") {
  const query = new URLSearchParams({ rate, loan, payment });
  for (const [key, value] of Object.entries(plan)) query.set(key, String(value));
  return `?${query}${extra}`;
}

// The exact reference, schedule_reference at `program`, asked as the web
// tests ask it, its answer's JSON: `run` with its arguments as given; `plan`
// for fields [rate, loan, payment] and a plan, then `more` (--periods=S,
// --within=N and the payments); `difference`, a plan's rows less a pinned
// plan's (--plan-difference); `subtract`, the text of a - b.
export function referenceOf(program) {
  const run = (...args) => {
    const given = args.map(String);
    const answer = spawnSync(program, given, { maxBuffer: 1 << 28 });
    if (answer.status !== 0) throw new Error(`schedule_reference ${given.join(" ")} failed: ${answer.stderr}`);
    return JSON.parse(answer.stdout.toString());
  };
  return {
    run,
    plan: (fields, plan = {}, ...more) => run("--plan", ...planCommand(fields, plan), ...more),
    difference: (fields, plan, pinned, pinnedPlan = {}) =>
      run("--plan-difference", ...planCommand(fields, plan), ...planCommand(pinned, pinnedPlan)),
    subtract: (a, b) => run("--subtract", a, b),
  };
}

// ---- What the page shows, as expressions for the driver's json

// The results table's rows shown (those of the plan's range): each row's
// study years, and its figures by their data-field (the study years'
// heading among them), each with its data-value (null where it has none),
// the text shown, the line below it and the change under it (null unless
// comparing).
export const shownRows = `[...document.querySelectorAll("#projection tbody tr[data-years]:not([hidden])")].map((tr) => ({
  years: Number(tr.dataset.years),
  cells: Object.fromEntries([...tr.querySelectorAll("[data-field]")].map((cell) => [cell.dataset.field, {
    data: cell.dataset.value ?? null,
    text: (cell.querySelector(".value") ?? cell.firstChild).textContent,
    detail: cell.querySelector(".detail")?.textContent ?? "",
    change: cell.querySelector(".change:not([hidden])")?.textContent ?? null}]))}))`;

// The answer as shown: its heading, the study length chosen, each figure by
// its data-field as the table's, with its label and whether it shows, the
// line under the figures and the line Use writes.
export const shownAnswer = `({heading: document.getElementById("answer-heading").textContent,
  years: document.getElementById("years").value,
  figures: Object.fromEntries([...document.querySelectorAll("#answer-figures dd[data-field]")].map((dd) => [
    dd.dataset.field, {label: dd.previousElementSibling?.textContent ?? "", data: dd.dataset.value ?? null,
    text: dd.querySelector(".value").textContent, change: dd.querySelector(".change:not([hidden])")?.textContent ?? null,
    shown: dd.checkVisibility({visibilityProperty: true, checkVisibilityCSS: true})}])),
  why: document.getElementById("answer-why").textContent,
  used: document.getElementById("use-status").textContent})`;

// The results table as the page shows it, an expression for the driver's
// json: the headings, then each row shown, its study years and each cell's
// figure as shown (not the line below it, nor the change under it), as Copy
// results must give them.
export const resultsShownAsCells = `[[...document.querySelectorAll("#projection-heading th")].map((th) => th.textContent),
  ...[...document.querySelectorAll("#projection tbody tr:not([hidden])")].map((tr) => [tr.dataset.years,
    ...[...tr.querySelectorAll("td[data-field]")].map((td) => td.querySelector(".value").textContent)])]`;

// A table's body as shown, each row a list of its cells' texts: the
// schedule year by year (#schedule) or month by month (#periods-table).
export const tableShown = (id) =>
  `[...document.querySelectorAll("#${id} tbody tr")].map((tr) => [...tr.cells].map((c) => c.textContent))`;

// The totals under the schedule, by their names.
export const totalsShown = `Object.fromEntries([...document.querySelectorAll("#totals dt")]
  .map((dt) => [dt.textContent, dt.nextElementSibling.textContent]))`;

// The schedule year by year and its totals.
export const scheduleShown = `({years: ${tableShown("schedule")}, totals: ${totalsShown}})`;

// The chart's scale chosen, as a reader clicks it: "linear" or "log".
export const pickScale = (driver, scale) =>
  driver.evaluate(`document.querySelector('input[name=scale][value=${scale}]').click()`);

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

// The controls a finger must hit that are smaller than 44 by 44 CSS pixels:
// every button (Use too), text field, select, disclosure's summary and link
// laid out, and every radio button and check box with its label (the label
// is what is pressed), each with its size.
export const smallControls = `(() => {
  const small = [];
  const name = (e) => e.tagName.toLowerCase() + (e.id ? "#" + e.id : "") +
    (e.className && typeof e.className === "string" ? "." + e.className.split(" ")[0] : "") +
    (e.textContent.trim() ? " (" + e.textContent.trim().slice(0, 24) + ")" : "");
  for (const control of document.querySelectorAll("button, input, select, summary, textarea, a[href]")) {
    const target = control.matches("input[type=radio], input[type=checkbox]") ? (control.closest("label") ?? control) : control;
    if (target.getClientRects().length === 0 || target.closest("[hidden]")) continue;
    const r = target.getBoundingClientRect();
    if (r.width < 44 || r.height < 44) small.push(name(target) + " " + r.width.toFixed(1) + "x" + r.height.toFixed(1));
  }
  return [...new Set(small)];
})()`;

// Text laid out in a computed size under its least: the figures of the
// answer and of the results table (and the table's study years) 16 CSS
// pixels, all other text 14 (the schedule, hints, changes, details, notes,
// the legend, captions), but the chart's own SVG text and text for screen
// readers only; each with its element and size.
export const smallText = `(() => {
  const figures = "#answer [data-field] .value, #projection [data-field] .value, #projection th[data-field]";
  const small = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const e = node.parentElement;
    if (!node.textContent.trim() || e.closest("svg, script, #chart, .visually-hidden")) continue;
    range.selectNodeContents(node);
    if (range.getClientRects().length === 0) continue;
    const least = e.closest(figures) ? 16 : 14;
    const size = parseFloat(getComputedStyle(e).fontSize);
    if (size < least) small.push((e.id ? "#" + e.id : e.tagName.toLowerCase() + "." + e.className) + " " + size +
      " px, under " + least + ": " + node.textContent.trim().slice(0, 30));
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
    const first = times();
    await new Promise((resolve) => setTimeout(resolve, ms));
    const second = times();
    idle = 0;
    for (const core of cores) {
      const [a, b] = [first.get(core), second.get(core)];
      if (a && b && b.all > a.all) idle += (b.idle - a.idle) / (b.all - a.all);
    }
  }
  return {
    quiet: idle >= needed,
    said: `processors ${list}: ${idle.toFixed(2)} of ${cores.length} idle, ${needed.toFixed(1)} needed to judge`,
  };
}
