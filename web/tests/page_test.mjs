// The page in one headless Chromium session, started once, driven as a person
// would drive it: keys typed into fields reached with Tab, the pointer over
// the chart, buttons clicked, the link followed, and everything read back
// from the document and the chart's SVG as shown. Its tables are held against
// the console program's, its schedules and totals against the exact
// reference's own texts (tests/support, schedule_reference), the chart
// against its promises (finite coordinates, labels clear of one another, text
// large enough on a phone), and the page against axe-core in eight states,
// print media and the time budgets. Each part sets its own viewport and
// colour scheme. Any console message fails the run.
// Usage: node page_test.mjs --chromium=... --page=... --work=... --console=...
//        --reference=... --axe=...
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import vm from "node:vm";
import { after, test } from "node:test";
import { startDriver } from "./driver.mjs";
import { chartDrawn, check, commandOptions, consoleTables, pdfPages, timeEdits } from "./helpers.mjs";

const options = commandOptions(["chromium", "page", "work", "console", "reference", "axe"]);
if (!existsSync(options.axe)) throw new Error(`no axe-core at ${options.axe}: run tools/install-dependencies web`);
// A part that hangs fails on its own rather than holding up the rest.
const part = { timeout: 240000 };

// The console program's tables and the exact reference's schedules, asked
// once for every scenario below.
const tableScenarios = {
  typical: ["5", "1000", "500"],
  every_row_to_the_cap: ["10", "1000", "100"],
  rate_zero: ["0", "1000", "1000"],
  rate_negative_zero: ["-0", "1000", "1000"],
  white_space_and_exponents: [" 6.8e0 ", "\t5000", "3E3 "],
  amounts_past_ten_to_the_19: ["5", "1e19", "1e18"],
  infinite_debts: ["5", "1e308", "100"],
  ten_to_the_304: ["5", "1e304", "500"],
  negative_infinite_debts: ["5", "-1e308", "100"],
  payment_beyond_the_doubles: ["5", "1000", "-1e308"],
  level_balance: ["10", "1000", "510.51"],
  slowly_falling: ["5", "1000", "505"],
  all_repaid: ["5", "1000", "900"],
  extended_precision: ["50", "0.3", "5.484375"],
  negative_loan: ["3", "-250.5", "100"],
  nothing_at_all: ["0", "0", "0"],
  long_amounts: ["5", "1e25", "1e24"],
};
const names = Object.keys(tableScenarios);
const tables = Object.fromEntries(
  consoleTables(options.console, Object.values(tableScenarios)).map((table, i) => [names[i], table]),
);
const referenceRun = spawnSync(
  options.reference,
  Object.values(tableScenarios).flatMap((fields) => fields.map((f) => f.trim())),
  { maxBuffer: 1 << 28 },
);
if (referenceRun.status !== 0) throw new Error(`schedule_reference failed: ${referenceRun.stderr}`);
const references = Object.fromEntries(JSON.parse(referenceRun.stdout.toString()).map((rows, i) => [names[i], rows]));

rmSync(options.work, { recursive: true, force: true });
mkdirSync(`${options.work}/downloads`, { recursive: true });
const page = await startDriver({
  executable: options.chromium,
  profile: `${options.work}/profile`,
  pageFile: options.page,
  downloads: `${options.work}/downloads`,
  scrollbars: "either",
});
after(() => page.close());
const { evaluate, json, text, press, tab, typeKeys, clearField, sleep } = page;

const query = (fields, extra = "") =>
  `?${new URLSearchParams({ rate: fields[0], loan: fields[1], payment: fields[2] })}${extra}`;
const fieldIds = ["rate", "loan", "payment"];
const messages = () =>
  json(`${JSON.stringify(fieldIds)}.map((f) => document.getElementById(f + "-message").textContent)`);
const invalid = () =>
  json(`${JSON.stringify(fieldIds)}.map((f) => document.getElementById(f).getAttribute("aria-invalid"))`);
const focused = () => evaluate("document.activeElement.id");
// Where the fields and the table stand, to show that nothing moves. (The
// words under the table come and go with the table, and move what is below.)
const rectangles = () =>
  json(`["#rate", "#loan", "#payment", "#summary", "#table-frame"].map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [s, r.top + scrollY, r.left, r.width];
  })`);
const scheduleRows = () =>
  json(`[...document.querySelectorAll("#schedule tbody tr")].map((tr) => [...tr.cells].map((c) => c.textContent))`);
const scrolls = (id) =>
  evaluate(`(() => { const f = document.getElementById("${id}"); return f.scrollWidth > f.clientWidth; })()`);
const shown = (id) => evaluate(`getComputedStyle(document.getElementById("${id}")).display !== "none"`);

test("fields: reached with Tab, judged once left, the table shown and nothing moving", part, async () => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  // Empty fields in the address: no example, and nothing judged yet.
  await page.open("?rate=&loan=&payment=");
  check((await text("#table")) === "", "no table before any input");
  check((await scheduleRows()).length === 0, "no schedule before any input");
  const first = await text("#summary");
  check(
    first === "Enter an interest rate, a loan and a payment to see the projection.",
    "the summary says what to do first",
    first,
  );
  const emptyRectangles = await rectangles();

  await tab();
  check((await focused()) === "model-summary", "Tab reaches the disclosure of the model first");
  await tab();
  check((await focused()) === "rate", "Tab reaches the rate field");
  await typeKeys("5");
  check(
    JSON.stringify(await messages()) === '["","",""]' && JSON.stringify(await invalid()) === "[null,null,null]",
    "typing the rate judges no other field",
  );
  await tab();
  check((await focused()) === "loan", "Tab reaches the loan field");
  await typeKeys("1e");
  check(JSON.stringify(await messages()) === '["","",""]', "a half-typed exponent is not judged while typed");
  await tab();
  const judged = await messages();
  check(
    judged[1] === "Add digits after the e, as in 1e3, or leave out the e." && judged[0] === "" && judged[2] === "",
    "leaving the loan field judges it, and only it",
    JSON.stringify(judged),
  );
  check(JSON.stringify(await invalid()) === '[null,"true",null]', "the loan field alone is marked");
  const described = await json(
    `${JSON.stringify(fieldIds)}.map((f) => document.getElementById(f).getAttribute("aria-describedby"))`,
  );
  check(
    described.join() === "rate-message,loan-message,payment-message",
    "each field is described by its own message only",
  );
  check((await focused()) === "payment" && (await messages())[2] === "", "the empty field just reached is not judged");
  await tab(true);
  await press("End");
  await typeKeys("3");
  check(
    (await messages())[1] === "" && (await invalid())[1] === null,
    "a judged field's message goes as soon as it is right",
  );
  await tab();
  await typeKeys("500");
  check((await text("#table")) === tables.typical, "the typed numbers give the console's table");
  await sleep(400);
  check((await evaluate("location.search")) === "?rate=5&loan=1e3&payment=500", "the address holds the fields");
  check(JSON.stringify(await rectangles()) === JSON.stringify(emptyRectangles), "nothing moves when the table appears");
  await sleep(700);
  check(
    (await text("#summary")).startsWith("Debt at graduation from 4525.63"),
    "the live region sums up the new result",
  );

  // Asking for the result judges every field and goes to the first one wrong.
  await clearField();
  await press("Enter");
  check(
    (await messages())[2] === "Enter the amount repaid each repayment year, such as 500." &&
      (await focused()) === "payment",
    "asking for the result judges the empty field and goes there",
  );
  check(
    (await text("#table")) === tables.typical && (await text("#result-for")).startsWith("Kept: the results for 5 %"),
    "while a field is empty the last table stays, said to be kept",
  );
  check(JSON.stringify(await rectangles()) === JSON.stringify(emptyRectangles), "nothing moves when a message appears");
  await evaluate("document.getElementById('rate').focus()");
  await clearField();
  await typeKeys("-1");
  await tab();
  check(
    (await messages())[0] === "The interest rate cannot be negative: enter 0 or more." &&
      (await invalid())[0] === "true",
    "a negative rate marks the rate field",
  );
});

test("bad fields given in the address: each message by its own field only, no table", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  for (const [fields, at, message] of [
    [["abc", "1000", "500"], 0, "“a” cannot be part of a number: use digits and one point."],
    [["5%", "1000", "500"], 0, "Leave out the % sign: 5 means 5 % a year."],
    [["5", "1,000", "500"], 1, "Leave out commas; a point marks decimals, as in 4.5."],
    [["5", "1000", "5e"], 2, "Add digits after the e, as in 1e3, or leave out the e."],
    [["5", "1000", "1e400"], 2, "Too large: the largest that works is about 1.8 × 10^308."],
    [["-1", "1000", "500"], 0, "The interest rate cannot be negative: enter 0 or more."],
    [["5", "$1000", "500"], 1, "Write the amount without a currency sign, such as 1000."],
    [["5", "1000 500", "500"], 1, "Enter one number only."],
    [["5", "1000", "-"], 2, "Add digits: “-” alone is not a number."],
  ]) {
    await t.test(JSON.stringify(fields), async () => {
      await page.open(query(fields));
      const wanted = ["", "", ""];
      wanted[at] = message;
      const found = await messages();
      check(
        JSON.stringify(found) === JSON.stringify(wanted),
        `the ${fieldIds[at]} says: ${message}`,
        JSON.stringify(found),
      );
      check((await text("#table")) === "", "no table");
    });
  }
});

test("tables: the page's table is the console's, byte for byte", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  for (const [name, fields] of Object.entries(tableScenarios)) {
    await t.test(name, async () => {
      await page.open(query(fields));
      const table = await text("#table");
      check(table === tables[name], "the console's table", `page:\n${table}\nconsole:\n${tables[name]}`);
      check((await messages()).join("") === "", "no message");
    });
  }
});

test("words under the table, only where they apply", part, async () => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  const notes = async (fields) => {
    await page.open(query(fields));
    return json("[...document.querySelectorAll('#notes p')].map((p) => p.textContent)");
  };
  check((await notes(tableScenarios.all_repaid)).length === 0, "no words under a table whose rows are all repaid");
  const typical = await notes(tableScenarios.typical);
  check(
    typical[0] ===
      "With 8 to 10 years of study the debt is not repaid within 100 years: the table’s 100 means the count " +
        "stopped there." &&
      typical[1] ===
        "The payment, 500.00, is no more than the interest of the first repayment year, 501.33 with 8 years of " +
          "study (more with 9 and 10): those debts never fall." &&
      typical.length === 2,
    "the capped rows are named, and why",
    JSON.stringify(typical),
  );
  const slow = await notes(tableScenarios.slowly_falling);
  check(
    slow.some((n) => /^With 8 years of study the debt falls, but \d+\.\d\d is still owed after 100 years/.test(n)),
    "a debt that falls too slowly says what is left",
    JSON.stringify(slow),
  );
  check(
    (await notes(tableScenarios.infinite_debts)).some((n) => n.includes("+INF")),
    "infinite debts are explained",
  );
  check(
    (await notes(tableScenarios.level_balance)).some((n) => n.includes("never fall")),
    "a level balance never falls",
  );
});

test("schedules: each study length's years and totals are the exact reference's", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  for (const [name, years] of [
    ["typical", 4],
    ["typical", 8],
    ["rate_zero", 7],
    ["rate_negative_zero", 5],
    ["level_balance", 4],
    ["ten_to_the_304", 10],
    ["infinite_debts", 4],
    ["payment_beyond_the_doubles", 6],
    ["extended_precision", 4],
    ["negative_loan", 9],
    ["nothing_at_all", 4],
    ["slowly_falling", 8],
    ["amounts_past_ten_to_the_19", 5],
    ["long_amounts", 10],
  ]) {
    await t.test(`${name}, ${years} years`, async () => {
      await page.open(query(tableScenarios[name], `&years=${years}`));
      const reference = references[name][years - 4];
      const rows = await scheduleRows();
      const differs =
        rows.length === reference.years.length
          ? rows.findIndex((row, i) => JSON.stringify(row) !== JSON.stringify(reference.years[i]))
          : Math.min(rows.length, reference.years.length);
      check(
        differs === -1,
        "#schedule is the exact reference's year by year",
        `row ${differs}: page ${JSON.stringify(rows[differs])} reference ${JSON.stringify(reference.years[differs])}`,
      );
      const totals = await json(`Object.fromEntries([...document.querySelectorAll("#totals dt")]
        .map((dt) => [dt.textContent, dt.nextElementSibling.textContent]))`);
      check(
        totals["Total borrowed"] === reference.borrowed &&
          totals["Total paid"] === reference.paid &&
          totals.Interest === reference.interest,
        "the totals are the reference's by their definitions",
        `${JSON.stringify(totals)} reference ${JSON.stringify([reference.borrowed, reference.paid, reference.interest])}`,
      );
      const left = totals["Still owed after the last year"] ?? totals["Balance at graduation"];
      const overpaid = totals["Paid beyond what was owed"];
      const last = reference.last_balance;
      check(
        left !== undefined
          ? left === last
          : overpaid === undefined
            ? last === "0.00" || last === "-0.00"
            : `-${overpaid}` === last,
        "the balance left or overpaid is the last balance",
        `${JSON.stringify(totals)} ${last}`,
      );
    });
  }
  await t.test("picking a length of study", async () => {
    await page.open(query(tableScenarios.typical));
    await evaluate(`(() => { const s = document.getElementById("years"); s.value = "7";
      s.dispatchEvent(new Event("change")); })()`);
    check(
      (await evaluate("location.search")).endsWith("&years=7") && (await scheduleRows()).length === 47,
      "picking 7 years of study shows its 47 years and puts it in the link",
    );
    check(
      (await text(".definitions"))
        .replace(/\s+/g, " ")
        .includes("So total borrowed plus interest less total paid is the last balance, exactly."),
      "the page defines its totals",
    );
  });
});

const pickScale = (scale) => evaluate(`document.querySelector('input[name=scale][value=${scale}]').click()`);

test("the chart of every table on both scales: finite, legible, every end marked", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  for (const [name, fields] of Object.entries(tableScenarios)) {
    await t.test(name, async () => {
      await page.open(query(fields));
      for (const scale of ["linear", "log"]) {
        await pickScale(scale);
        const drawn = JSON.parse(await evaluate(chartDrawn));
        check(
          drawn.bad.length === 0 && drawn.overlaps.length === 0 && drawn.marks >= 1,
          `${scale}: every coordinate finite, no label over another, the ends marked`,
          JSON.stringify(drawn),
        );
      }
    });
  }
});

test("the chart of a typical result: its range, axis, marks, pointer and keys", part, async () => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  await page.open(query(tableScenarios.typical));
  // The chart is drawn for its frame's width once the page has laid out.
  await sleep(200);
  const labels = JSON.parse(await evaluate(chartDrawn)).texts;
  check(
    labels.includes("14,000") && !labels.some((l) => /[0-9]{3},000,000/.test(l)),
    "the linear scale is set by the rows that repay and the debts at graduation",
    JSON.stringify(labels),
  );
  // The x-axis as drawn: the right end of its line, its last tick and the
  // label under that tick.
  const axis = await json(`(() => {
    const svg = document.getElementById("chart");
    const lines = [...svg.querySelectorAll("line.axis")]
      .map((l) => ["x1", "x2", "y1", "y2"].map((a) => Number(l.getAttribute(a))));
    const [, right, bottom] = lines.find(([, , y1, y2]) => y1 === y2);
    const lastTick = Math.max(...lines.filter(([x1, x2, y1]) => x1 === x2 && y1 === bottom).map(([x]) => x));
    const label = [...svg.querySelectorAll("text")].find((t) => Number(t.getAttribute("y")) > bottom &&
      Math.abs(Number(t.getAttribute("x")) - lastTick) < 0.05);
    return {right, lastTick, label: label?.textContent};
  })()`);
  check(
    axis.label === "108" && axis.lastTick === axis.right,
    "the x-axis ends at the last year drawn, labelled",
    JSON.stringify(axis),
  );
  const marks = await json("[...document.querySelectorAll('#chart .mark')].map((m) => m.tagName)");
  check(
    marks.filter((m) => m === "circle").length === 4 &&
      marks.filter((m) => m === "path").length === 2 &&
      marks.filter((m) => m === "rect").length === 1,
    "repaid rows end in dots, a row that stays in a square, rows that leave in triangles",
    JSON.stringify(marks),
  );
  // The pointer over year 4 of the first row, its line's fifth corner (the
  // first is year 0), shows its balance.
  await evaluate("document.getElementById('chart').scrollIntoView()");
  const point = await json(`(() => {
    const path = document.querySelector("#chart path.series");
    const [x, y] = path.getAttribute("d").match(/-?[\\d.]+/g).map(Number).slice(8, 10);
    const m = path.getScreenCTM();
    return {x: m.a * x + m.e, y: m.d * y + m.f};
  })()`);
  await page.movePointer(point.x, point.y);
  check(
    (await text("#chart-tip")) ===
      `4 years of study, year 4\nBalance 4525.63\nLoan 1000.00\nInterest ${references.typical[0].years[3][4]}`,
    "the pointer on a point shows its year, balance, loan and interest",
    await text("#chart-tip"),
  );
  await page.movePointer(1, 1);
  await evaluate("document.getElementById('chart-frame').focus()");
  await press("Home");
  await press("ArrowRight");
  await press("ArrowRight");
  await press("ArrowDown");
  check(
    (await text("#chart-point")) ===
      `5 years of study, year 3: balance 3310.12, loan 1000.00, interest ${references.typical[1].years[2][4]}`,
    "the arrow keys read the points aloud",
    await text("#chart-point"),
  );
  await press("End");
  const [, balance, , payment, interest] = references.typical[1].years[22];
  check(
    (await text("#chart-point")) ===
      `5 years of study, year 23: balance ${balance}, payment ${payment}, interest ${interest}`,
    "End goes to the row's last year",
    await text("#chart-point"),
  );
  await pickScale("log");
  const logLabels = JSON.parse(await evaluate(chartDrawn)).texts;
  check(
    logLabels.includes("≤ 0") && logLabels.includes("1,000") && logLabels.includes("100,000"),
    "the logarithmic scale shows every row by decades",
    JSON.stringify(logLabels),
  );
});

test("copy and download", part, async () => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  await page.allowClipboard();
  await page.open(query(tableScenarios.typical, "&years=5"));
  await evaluate("document.getElementById('copy-table').click()");
  await sleep(200);
  check((await evaluate("navigator.clipboard.readText()")) === tables.typical, "Copy table copies the console's table");
  check((await text("#action-status")) === "Copied the table.", "Copy table says so");
  await evaluate("document.getElementById('copy-link').click()");
  await sleep(200);
  check(
    (await evaluate("navigator.clipboard.readText()")) === `${page.pageUrl}?rate=5&loan=1000&payment=500&years=5`,
    "Copy link copies the address of this result",
  );
  await evaluate("document.getElementById('download').click()");
  const csvPath = `${options.work}/downloads/loan-projection.csv`;
  for (let i = 0; i < 100 && !existsSync(csvPath); ++i) await sleep(50);
  const csv = existsSync(csvPath) ? readFileSync(csvPath, "utf8") : "";
  const expected =
    [
      "Study years,Year,Balance,Loan,Payment,Interest",
      ...references.typical.flatMap((row) => row.years.map((y) => [row.study_years, ...y].join(","))),
    ].join("\r\n") + "\r\n";
  check(
    csv === expected,
    "Download CSV gives every study length's schedule, RFC 4180, as the page shows it",
    csv.slice(0, 200),
  );
});

// With a phone's overlaid scrollbars, and with a desktop's real scrollbars
// in a window as narrow (a phone's viewport in Chromium overlays them),
// which take room from the page.
test(
  "a phone's width: the page, the table, the chart's text and the schedule fit or say they scroll",
  part,
  async (t) => {
    for (const bars of [false, true]) {
      await t.test(`scrollbars ${bars ? "shown" : "hidden"}`, async () => {
        await page.setUp({ width: 360, height: 740, mobile: !bars, scheme: "light" });
        await page.scrollbars(bars);
        try {
          await page.open(query(tableScenarios.typical));
          check(
            (await evaluate("document.documentElement.scrollWidth <= document.documentElement.clientWidth")) &&
              (await evaluate("document.documentElement.clientWidth")) <= 360,
            "the page fits a phone's width",
          );
          check(
            !(await scrolls("table-frame")) && (await text("#scroll-cue")) === "",
            "the table of typical amounts fits at 360 px",
          );
          const smallest = await evaluate(`Math.min(...[...document.querySelectorAll("#chart text")].map((t) =>
          parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a))`);
          check(smallest >= 11, `the chart's text is at least 11 px on screen at 360 px (${smallest.toFixed(1)} px)`);
          // The schedule is measured once it is on screen.
          const scheduleScrolls = async () => {
            await evaluate("document.getElementById('schedule').scrollIntoView()");
            await sleep(200);
            return scrolls("schedule-frame");
          };
          check(
            !(await scheduleScrolls()) && (await text("#schedule-scroll-cue")) === "",
            "the schedule of typical amounts fits at 360 px",
          );
          await page.open(query(tableScenarios.long_amounts));
          check(
            (await scrolls("table-frame")) &&
              (await text("#scroll-cue")) === "Some amounts are long: scroll the table sideways." &&
              (await shown("scroll-cue")),
            "long amounts scroll, and the page says so",
          );
          check(
            (await scheduleScrolls()) &&
              (await text("#schedule-scroll-cue")) === "Some amounts are long: scroll the schedule sideways." &&
              (await shown("schedule-scroll-cue")),
            "a schedule of long amounts scrolls, and the page says so once it is on screen",
          );
        } finally {
          await page.scrollbars(false);
        }
      });
    }
  },
);

// Every kind of message in every field fits the room kept for it, and
// nothing moves, at a phone's width and on a desktop's three columns.
test("every message fits the room kept for it, and nothing moves", part, async (t) => {
  for (const [width, height, mobile] of [
    [360, 740, true],
    [800, 1000, false],
  ]) {
    await t.test(`${width} px`, async () => {
      await page.setUp({ width, height, mobile, scheme: "light" });
      await page.open();
      const before = await rectangles();
      const crowded = [];
      for (const field of fieldIds) {
        for (const typed of ["5%", "$1000", "1,000.50", "x", "1e400", "1000 500", "1e", "-", "5..5", " "]) {
          await evaluate(`document.getElementById('${field}').focus()`);
          await clearField();
          await typeKeys(typed);
          await tab();
          if (typed === " ") await press("Enter");
          const room = await evaluate(`(() => { const m = document.getElementById('${field}-message');
            return m.textContent !== "" && m.scrollHeight <= m.clientHeight + 1 ? "" : "${field} ${typed}: " + m.textContent; })()`);
          if (room) crowded.push(room);
        }
      }
      check(crowded.length === 0, "every message shows within its room", crowded.join("; "));
      check(JSON.stringify(await rectangles()) === JSON.stringify(before), "nothing moves when messages appear");
    });
  }
});

const axeSource = readFileSync(options.axe, "utf8");
const contrast = `(() => {
  const rgb = (c) => c.match(/[\\d.]+/g).slice(0, 3).map(Number);
  const lum = (c) => rgb(c).map((v) => v / 255).map((v) => v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)
    .reduce((s, v, i) => s + v * [0.2126, 0.7152, 0.0722][i], 0);
  const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
  const paper = getComputedStyle(document.body).backgroundColor !== "rgba(0, 0, 0, 0)"
    ? getComputedStyle(document.body).backgroundColor : getComputedStyle(document.documentElement).backgroundColor;
  return JSON.stringify({paper, scheme: getComputedStyle(document.documentElement).colorScheme,
    lines: [...document.querySelectorAll("#chart path.series")].map((p) => ratio(getComputedStyle(p).stroke, paper))});
})()`;

for (const colours of ["light", "dark"]) {
  test(`the ${colours} scheme: its colours, the lines' contrast and axe-core in four states`, part, async (t) => {
    await page.setUp({ width: 800, height: 1000, scheme: colours });
    await page.open(query(tableScenarios.typical));
    const seen = JSON.parse(await evaluate(contrast));
    const darkPaper = seen.paper
      .match(/\d+/g)
      .slice(0, 3)
      .every((v) => Number(v) < 60);
    check(
      colours === "dark" ? darkPaper : !darkPaper,
      `the ${colours} scheme follows prefers-color-scheme`,
      seen.paper,
    );
    check(seen.scheme.includes("dark") && seen.scheme.includes("light"), "the page declares both colour schemes");
    check(
      seen.lines.length === 7 && seen.lines.every((r) => r >= 3),
      `every line reaches 3:1 in the ${colours} scheme`,
      JSON.stringify(seen.lines),
    );
    for (const [state, search] of [
      ["the empty page", ""],
      ["a result", query(tableScenarios.typical)],
      ["an error", query(["5", "1,000", "500"])],
      ["the schedule", query(tableScenarios.typical, "&years=8")],
    ]) {
      await t.test(`axe-core on ${state}`, async () => {
        await page.open(search);
        if (state === "the schedule") await evaluate("document.getElementById('schedule').scrollIntoView()");
        await evaluate(axeSource);
        const found = JSON.parse(
          await evaluate(`axe.run(document, {runOnly: {type: "tag",
            values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]}}).then((r) => JSON.stringify({
            violations: r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")),
            passes: r.passes.length}))`),
        );
        check(
          found.violations.length === 0 && found.passes > 10,
          `no violations of WCAG 2.1 A and AA, ${colours} (${found.passes} rules pass)`,
          found.violations.join("\n    "),
        );
      });
    }
  });
}

// A4 less the page's 12 mm margins is 186 mm by 273 mm, US Letter 192 mm by
// 255 mm: the narrower and the shorter, 703 by 964 CSS pixels.
test("print: the result on one page of A4 and of US Letter, the schedule on the next", part, async () => {
  await page.setUp({ width: 703, height: 964, scheme: "light" });
  await page.open(query(tableScenarios.typical));
  await page.print();
  try {
    await sleep(100);
    const printed = await json(`(() => {
      const shown = (s) => [...document.querySelectorAll(s)].some((e) => e.getClientRects().length > 0);
      const block = document.querySelector(".printed-together");
      return {controls: shown("button") || shown("select") || shown("input[type=radio]"),
        inputs: shown("#rate") && shown("#loan") && shown("#payment"), table: shown("#table"), chart: shown("#chart"),
        legend: shown("#legend li"),
        height: block.getBoundingClientRect().bottom - document.querySelector("h1").getBoundingClientRect().top,
        keptTogether: getComputedStyle(block).breakInside, legendInside: block.contains(document.getElementById("legend"))};
    })()`);
    check(
      !printed.controls && printed.inputs && printed.table && printed.chart && printed.legend,
      "print shows the inputs, table, chart and legend without the controls",
      JSON.stringify(printed),
    );
    check(
      printed.keptTogether === "avoid" && printed.legendInside && printed.height <= 964,
      `print keeps them together with the title on one page (${Math.round(printed.height)} of 964 px)`,
      JSON.stringify(printed),
    );
    // Printed for real on both papers: the title, inputs, table, chart and
    // legend on the first page, the schedule of 17 years on the second.
    for (const [paper, width, height] of [
      ["A4", 8.27, 11.69],
      ["US Letter", 8.5, 11],
    ]) {
      const pdf = await page.pdf({ width, height });
      const pages = pdfPages(pdf);
      check(
        pdf.toString("latin1").startsWith("%PDF") && pages === 2,
        `printed on ${paper}: the result on one page, the schedule on the next`,
        `${pages} pages`,
      );
    }
  } finally {
    await page.screen();
  }
});

test("budgets: one small file, nothing from a network, the first table and every edit in time", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  const size = statSync(options.page).size;
  check(size < 100000, `the page is one file under 100,000 bytes`, `${size} bytes`);
  t.diagnostic(`the page is one file of ${size} bytes`);
  // The bundle runs in strict mode, which its banner asks for: compiled
  // with a statement that strict mode forbids after it, it is refused.
  const [, script] = readFileSync(options.page, "utf8").match(/<script>([^]*?)<\/script>/) ?? [];
  check(Boolean(script), "the page has its script inline");
  let strict = false;
  try {
    new vm.Script(`${script}\nwith ({}) {}`);
  } catch (error) {
    strict = error instanceof SyntaxError && /strict mode/i.test(error.message);
  }
  check(strict, "the page's script runs in strict mode");
  check(
    !/(src|href)=["']?(https?:)?\/\//.test(readFileSync(options.page, "utf8")),
    "the page loads nothing from a network",
  );

  // The first table, over 9 loads: when its text is in the document (seen
  // by an observer of the document, set up before the page's script runs),
  // and when it is first painted (the Element Timing API's render time of
  // #table), each from the start of loading.
  const removeScript = await page.onNewDocument(
    `window.tableInDocument = new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        if (document.getElementById("table")?.textContent) {
          observer.disconnect();
          resolve(performance.now());
        }
      });
      observer.observe(document, {childList: true, subtree: true, characterData: true});
    });`,
  );
  const painted = [];
  const inDocument = [];
  try {
    for (let i = 0; i < 9; ++i) {
      await page.open(query(["5", "1000", String(500 + i)]));
      const [inserted, render] = JSON.parse(
        await evaluate(`Promise.all([window.tableInDocument, new Promise((resolve) => new PerformanceObserver((list) =>
          resolve(list.getEntries()[0].renderTime)).observe({type: "element", buffered: true}))]).then(JSON.stringify)`),
      );
      inDocument.push(inserted);
      painted.push(render);
    }
  } finally {
    await removeScript();
  }
  const sorted = (times) => [...times].sort((a, b) => a - b);
  const documentMedian = sorted(inDocument)[4];
  const paintedMedian = sorted(painted)[4];
  const load = loadavg()[0];
  t.diagnostic(
    `first table in the document after the start of loading, 9 loads: ` +
      `${sorted(inDocument)
        .map((v) => v.toFixed(1))
        .join(" ")} ms (median ${documentMedian.toFixed(1)}); ` +
      `painted: ${sorted(painted)
        .map((v) => v.toFixed(1))
        .join(" ")} ms (median ${paintedMedian.toFixed(1)}); ` +
      `load average ${load.toFixed(2)} on ${cpus().length} cores`,
  );
  // A page's scripts and frames wait for processor time like anything else:
  // on a machine busier than its cores the time is shown but not judged. The
  // paint is shown, not judged: on this machine it comes tens of milliseconds
  // after the table is in the document, for a page of one line of text too.
  if (load < cpus().length) {
    check(
      documentMedian < 100,
      `the first table is in the document under 100 ms after loading starts (median)`,
      `${documentMedian.toFixed(1)} ms`,
    );
  } else {
    t.diagnostic(`NOT JUDGED: the first table's time, with the machine busier than its ${cpus().length} cores`);
  }

  // An edit: the field changed, the core run, the table, notes, schedule and
  // chart redrawn, and the layout brought up to date before the clock stops.
  // The first 30 edits warm the script up and are not counted.
  const editTimes = await timeEdits(json);
  const editMedian = editTimes[100];
  t.diagnostic(
    `an edit with its chart redrawn: median ${editMedian.toFixed(2)} ms, 95th percentile ` +
      `${editTimes[189].toFixed(2)} ms, slowest ${editTimes[199].toFixed(2)} ms (200 edits)`,
  );
  await sleep(400);
  check(
    (await text("#table")).split("\n").length === 9 &&
      (await evaluate("location.search")) === "?rate=5&loan=1000&payment=599" &&
      (await evaluate("document.querySelectorAll('#chart path.series').length")) === 7,
    "the timed edits did their work: the last edit's table, address and chart",
  );
  check(editMedian < 16, `an edit with its chart redrawn takes under 16 ms (median)`, `${editMedian.toFixed(2)} ms`);

  // The same as a person types: keys into the payment field, each edit's
  // work timed in the page from its input event to the page's handling done,
  // everything written to the document. The input event reaches a listener
  // on the window in the capture phase before any on the field, the page's
  // own included, and one on the window in the bubble phase after them all:
  // between the two is all the work the page does for the key before the
  // browser may paint (the microtasks its listener leaves run before the
  // next listener too). That the results table was written by then is
  // checked too, by a MutationObserver's records (each key changes the total
  // paid), so that work put off to a later task would not go unmeasured.
  await evaluate(`window.editWork = [];
    let start = 0;
    let writes = 0;
    const watch = new MutationObserver((records) => { writes += records.length; });
    watch.observe(document.getElementById("projection"), {childList: true, subtree: true, characterData: true});
    addEventListener("input", () => { watch.takeRecords(); writes = 0; start = performance.now(); }, true);
    addEventListener("input", () => window.editWork.push({ms: performance.now() - start,
      written: writes + watch.takeRecords().length > 0}))`);
  await evaluate("document.getElementById('payment').focus()");
  await press("End");
  const typeEdits = async (count) => {
    await evaluate("window.editWork.length = 0");
    for (let i = 0; i < count / 2; ++i) {
      await press("Backspace");
      await typeKeys(String(i % 10));
    }
    return json("window.editWork");
  };
  const typed = await typeEdits(80);
  const typedTimes = sorted(typed.map((e) => e.ms));
  const typedMedian = typedTimes[40];
  // Made slower on purpose, once: a listener on the field after the page's
  // own that spins for 20 ms must add 20 ms to what is measured.
  await evaluate(`window.spin = () => { const t = performance.now(); while (performance.now() - t < 20); };
    document.getElementById("payment").addEventListener("input", window.spin)`);
  const slowed = sorted((await typeEdits(10)).map((e) => e.ms));
  await evaluate(`document.getElementById("payment").removeEventListener("input", window.spin)`);
  const typedLoad = loadavg()[0];
  t.diagnostic(
    `typed: an edit's work from its input event to the page's handling done, 80 keys: median ` +
      `${typedMedian.toFixed(2)} ms, slowest ${typedTimes[79].toFixed(2)} ms; with 20 ms added on purpose, median ` +
      `${slowed[5].toFixed(2)} ms; load average ${typedLoad.toFixed(2)} on ${cpus().length} cores`,
  );
  check(
    typed.length === 80 && typed.every((e) => e.written),
    "each key typed was one edit, its results table written before its handling was done",
    JSON.stringify(typed.filter((e) => !e.written).slice(0, 3)),
  );
  check(
    typedMedian > 0 && slowed[5] >= 20 && slowed[5] > typedMedian,
    "the measure sees the page's work: more than nothing, and 20 ms when 20 ms are added after the page's own",
    `${typedMedian.toFixed(3)} ms, then ${slowed[5].toFixed(3)} ms`,
  );
  if (typedLoad < cpus().length) {
    check(typedMedian < 16, "an edit typed takes under 16 ms of work (median)", `${typedMedian.toFixed(2)} ms`);
  } else {
    t.diagnostic(`NOT JUDGED: the typed edit's time, with the machine busier than its ${cpus().length} cores`);
  }
});

test("no console message in the whole session", (t) => {
  t.diagnostic(`the browser started in ${page.startTime.toFixed(0)} ms`);
  check(page.consoleMessages.length === 0, "no console message", page.consoleMessages.slice(0, 5).join("\n    "));
});
