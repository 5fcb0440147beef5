// The page in one headless Chromium session, started once, driven as a person
// would drive it: keys typed into fields reached with Tab, the plan's choices
// pressed, the pointer over the chart, buttons pressed, the link followed, and
// everything read back from the document and the chart's SVG as shown. Its
// fields are those of the module's layout, with their hints, what the core
// read ("read as") and their messages; the console's table is held against
// the console program's, the results table, the answer, each schedule and its
// totals against the plan reference's own texts (tests/support,
// schedule_reference --plan), for the default plan and for other plans; the
// chart against its promises (finite coordinates, labels clear of one
// another, text large enough on a phone); a phone's width (the answer on the
// first screen, targets of 44 px, text of 16 and 14 px, nothing outside the
// screen); the page against axe-core in its states, print media and the time
// budgets. (Numbers as students write them, in each of four locales, and Use
// tapped on a phone are phone_test.mjs's.) Each part sets its own viewport
// and colour scheme. Any console message fails the run.
// Usage: node page_test.mjs --chromium=... --page=... --work=... --console=...
//        --reference=... --axe=...
import { existsSync, readFileSync, statSync } from "node:fs";
import vm from "node:vm";
import { test } from "node:test";
import {
  answerFaults,
  csvFileName,
  csvWords,
  defaultPlanWords,
  expectedCells,
  firstDifference,
  grouped,
  hints,
  resultsCsvFigures,
  resultsCsvHeader,
  rowFaults,
  scheduleFaults,
  scheduleWanted,
  withoutEmptyColumns,
} from "./expected.mjs";
import {
  axeViolations,
  browserTestOptions,
  chartDrawn,
  check,
  checkPrintout,
  consoleRows,
  consoleTables,
  download,
  downloaded,
  monthly,
  pickScale,
  planOf,
  planQuery,
  planValues,
  referenceOf,
  resultsShownAsCells,
  scheduleShown,
  shownAnswer,
  shownRows,
  smallControls,
  smallText,
  startBrowser,
  tableAmounts,
  tableShown,
  testNoConsoleMessage,
  timeEdits,
  coresQuiet,
} from "./helpers.mjs";

const options = browserTestOptions(["chromium", "page", "work", "console", "reference", "axe"]);
if (!existsSync(options.axe)) throw new Error(`no axe-core at ${options.axe}: run tools/install-dependencies web`);
// A part that hangs fails on its own rather than holding up the rest.
const part = { timeout: 300000 };
const reference = referenceOf(options.reference);

// The console program's tables and the plan reference's rows for the default
// plan (yearly, interest from the first loan, no grace, from 4 years of
// study), asked once for every scenario below.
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
const references = Object.fromEntries(
  Object.entries(tableScenarios).map(([name, fields]) => [name, reference.plan(fields.map((f) => f.trim()))]),
);

const page = await startBrowser(options, { downloads: true, scrollbars: "either" });
const { evaluate, json, text, press, tab, typeKeys, clearField, sleep } = page;

// The fields of the form, and the plan's under its disclosure, in the
// layout's order.
const fieldIds = ["rate", "loan", "payment", "within"];
const planIds = ["per_year", "interest_from", "grace", "from"];
const allIds = [...fieldIds, ...planIds];
// Each field's line: its text, whether it is a message (class wrong), and
// whether its input (a choice's group) is marked invalid.
const lines = (ids = allIds) =>
  json(`${JSON.stringify(ids)}.map((f) => { const line = document.getElementById(f + "-message");
    const target = document.getElementById(f) ?? document.getElementById(f + "-group");
    return {text: line.textContent, wrong: line.classList.contains("wrong"), invalid: target.getAttribute("aria-invalid"),
      seen: line.checkVisibility()}; })`);
// The lines expected: every field's hint but where `said` gives another.
const linesWanted = (said = {}, ids = allIds) =>
  ids.map((f) => ({
    text: said[f]?.text ?? hints[f],
    wrong: said[f]?.wrong ?? false,
    invalid: said[f]?.wrong ? "true" : null,
  }));
const sameLines = (found, wanted) =>
  JSON.stringify(found.map(({ text: t, wrong, invalid }) => ({ text: t, wrong, invalid }))) === JSON.stringify(wanted);
const focused = () => evaluate("document.activeElement.id");
const focusField = (id) => evaluate(`document.getElementById(${JSON.stringify(id)}).focus()`);
// Where the fields, the plan's line, the answer and the results table stand,
// to show that nothing moves.
const placed = ["#rate", "#loan", "#payment", "#within", "#plan", "#answer", "#result-for", "#results"];
const rectangles = () =>
  json(`${JSON.stringify(placed)}.map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [s, r.top + scrollY, r.left, r.width, r.height];
  })`);
const scheduleRows = () => json(tableShown("schedule"));
const scrolls = (id) =>
  evaluate(`(() => { const f = document.getElementById("${id}"); return f.scrollWidth > f.clientWidth + 1; })()`);
const shown = (id) => evaluate(`document.getElementById("${id}").checkVisibility()`);
const pickYears = (years) =>
  evaluate(`(() => { const s = document.getElementById("years"); s.value = "${years}";
    s.dispatchEvent(new Event("change")); })()`);

test(
  "fields: built from the layout, reached with Tab, judged once left, the table shown and nothing moving",
  part,
  async (t) => {
    // Where the page's parts stand with the fields empty, with a result and
    // with a message, judged last, so that the rest is tried whatever this
    // finds.
    let emptyRectangles;
    let withResult;
    let withMessage;
    await t.test("built from the layout: its fields, the plan's options, every hint, nothing judged", async () => {
      await page.setUp({ width: 800, height: 1000, scheme: "light" });
      // Empty fields in the address: no example, and nothing judged yet.
      await page.open("?rate=&loan=&payment=");
      const built = await json(`({
    fields: [...document.querySelectorAll("#fields input")].map((i) => i.id),
    labels: [...document.querySelectorAll("#fields label")].map((l) => l.htmlFor + ": " + l.textContent),
    plan: [...document.querySelectorAll("#plan-fields input")].map((i) => i.type === "radio" ? i.name + "=" + i.value : i.id),
    checked: [...document.querySelectorAll("#plan-fields input:checked")].map((i) => i.name + "=" + i.value),
    planFields: [...document.querySelectorAll("#plan-fields input[type=text]")].map((i) => i.id + "=" + i.value),
    open: document.getElementById("plan").open, line: document.getElementById("plan-line").textContent})`);
      check(
        JSON.stringify(built.fields) === JSON.stringify(fieldIds) &&
          built.labels.join("; ") === "rate: Interest rate; loan: Loan; payment: Payment; within: Repaid within",
        "the form's fields are the layout's, in its order, each with its label",
        JSON.stringify(built),
      );
      check(
        built.plan.join() ===
          "per_year=1,per_year=12,interest_from=loan,interest_from=graduation,interest_from=repayment,grace,from" &&
          built.checked.join() === "per_year=1,interest_from=loan" &&
          built.planFields.join() === "grace=0,from=4" &&
          !built.open &&
          built.line === defaultPlanWords,
        "the plan's options are the layout's, at their defaults, under a closed disclosure that says the plan",
        JSON.stringify(built),
      );
      const order = await json(`(() => {
      const about = document.getElementById("about");
      const after = (a, b) => Boolean(a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_PRECEDING);
      return {intro: about.contains(document.getElementById("intro")), model: about.contains(document.getElementById("model")),
        last: after(about, document.getElementById("schedule-section")) && after(about, document.getElementById("chart-figure")),
        description: document.querySelector("meta[name=description]")?.content ?? ""};
    })()`);
      check(
        order.intro && order.model && order.last && order.description.length > 50,
        "the introduction and the model are at the bottom, under How it works; the page describes itself to search",
        JSON.stringify(order),
      );
      check((await text("#table")) === "", "no table before any input");
      check((await scheduleRows()).length === 0, "no schedule before any input");
      check(sameLines(await lines(), linesWanted()), "every field shows its hint", JSON.stringify(await lines()));
      const first = await text("#summary");
      check(
        first === "Enter an interest rate, a loan and a payment to see the projection.",
        "the summary says what to do first",
        first,
      );
      check(
        (await text("#answer-heading")) === "The answer for your length of study appears here.",
        "the answer says where it will be",
        await text("#answer-heading"),
      );
      emptyRectangles = await rectangles();
    });

    await t.test("reached with Tab, each judged once left, the table, the address and the summary", async () => {
      await tab();
      check((await focused()) === "rate", "Tab from the top reaches the rate field first", await focused());
      await typeKeys("5");
      check(sameLines(await lines(), linesWanted()), "typing the rate judges no field", JSON.stringify(await lines()));
      await tab();
      check((await focused()) === "loan", "Tab reaches the loan field");
      await typeKeys("1e");
      check(sameLines(await lines(), linesWanted()), "a half-typed exponent is not judged while typed");
      await tab();
      const judged = await lines();
      check(
        sameLines(
          judged,
          linesWanted({ loan: { text: "Add digits after the e, as in 1e3, or leave out the e.", wrong: true } }),
        ),
        "leaving the loan field judges it, and only it, in its own line, marked",
        JSON.stringify(judged),
      );
      const described = await json(
        `${JSON.stringify(fieldIds)}.map((f) => document.getElementById(f).getAttribute("aria-describedby"))`,
      );
      check(
        described.join() === "rate-message,loan-message,payment-message,within-message",
        "each field is described by its own line only",
        described.join(),
      );
      check(
        (await focused()) === "payment" && (await lines())[2].text === hints.payment,
        "the empty field just reached is not judged",
      );
      await tab(true);
      await press("End");
      await typeKeys("3");
      check(sameLines(await lines(), linesWanted()), "a judged field's message goes as soon as it is right");
      await tab();
      await typeKeys("500");
      check((await text("#table")) === tables.typical, "the typed numbers give the console's table");
      await sleep(400);
      check(
        (await evaluate("location.search")) === "?rate=5&loan=1e3&payment=500&years=4",
        "the address holds the fields",
      );
      withResult = await rectangles();
      await sleep(700);
      check(
        (await text("#summary")).startsWith("Debt at graduation from 4,525.63 (4 years of study)"),
        "the live region sums up the new result",
        await text("#summary"),
      );
    });

    await t.test("a number written otherwise than plainly is read, and the line says how", async () => {
      const plainRows = await json(shownRows);
      await focusField("loan");
      await clearField();
      await typeKeys("$1,000");
      check(
        sameLines(await lines(), linesWanted({ loan: { text: "read as 1000" } })) &&
          JSON.stringify(await json(shownRows)) === JSON.stringify(plainRows),
        "$1,000 is read as 1000, says so in the loan's line, unmarked, and gives the plain number's rows",
        JSON.stringify(await lines()),
      );
      await tab();
    });

    await t.test("asking for the result judges every field, goes to the first wrong, keeps the result", async () => {
      await clearField();
      await press("Enter");
      check(
        sameLines(
          await lines(),
          linesWanted({
            loan: { text: "read as 1000" },
            payment: { text: "Enter the amount repaid each repayment year, such as 500.", wrong: true },
          }),
        ) && (await focused()) === "payment",
        "asking for the result judges the empty field and goes there",
        JSON.stringify(await lines()),
      );
      check(
        (await text("#table")) === tables.typical &&
          (await text("#result-for")) ===
            "Kept: the results for 5 % a year, a loan of 1,000.00 and a payment of 500.00, yearly, interest from the " +
              "first loan, no grace, the last numbers that worked.",
        "while a field is empty the last result stays, said to be kept",
        await text("#result-for"),
      );
      withMessage = await rectangles();
      await typeKeys("500");
      await focusField("rate");
      await clearField();
      await typeKeys("-1");
      await tab();
      check(
        sameLines(
          await lines(["rate"]),
          linesWanted({ rate: { text: "The interest rate cannot be negative: enter 0 or more.", wrong: true } }, [
            "rate",
          ]),
        ),
        "a negative rate marks the rate field",
        JSON.stringify(await lines(["rate"])),
      );
      await tab(true);
      await clearField();
      await typeKeys("5");
    });

    await t.test("the plan: its disclosure opened, its choices pressed, its fields typed in", async () => {
      await page.tap("#plan > summary");
      check(await evaluate("document.getElementById('plan').open"), "pressing the plan's line opens its options");
      await page.tap("input[name=per_year][value='12']");
      check(
        sameLines(
          await lines(),
          linesWanted({
            loan: { text: "read as 1000" },
            payment: { text: "repaid each month" },
            grace: { text: "months before the first payment" },
          }),
        ) && (await text("#plan-line")) === "monthly, interest from the first loan, no grace",
        "a monthly plan: the payment's and the grace's hints and the plan's line say months",
        `${await text("#plan-line")} ${JSON.stringify(await lines())}`,
      );
      check(
        (await text("#payment-years-heading")) === "Repaid in" &&
          (await text("#payment-needed-heading")) === "Payment a month to repay within 10 years",
        "the results table's headings follow the plan",
        `${await text("#payment-years-heading")} / ${await text("#payment-needed-heading")}`,
      );
      await focusField("grace");
      await clearField();
      await typeKeys("130");
      await tab();
      check(
        sameLines(
          await lines(["grace"]),
          linesWanted({ grace: { text: "Enter 0 to 120 months of grace.", wrong: true } }, ["grace"]),
        ),
        "130 months of grace is refused, in months",
        JSON.stringify(await lines(["grace"])),
      );
      await page.tap("input[name=per_year][value='1']");
      check(
        sameLines(
          await lines(["grace"]),
          linesWanted({ grace: { text: "Enter 0 to 10 years of grace.", wrong: true } }, ["grace"]),
        ),
        "once the plan is yearly the grace's message says years",
        JSON.stringify(await lines(["grace"])),
      );
      await focusField("grace");
      await clearField();
      await typeKeys("2");
      await focusField("from");
      await clearField();
      await typeKeys("1");
      await tab();
      const planned = await json(shownRows);
      check(
        sameLines(await lines(["grace", "from"]), linesWanted({}, ["grace", "from"])) &&
          (await text("#plan-line")) === "yearly, interest from the first loan, 2 years’ grace, study from 1 year" &&
          planned.map((r) => r.years).join() === "1,2,3,4,5,6,7,8,9,10" &&
          (await json("[...document.getElementById('years').options].map((o) => o.value)")).join() ===
            "1,2,3,4,5,6,7,8,9,10",
        "2 years' grace and study from 1 year: the plan's line, a row and a choice for every length from 1",
        `${await text("#plan-line")} ${planned.map((r) => r.years)}`,
      );
      await sleep(400);
      check(
        (await evaluate("location.search")) === "?rate=5&loan=1000&payment=500&per_year=1&grace=2&from=1&years=4",
        "the address holds the plan's options that were changed",
        await evaluate("location.search"),
      );
    });

    await t.test("nothing moves when a message or the result appears", () => {
      check(
        JSON.stringify(withMessage) === JSON.stringify(withResult),
        "nothing moves when a message appears",
        `${JSON.stringify(withResult)}\n    ${JSON.stringify(withMessage)}`,
      );
      check(
        JSON.stringify(withResult) === JSON.stringify(emptyRectangles),
        "nothing moves when the result appears",
        `${JSON.stringify(emptyRectangles)}\n    ${JSON.stringify(withResult)}`,
      );
    });
  },
);

test("wrong fields given in the address: each message in its own field's line, in sight, no table", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  for (const [fields, key, message] of [
    [{ rate: "abc" }, "rate", "“a” cannot be part of a number: use digits, as in 4.5."],
    [{ rate: "%5" }, "rate", "Write the % sign after the number, such as 5%."],
    [{ rate: "5..5" }, "rate", "“5..5” has more than one decimal mark: write 4.5 or 1,000."],
    [{ rate: "-1" }, "rate", "The interest rate cannot be negative: enter 0 or more."],
    [{ loan: "1,00" }, "loan", "In “1,00” the comma groups thousands: for a decimal, write 1.00."],
    [{ loan: "1000 500" }, "loan", "Enter one number only."],
    [{ payment: "5e" }, "payment", "Add digits after the e, as in 1e3, or leave out the e."],
    [{ payment: "1e400" }, "payment", "Too large: the largest that works is about 1.8 × 10^308."],
    [{ payment: "-" }, "payment", "Add digits: “-” alone is not a number."],
    [
      { payment: "1.000,5" },
      "payment",
      "In “1.000,5” group only the digits before the decimal mark: write 4.5 or 1,000.",
    ],
    [{ within: "0" }, "within", "Enter 1 to 100 years: the count stops at 100."],
    [{ within: "2.5" }, "within", "Enter whole years, such as 10."],
    [{ per_year: "2" }, "per_year", "Choose 1 or 12 payments a year."],
    [{ interest_from: "x" }, "interest_from", "Choose when interest starts: loan, graduation or repayment."],
    [{ grace: "11" }, "grace", "Enter 0 to 10 years of grace."],
    [{ per_year: "12", grace: "130" }, "grace", "Enter 0 to 120 months of grace."],
    [{ from: "0" }, "from", "Enter 1 to 10 years of study."],
    [{ from: "1.5" }, "from", "Enter whole years of study, such as 3."],
  ]) {
    await t.test(JSON.stringify(fields), async () => {
      await page.open(`?${new URLSearchParams({ rate: "5", loan: "1000", payment: "500", ...fields })}`);
      const found = await lines();
      const wanted = linesWanted({ [key]: { text: message, wrong: true } });
      // The hints that follow the plan.
      if (fields.per_year === "12") {
        wanted[allIds.indexOf("payment")].text = "repaid each month";
      }
      check(
        sameLines(found, wanted),
        `the ${key}'s line says: ${message}, and only it is marked`,
        JSON.stringify(found),
      );
      check(
        (await text("#table")) === "" && (await json(shownRows)).every((r) => r.cells["graduation-debt"].data === null),
        "no table",
      );
      check(
        found[allIds.indexOf(key)].seen,
        `the ${key}'s message is in sight, not under a closed disclosure`,
        `#plan open: ${await evaluate("document.getElementById('plan').open")}`,
      );
    });
  }
});

test("tables: the console's table byte for byte, the results table the plan reference's", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  for (const [name, fields] of Object.entries(tableScenarios)) {
    await t.test(name, async () => {
      await page.open(planQuery(fields));
      const table = await text("#table");
      check(table === tables[name], "the console's table", `page:\n${table}\nconsole:\n${tables[name]}`);
      check(
        (await lines()).every((l) => !l.wrong),
        "no message",
      );
      check((await text("#console-note")) === "", "the plan is the console's: no note under its table");
      // The console and the reference agree where the plan is the console's.
      const console = consoleRows(tables[name]);
      const expected = references[name];
      check(
        expected.every(
          (row, i) =>
            console[i][0] === row.graduation_debt &&
            (row.outcome !== "repaid" || console[i][1] === String(row.periods)),
        ),
        "the console's debts at graduation and years are the reference's",
      );
      const differs = rowFaults(await json(shownRows), expected);
      check(differs.length === 0, "every row's cells are the reference's, shown grouped", differs.join("\n    "));
    });
  }
});

test("words under the table, only where they apply, negative amounts too", part, async () => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  const notes = async (fields) => {
    await page.open(planQuery(fields));
    return json("[...document.querySelectorAll('#notes p')].map((p) => p.textContent)");
  };
  check((await notes(tableScenarios.all_repaid)).length === 0, "no words under a table whose rows are all repaid");
  const typical = await notes(tableScenarios.typical);
  check(
    JSON.stringify(typical) ===
      JSON.stringify([
        "With 8 to 10 years of study the debt is not repaid within 100 years: the count stops there, and the " +
          "totals are those of 100 years, not what the debt would cost.",
        "The payment, 500.00, is no more than the interest of the first repayment year, 501.33 with 8 years of " +
          "study (more with 9 and 10): those debts never fall.",
      ]),
    "the capped rows are named, and why",
    JSON.stringify(typical),
  );
  const slow = await notes(tableScenarios.slowly_falling);
  const left = grouped(references.slowly_falling.find((row) => row.study_years === 8).still_owed);
  check(
    slow.includes(`With 8 years of study the debt falls, but ${left} is still owed after 100 years of repayment.`),
    "a debt that falls too slowly says what is left, the reference's",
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
  check(
    (await notes(tableScenarios.negative_loan)).some((n) => n.startsWith("A negative loan is money received")),
    "a negative loan is money received",
  );
  check(
    (await notes(tableScenarios.payment_beyond_the_doubles)).some((n) => n.startsWith("A negative payment")),
    "a negative payment makes the debt grow",
  );
  check(!typical.some((n) => n.includes("negative")), "nothing about negative amounts where there are none");
});

test("schedules: each study length's years, totals and answer are the plan reference's", part, async (t) => {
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
      await page.open(planQuery(tableScenarios[name], {}, `&years=${years}`));
      const referenceRow = references[name].find((row) => row.study_years === years);
      const schedule = scheduleFaults(await json(scheduleShown), referenceRow);
      check(
        schedule.length === 0,
        "#schedule is the reference's year by year, and the totals by their definitions",
        schedule.join("\n    "),
      );
      const answer = await json(shownAnswer);
      const differing = answerFaults(answer, referenceRow);
      check(
        answer.heading === `With ${years} years of study` && answer.years === String(years) && differing.length === 0,
        "the answer is the reference's row for the length chosen",
        `${answer.heading}; ${differing.join("; ")}`,
      );
    });
  }
  await t.test("picking a length of study", async () => {
    await page.open(planQuery(tableScenarios.typical));
    await pickYears(7);
    await sleep(100);
    check(
      (await evaluate("location.search")).endsWith("&years=7") &&
        (await scheduleRows()).length === 47 &&
        (await text("#answer-heading")) === "With 7 years of study" &&
        (await json(shownAnswer)).figures["graduation-debt"].data ===
          references.typical.find((r) => r.study_years === 7).graduation_debt,
      "picking 7 years of study shows its answer and its 47 years, and puts it in the link",
    );
    check(
      (await text(".definitions"))
        .replace(/\s+/g, " ")
        .includes("So total borrowed plus interest less total paid is what is still owed, exactly."),
      "the page defines its totals",
    );
  });
});

// Plans other than the console's, through the page's address, against the
// plan reference: every row, the schedule, totals and answer of a length of
// study, and for monthly plans the schedule month by month when opened.
const plans = [
  {
    name: "monthly, 6 months' grace, interest from graduation",
    plan: { per_year: "12", interest_from: "graduation", grace: "6" },
    fields: ["5", "1000", "100"],
    years: 6,
    line: "monthly, interest from graduation, 6 months’ grace",
  },
  {
    name: "yearly, 2 years' grace, interest from the first payment",
    plan: { per_year: "1", interest_from: "repayment", grace: "2" },
    fields: ["5", "1000", "500"],
    years: 8,
    line: "yearly, interest from the first payment, 2 years’ grace",
  },
  {
    name: "yearly from the first loan, study from 1 year",
    plan: { from: "1" },
    fields: ["5", "1000", "500"],
    years: 1,
    line: "yearly, interest from the first loan, no grace, study from 1 year",
  },
  {
    name: "monthly from the first loan, 1 month's grace, study from 2 years, the payment below the longest rows' interest",
    plan: { per_year: "12", grace: "1", from: "2" },
    fields: ["5", "1000", "40"],
    years: 3,
    line: "monthly, interest from the first loan, 1 month’s grace, study from 2 years",
  },
];

test("plans: rows, schedule, totals, answer and months against the plan reference", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  for (const { name, plan, fields, years, line } of plans) {
    await t.test(name, async () => {
      const expected = reference.plan(fields, plan, `--periods=${years}`);
      await page.open(planQuery(fields, plan, `&years=${years}`));
      check((await text("#plan-line")) === line, `the plan's line says: ${line}`, await text("#plan-line"));
      const chosen = planOf(plan);
      const consolePlan = chosen.per_year === "1" && chosen.interest_from === "loan" && chosen.grace === "0";
      check(
        ((await text("#console-note")) === "") === consolePlan,
        "the console's table says when the plan is not the console's",
        await text("#console-note"),
      );
      const differs = rowFaults(await json(shownRows), expected, plan);
      check(differs.length === 0, "every row's cells are the reference's", differs.join("\n    "));
      const row = expected.find((r) => r.study_years === years);
      const schedule = scheduleFaults(await json(scheduleShown), row);
      check(
        schedule.length === 0,
        `the schedule of ${years} years of study is the reference's year by year, and its totals`,
        schedule.join("\n    "),
      );
      const differing = answerFaults(await json(shownAnswer), row, plan);
      check(differing.length === 0, "the answer is the reference's row", differing.join("\n    "));
      check(
        (await shown("periods")) === monthly(plan),
        "the schedule month by month is offered for a monthly plan only",
      );
      if (!monthly(plan)) return;
      await page.tap("#periods > summary");
      // The disclosure's toggle event, which fills the table, comes in a task
      // of its own after the press.
      for (let i = 0; i < 40 && !(await evaluate("document.querySelector('#periods-table tbody tr') !== null")); ++i) {
        await sleep(50);
      }
      const periods = await json(tableShown("periods-table"));
      const periodsWanted = withoutEmptyColumns(scheduleWanted(row.period_rows));
      const first = firstDifference(periods, periodsWanted);
      check(
        first === -1 && (await text("#periods-heading-row th")) === "Month",
        "opened, the schedule month by month is the reference's, period by period",
        `row ${first}: page ${JSON.stringify(periods[first])} reference ${JSON.stringify(periodsWanted[first])}`,
      );
      // Below the months, their exact totals, and a line on the cents.
      const sums = row.period_totals;
      const totalsRow = await json(`[...document.querySelectorAll("#periods-totals > *")].map((c) => c.textContent)`);
      check(
        JSON.stringify(totalsRow) === JSON.stringify(["Total", "", grouped(sums.payment), grouped(sums.interest)]) &&
          (await text("#periods-note")).replace(/\s+/g, " ").trim() ===
            "Each month is rounded to the cent, so a column’s months may add up to a few cents more or less than " +
              "its total, which is exact.",
        "the months end with their exact totals, every payment and all their interest, the reference's",
        `${JSON.stringify(totalsRow)} where ${JSON.stringify(sums)}`,
      );
      // The file named by the inputs, as the link writes them.
      const csv = await download(
        page,
        "#download-periods",
        csvFileName("months", fields, plan, String(years), "years"),
      );
      // The rate as typed, the loan and payment as amounts (the first
      // payment, a whole one, in these plans).
      const inputs = [fields[0], row.years[0].loan, row.period_rows.find((p) => p.payment !== "").payment];
      const planColumns = [...inputs, ...planValues(plan), years];
      const grace = Number(chosen.grace);
      const wantedCsv =
        [
          "Interest rate (%),Loan amount,Payment amount,Payments a year,Interest from,Grace periods,Study lengths from," +
            "Study years,Part,Year or month,Balance,Loan,Payment,Interest",
          ...row.years
            .slice(0, years)
            .map((y) => [...planColumns, "study year", y.year, y.balance, y.loan, y.payment, y.interest].join(",")),
          ...row.period_rows.map((p) =>
            [
              ...planColumns,
              p.period <= grace ? "grace" : "repayment",
              p.period,
              p.balance,
              "",
              p.payment,
              p.interest,
            ].join(","),
          ),
          [...planColumns, "exact total", "", "", row.total_borrowed, row.total_paid, row.total_interest].join(","),
        ].join("\r\n") + "\r\n";
      check(
        csv === wantedCsv && (await text("#action-status")) === "Downloaded the schedule month by month as CSV.",
        "Months CSV gives the study years, every month after graduation and their exact totals, the reference's, " +
          "with the inputs and the plan's options",
        csv.slice(0, 300),
      );
    });
  }
});

test("the chart of every table on both scales: finite, legible, every end marked", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  const charts = [
    ...Object.entries(tableScenarios).map(([name, fields]) => [name, planQuery(fields), 7]),
    ...plans.map(({ name, plan, fields }) => [name, planQuery(fields, plan), 11 - Number(plan.from ?? "4")]),
  ];
  for (const [name, search, rows] of charts) {
    await t.test(name, async () => {
      await page.open(search);
      for (const scale of ["linear", "log"]) {
        await pickScale(page, scale);
        const drawn = JSON.parse(await evaluate(chartDrawn));
        const legend = await evaluate("document.querySelectorAll('#legend li').length");
        check(
          drawn.bad.length === 0 && drawn.overlaps.length === 0 && drawn.marks >= 1 && legend === rows,
          `${scale}: every coordinate finite, no label over another, the ends marked, a legend line for each of ${rows} rows`,
          `${legend} in the legend; ${JSON.stringify(drawn)}`,
        );
      }
      await pickScale(page, "linear");
    });
  }
});

test("the chart of a typical result: its range, axis, marks, pointer and keys", part, async () => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  await page.open(planQuery(tableScenarios.typical));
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
  const [four, five] = references.typical;
  check(
    (await text("#chart-tip")) ===
      `4 years of study, year 4\nBalance 4,525.63\nLoan 1,000.00\nInterest ${grouped(four.years[3].interest)}\n` +
        defaultPlanWords,
    "the pointer on a point shows its year, balance, loan, interest and the plan",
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
      `5 years of study, year 3: balance 3,310.12, loan 1,000.00, interest ${grouped(five.years[2].interest)}; ` +
        defaultPlanWords,
    "the arrow keys read the points aloud",
    await text("#chart-point"),
  );
  await press("End");
  const last = five.years.at(-1);
  check(
    (await text("#chart-point")) ===
      `5 years of study, year ${last.year}: balance ${grouped(last.balance)}, payment ` +
        `${grouped(last.payment)}, interest ${grouped(last.interest)}; ${defaultPlanWords}`,
    "End goes to the row's last year, its payment only what was owed",
    await text("#chart-point"),
  );
  await pickScale(page, "log");
  const logLabels = JSON.parse(await evaluate(chartDrawn)).texts;
  check(
    logLabels.includes("≤ 0") && logLabels.includes("1,000") && logLabels.includes("100,000"),
    "the logarithmic scale shows every row by decades",
    JSON.stringify(logLabels),
  );
  await pickScale(page, "linear");
});

test("copy and download", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  await page.allowClipboard();
  await page.open(planQuery(tableScenarios.typical, {}, "&years=5"));
  const clipboard = () => evaluate("navigator.clipboard.readText()");
  await t.test("Copy results: the inputs, the headings and each row's figures as shown, apart by tabs", async () => {
    await page.tap("#copy-results");
    await sleep(200);
    const [first, ...copied] = (await clipboard()).split("\n");
    const table = await json(resultsShownAsCells);
    // The figures shown are the reference's, and the copy is what is shown.
    const cells = references.typical.map((row) => expectedCells(row));
    const fromReference = table.slice(1).map(([years, debt, time, paid, interest, still]) => {
      const wanted = cells[Number(years) - 4];
      return [debt, time, paid, interest, still].join() ===
        ["graduation-debt", "payment-years", "total-paid", "total-interest", "still-owed"]
          .map((field) => wanted[field].text)
          .join()
        ? ""
        : years;
    });
    check(
      first ===
        "5 % a year, a loan of 1,000.00 and a payment of 500.00, yearly, interest from the first loan, " +
          "no grace; repaid within 10 years" &&
        JSON.stringify(copied.map((line) => line.split("\t"))) === JSON.stringify(table) &&
        table.length === 8 &&
        fromReference.join("") === "",
      "a line of the inputs and the plan, then the table's headings and rows as shown, the reference's figures",
      `${first}\n    ${copied.join("\n    ")}\n    shown ${JSON.stringify(table)}`,
    );
    check(
      (await text("#action-status")) === "Copied the results table, as shown, its cells apart by tabs.",
      "Copy results says so",
      await text("#action-status"),
    );
  });
  await t.test("the console's table, copied from its disclosure, says which plan it is for", async () => {
    await page.tap("#console-table > summary");
    await page.tap("#copy-console-table");
    await sleep(200);
    check(
      (await clipboard()) === tables.typical &&
        (await text("#console-status")) ===
          "Copied the console’s table for 5 % a year, a loan of 1,000.00 and a payment of 500.00 a year: yearly, " +
            "interest from the first loan, no grace, 4 to 10 years of study, the plan of the results above.",
      "the button under the console's table copies it, byte for byte, and says for which inputs and plan",
      await text("#console-status"),
    );
    await page.tap("#console-table > summary");
  });
  await page.tap("#copy-link");
  await sleep(200);
  check(
    (await clipboard()) === `${page.pageUrl}?rate=5&loan=1000&payment=500&years=5`,
    "Copy link copies the address of this result",
  );
  await page.tap("#download");
  const csv = await downloaded(page, csvFileName("schedules", tableScenarios.typical));
  const plan = planValues({});
  const inputs = ["5", "1000.00", "500.00"];
  const expected =
    [
      "Interest rate (%),Loan amount,Payment amount,Payments a year,Interest from,Grace periods,Study lengths from," +
        "Study years,Year,Balance,Loan,Payment,Interest",
      ...references.typical.flatMap((row) =>
        row.years.map((y) =>
          [...inputs, ...plan, row.study_years, y.year, y.balance, y.loan, y.payment, y.interest].join(","),
        ),
      ),
    ].join("\r\n") + "\r\n";
  check(
    csv === expected,
    "Schedules CSV gives every study length's schedule with the inputs and the plan's options, RFC 4180, " +
      "the reference's, in a file named by the inputs",
    csv.slice(0, 300),
  );
  await page.tap("#download-results");
  const results = (await downloaded(page, csvFileName("results", tableScenarios.typical))).split("\r\n");
  const needed = (await json(shownRows)).map((row) => row.cells["payment-needed"].data);
  const rowsWanted = references.typical.map((row, i) =>
    [...inputs, ...plan, ...resultsCsvFigures(row), "10", needed[i]].join(","),
  );
  const differing = rowsWanted.filter((wanted, i) => !results[i + 1]?.startsWith(`${wanted},`));
  check(
    results[0] === resultsCsvHeader && results.length === 9 && results[8] === "" && differing.length === 0,
    "Results CSV gives the inputs, the plan's options and each row's figures, the reference's, and its payment needed",
    `${results.slice(0, 3).join("\n    ")}\n    wanted ${differing.join("\n    ")}`,
  );
  // Infinities in words, where a spreadsheet would take +INF for a formula.
  await page.open(planQuery(tableScenarios.infinite_debts));
  await page.tap("#download-results");
  const infinite = (await downloaded(page, csvFileName("results", tableScenarios.infinite_debts))).split("\r\n")[1];
  const row = references.infinite_debts[0];
  check(
    infinite?.startsWith(
      ["5", row.years[0].loan, "100.00", ...plan, ...resultsCsvFigures(row).map(csvWords)].join(","),
    ) &&
      infinite.includes(",infinite,") &&
      !/(^|,)[-+=@][^,]*[^\d.,]/.test(infinite),
    'an infinite debt is written "infinite", and no cell begins as a formula',
    infinite,
  );
});

// Where the answer block ends on the first screen, and the cells laid out
// beyond the viewport's sides, with the page's own width.
const firstScreen = `(() => {
  const answer = document.getElementById("answer").getBoundingClientRect();
  const width = document.documentElement.clientWidth;
  const outside = [...document.querySelectorAll("[data-field]")].filter((c) => c.getClientRects().length > 0)
    .filter((c) => { const r = c.getBoundingClientRect(); return r.left < -0.5 || r.right > width + 0.5; })
    .map((c) => (c.closest("tr")?.dataset.years ?? "answer") + " " + c.dataset.field);
  return {answerTop: answer.top + scrollY, answerBottom: answer.bottom + scrollY, screen: innerHeight, outside,
    pageWidth: document.documentElement.scrollWidth, width};
})()`;
// The console's table's disclosure opened; its line saying that the table
// scrolls is set on the disclosure's toggle event, a task after.
async function openConsoleTable() {
  await evaluate("document.getElementById('console-table').open = true");
  for (let i = 0; i < 40 && (await text("#scroll-cue")) === ""; ++i) await sleep(50);
}
const monthlyAddress = planQuery(tableScenarios.typical, plans[0].plan);

// With a phone's overlaid scrollbars, and with a desktop's real scrollbars
// in a window as narrow (a phone's viewport in Chromium overlays them),
// which take room from the page; light and dark.
test("a phone's width: the answer first, 44 px targets, legible text, nothing beside the screen", part, async (t) => {
  for (const scheme of ["light", "dark"]) {
    for (const bars of [false, true]) {
      await t.test(`${scheme}, scrollbars ${bars ? "shown" : "hidden"}`, async () => {
        await page.setUp({ width: 360, height: 740, mobile: !bars, scheme });
        await page.scrollbars(bars);
        try {
          for (const [what, search] of [
            ["the first visit's example", ""],
            ["a typical address", planQuery(tableScenarios.typical)],
            ["a monthly plan's address", monthlyAddress],
          ]) {
            await page.open(search);
            const screen = await json(firstScreen);
            check(
              screen.answerBottom <= screen.screen && screen.answerTop >= 0,
              `${what}: the answer block lies within the first ${screen.screen} px`,
              JSON.stringify(screen),
            );
            check(
              screen.outside.length === 0 && screen.pageWidth <= screen.width && screen.width <= 360,
              `${what}: the page fits a phone's width, no figure beside the screen`,
              JSON.stringify(screen),
            );
            check(!(await scrolls("results")), `${what}: the results' cards do not scroll sideways`);
          }
          // Laid out as cards, the results stay a table to a screen reader.
          const roles = await json(`(() => {
            const table = document.getElementById("projection");
            const rows = [...table.querySelectorAll("tbody tr:not([hidden])")];
            return {table: table.getAttribute("role"), display: getComputedStyle(table.tBodies[0].rows[4]).display,
              rows: rows.every((tr) => tr.getAttribute("role") === "row"),
              headers: rows.every((tr) => tr.cells[0].getAttribute("role") === "rowheader"),
              cells: rows.every((tr) => [...tr.cells].slice(1).every((td) => td.getAttribute("role") === "cell")),
              columns: [...table.tHead.rows[0].cells].every((th) => th.getAttribute("role") === "columnheader")};
          })()`);
          check(
            roles.table === "table" &&
              roles.display !== "table-row" &&
              roles.rows &&
              roles.headers &&
              roles.cells &&
              roles.columns,
            "each row is a card, and the table's roles are set so that it stays a table to a screen reader",
            JSON.stringify(roles),
          );
          // Every control in sight once the plan, the console's table, the
          // schedule month by month and a comparison are open: the monthly
          // plan's, compared with the typical result.
          await page.open(`${monthlyAddress}&pin_rate=5&pin_loan=1000&pin_payment=600`);
          await evaluate(
            `for (const id of ["plan", "console-table", "periods"]) document.getElementById(id).open = true`,
          );
          await sleep(100);
          const small = await json(smallControls);
          check(small.length === 0, "every control is at least 44 by 44 px", small.join("; "));
          const smallFigures = await json(smallText);
          check(
            smallFigures.length === 0,
            "the answer's and the table's figures are 16 px or more, the text around them 14 px or more",
            smallFigures.join("; "),
          );
          await evaluate("document.getElementById('schedule').scrollIntoView()");
          await sleep(200);
          const smallWords = await json(smallText);
          check(
            smallWords.length === 0,
            "the schedule and the secondary text (hints, changes, details, notes, legend, captions) are 14 px or more",
            smallWords.join("; "),
          );
          const changes = await evaluate("document.querySelectorAll('#projection .change:not([hidden])').length");
          check(changes > 0, "the comparison's changes were shown, and measured", String(changes));

          await page.open(planQuery(tableScenarios.typical));
          const smallest = await evaluate(`Math.min(...[...document.querySelectorAll("#chart text")].map((t) =>
            parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a))`);
          check(smallest >= 11, `the chart's text is at least 11 px on screen at 360 px (${smallest.toFixed(1)} px)`);
          // The schedule is measured once it is on screen.
          const scheduleScrolls = async () => {
            await evaluate("document.getElementById('schedule').scrollIntoView()");
            await sleep(200);
            return scrolls("schedule-frame");
          };
          const typicalScrolls = await scheduleScrolls();
          const typicalCue = await text("#schedule-scroll-cue");
          // The console's table keeps its text at 14 px, so at 360 px even
          // typical amounts scroll sideways, and the page says so.
          await openConsoleTable();
          check(
            (await scrolls("table-frame")) && (await text("#scroll-cue")) !== "" && (await shown("scroll-cue")),
            "the console's table scrolls at 360 px, and the page says so",
          );
          await page.open(planQuery(tableScenarios.long_amounts));
          const longScreen = await json(firstScreen);
          check(
            longScreen.outside.length === 0 && longScreen.pageWidth <= longScreen.width && !(await scrolls("results")),
            "the longest amounts' cards fit the width too",
            JSON.stringify(longScreen),
          );
          await openConsoleTable();
          check(
            (await scrolls("table-frame")) &&
              (await text("#scroll-cue")) === "Some amounts are long: scroll the table sideways." &&
              (await shown("scroll-cue")),
            "the console's table of long amounts scrolls, and the page says so",
          );
          check(
            (await scheduleScrolls()) &&
              (await text("#schedule-scroll-cue")) === "Some amounts are long: scroll the schedule sideways." &&
              (await shown("schedule-scroll-cue")),
            "a schedule of long amounts scrolls, and the page says so once it is on screen",
          );
          check(!typicalScrolls && typicalCue === "", "the schedule of typical amounts fits at 360 px", typicalCue);
        } finally {
          await page.scrollbars(false);
        }
      });
    }
  }
});

// Every shift the Layout Instability API reports from now on, with the
// elements that moved; shifts just after input count too, since typing is
// what must move nothing.
// The step typed (window.step) is kept with each.
const shiftWatch = `window.shifts = []; window.step = ""; new PerformanceObserver((list) => {
  for (const e of list.getEntries()) window.shifts.push({value: e.value, step: window.step,
    moved: e.sources.map((s) => s.node?.id || s.node?.className || s.node?.nodeName || "?")});
}).observe({type: "layout-shift", buffered: false});`;

// Every kind of message and reading in every field fits the room kept for it,
// and nothing moves, at a phone's width and a desktop's.
test("every message fits the room kept for it, and typing moves nothing, the plan's fields too", part, async (t) => {
  for (const [width, height, mobile] of [
    [360, 740, true],
    [1280, 900, false],
  ]) {
    await t.test(`${width} px`, async (w) => {
      await page.setUp({ width, height, mobile, scheme: "light" });
      await page.open(planQuery(tableScenarios.typical));
      await evaluate("document.getElementById('plan').open = true");
      await sleep(300);
      const before = await rectangles();
      await evaluate(shiftWatch);
      const crowded = [];
      for (const [field, plain] of [
        ["rate", "5"],
        ["loan", "1000"],
        ["payment", "500"],
        ["within", "10"],
        ["grace", "0"],
        ["from", "4"],
      ]) {
        for (const typed of [
          "5%",
          "$1,000.50",
          "US$1,000",
          "1,00",
          "x",
          "1e400",
          "1000 500",
          "1e",
          "-",
          "5..5",
          "1.000,5",
          "0",
          "2.5",
          " ",
        ]) {
          await focusField(field);
          await evaluate(`window.step = ${JSON.stringify(`${field} ${JSON.stringify(typed)}`)}`);
          await clearField();
          await typeKeys(typed);
          // Asked for with the field empty, which judges it at once.
          if (typed === " ") await press("Enter");
          await tab();
          const room = await evaluate(`(() => { const m = document.getElementById('${field}-message');
            return m.scrollHeight <= m.clientHeight + 1 ? "" : "${field} ${typed}: " + m.textContent; })()`);
          if (room) crowded.push(room);
        }
        await focusField(field);
        await evaluate(`window.step = ${JSON.stringify(`${field} back to ${plain}`)}`);
        await clearField();
        await typeKeys(plain);
        await tab();
      }
      await evaluate("window.scrollTo(0, 0)");
      const settled = await rectangles();
      const shifts = await json("window.shifts");
      // Each judged on its own, so that each fault shows.
      await w.test("every message and reading in its room", () =>
        check(crowded.length === 0, "every message and reading shows within its room", crowded.join("; ")),
      );
      await w.test("nothing moved once typing is over", () =>
        check(
          JSON.stringify(settled) === JSON.stringify(before),
          "nothing moves when messages come and go",
          `${JSON.stringify(before)}\n    ${JSON.stringify(settled)}`,
        ),
      );
      await w.test("no layout shift while typing", () =>
        check(
          shifts.length === 0,
          `no layout shift at ${width} px`,
          shifts.map((s) => `${s.step}: ${s.value.toFixed(4)} ${s.moved.join(", ")}`).join("; "),
        ),
      );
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
  test(`the ${colours} scheme: its colours, the lines' contrast and axe-core in nine states`, part, async (t) => {
    await page.setUp({ width: 800, height: 1000, scheme: colours });
    // Ten rows, each line's colour against the paper.
    await page.open(planQuery(tableScenarios.typical, {}, "&from=1"));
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
      seen.lines.length === 10 && seen.lines.every((r) => r >= 3),
      `every one of ten lines reaches 3:1 in the ${colours} scheme`,
      JSON.stringify(seen.lines),
    );
    const compared = "&pin_rate=5&pin_loan=1000&pin_payment=600&pin_within=10";
    for (const [state, search, then] of [
      ["the first visit's example", "", null],
      ["empty fields", "?rate=&loan=&payment=", null],
      ["a result", planQuery(tableScenarios.typical), null],
      ["an error", planQuery(["5", "1,00", "500"]), null],
      [
        "the schedule",
        planQuery(tableScenarios.typical, {}, "&years=8"),
        "document.getElementById('schedule').scrollIntoView()",
      ],
      [
        "the plan open, the console's table too",
        planQuery(tableScenarios.typical),
        "document.getElementById('plan').open = true; document.getElementById('console-table').open = true",
      ],
      ["a monthly plan, month by month", monthlyAddress, "document.getElementById('periods').open = true"],
      ["a comparison", planQuery(["6", "1000", "500"], {}, compared), null],
      ["Use", planQuery(tableScenarios.typical), "document.querySelector('#answer button.use').click()"],
    ]) {
      await t.test(`axe-core on ${state}`, async () => {
        await page.open(search);
        if (then) await evaluate(then);
        await sleep(100);
        const found = await axeViolations(page, axeSource);
        check(
          found.violations.length === 0 && found.passes > 10,
          `no violations of WCAG 2.1 A and AA, ${colours} (${found.passes} rules pass)`,
          found.violations.join("\n    "),
        );
      });
    }
  });
}

// Printed as a student prints a typical result: the controls left out, the
// header, fields, answer and results table on the first page, every amount
// of the table whole there, and the whole page on at most three pages of A4
// and of US Letter (pages counted by poppler's pdfinfo, text read by its
// pdftotext).
test("print: the header, inputs, answer and results on the first page of A4 and US Letter", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  await page.open(planQuery(tableScenarios.typical));
  await page.print();
  let printed;
  let amounts;
  const pdfs = [];
  try {
    await sleep(100);
    printed = await json(`(() => {
      const shown = (s) => [...document.querySelectorAll(s)].some((e) => e.getClientRects().length > 0);
      return {controls: ["button", "select", "input[type=radio]", "summary"].filter(shown),
        inputs: shown("#print-header") && !shown("#rate"),
        answer: shown("#answer-figures dd[data-value]"), results: shown("#projection td[data-value]"),
        chart: shown("#chart"), legend: shown("#legend li"), schedule: shown("#schedule tbody tr"),
        keptTogether: [document.getElementById("answer"), document.querySelector("#projection tbody tr")]
          .map((e) => getComputedStyle(e).breakInside).join()};
    })()`);
    amounts = await json(tableAmounts);
    for (const [paper, width, height] of [
      ["A4", 8.27, 11.69],
      ["US Letter", 8.5, 11],
    ]) {
      pdfs.push([paper, await page.pdf({ width, height })]);
    }
  } finally {
    await page.screen();
  }
  check(
    printed.controls.length === 0 &&
      printed.inputs &&
      printed.answer &&
      printed.results &&
      printed.chart &&
      printed.legend &&
      printed.schedule &&
      printed.keptTogether === "avoid,avoid",
    "print shows the inputs in its header (not the fields), the answer, results, chart, legend and schedule without the controls",
    JSON.stringify(printed),
  );
  check(!(await shown("print-header")), "the printed header shows on paper only");
  const date = new Date().toLocaleDateString("en-US", { dateStyle: "long" });
  const header = `5 % a year, a loan of 1,000.00 and a payment of 500.00, ${defaultPlanWords}; repaid within 10 years. Printed ${date}.`;
  for (const [paper, pdf] of pdfs) await checkPrintout(t, paper, pdf, amounts, header);
});

// The page shows its fields and its answer at once, styled (the style
// sheet it puts in is there), and makes the results table after that first
// paint; the chart and the schedule, below a phone's first screen, are left
// as they were while a key is typed, and drawn as they come near the
// screen, for print, and once typing pauses; the page says it shows all of
// its result (its data-ready) only while nothing waits to be drawn.
test("the answer first, and the chart and the schedule drawn where they can be seen", part, async () => {
  await page.setUp({ width: 360, height: 740, mobile: true, scheme: "light" });
  const removeScript = await page.onNewDocument(
    `new MutationObserver((records, observer) => {
      if (!document.documentElement?.classList.contains("shown")) return;
      observer.disconnect();
      window.whenShown = {answer: Boolean(document.querySelector("#answer-figures dd[data-value]")),
        styled: document.styleSheets.length === 2 && getComputedStyle(document.body).margin === "0px",
        results: document.querySelectorAll("#projection tbody tr").length};
    }).observe(document, {attributes: true, attributeFilter: ["class"], subtree: true});`,
  );
  try {
    await page.open(planQuery(["5", "1000", "500"]));
  } finally {
    await removeScript();
  }
  const whenShown = await json("window.whenShown");
  // Where the browser has no Uint8Array.fromBase64, the module and the
  // style sheet are decoded character by character, to the same page.
  const answerOf = `[...document.querySelectorAll("#answer-figures dd")].map((dd) => dd.dataset.value ?? "")`;
  const decoded = await json(answerOf);
  const removeDecoder = await page.onNewDocument("delete Uint8Array.fromBase64");
  try {
    await page.open(planQuery(["5", "1000", "500"]));
  } finally {
    await removeDecoder();
  }
  check(
    JSON.stringify(await json(answerOf)) === JSON.stringify(decoded) &&
      (await evaluate("typeof Uint8Array.fromBase64 + ' ' + document.styleSheets.length")) === "undefined 2",
    "without Uint8Array.fromBase64 the page decodes its module and style sheet itself, to the same answer",
    JSON.stringify(decoded),
  );
  await page.open(planQuery(["5", "1000", "500"]));
  check(
    whenShown.answer && whenShown.styled && whenShown.results === 0,
    "the page shows at once with its answer and its style sheet, the results table made after",
    JSON.stringify(whenShown),
  );
  const drawn = () =>
    json(`({schedule: document.getElementById("schedule").tBodies[0].textContent,
      chart: document.getElementById("chart").innerHTML, ready: document.body.dataset.ready})`);
  // Drawn within 300 ms, well before typing's pause of 600 ms would draw
  // them anyway.
  const soonDrawn = async () => {
    const start = performance.now();
    while (performance.now() - start < 300 && (await evaluate("document.body.dataset.ready")) !== "true")
      await sleep(10);
    return drawn();
  };
  const at500 = await drawn();
  // A key typed at the top of the page (once a frame has seen it there):
  // the payment is 5001.
  const type = async (key) => {
    await evaluate("scrollTo(0, 0)");
    await focusField("payment");
    await evaluate("new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))");
    await press("End");
    await press(key);
  };
  await type("1");
  const typed = await drawn();
  check(
    typed.schedule === at500.schedule && typed.chart === at500.chart && typed.ready === "false",
    "a key typed leaves the chart and the schedule off the screen as they were, and the page not ready",
    JSON.stringify({ ...typed, schedule: typed.schedule.slice(0, 40), chart: typed.chart.length }),
  );
  await evaluate(`document.getElementById("schedule-section").scrollIntoView({block: "start"})`);
  const near = await soonDrawn();
  check(
    near.ready === "true" && near.schedule !== at500.schedule && near.chart !== at500.chart,
    "brought into view, the schedule and the chart above it are drawn for the payment typed",
    JSON.stringify({ ready: near.ready }),
  );
  await type("Backspace");
  check((await drawn()).schedule === near.schedule, "off the screen again, a key leaves the schedule as it was");
  await page.print();
  try {
    const printed = await soonDrawn();
    check(printed.schedule === at500.schedule, "printed, the schedule is drawn for the payment typed, 500");
  } finally {
    await page.screen();
  }
  await type("1");
  await sleep(800);
  const paused = await drawn();
  check(
    paused.ready === "true" && paused.schedule === near.schedule,
    "once typing pauses, the schedule is drawn off the screen too",
    JSON.stringify({ ready: paused.ready }),
  );
});

test("budgets: one small file, nothing from a network, the first table and every edit in time", part, async (t) => {
  await page.setUp({ width: 800, height: 1000, scheme: "light" });
  const size = statSync(options.page).size;
  check(size < 120000, `the page is one file under 120,000 bytes`, `${size} bytes`);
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

  // The first table, over 9 loads: when the results table's figures and the
  // answer's are in the document (seen by an observer of the document, set
  // up before the page's script runs; the console's table, under its
  // disclosure, is shown beside), and when the line above the table is
  // first painted (the Element Timing API's render time), each from the
  // start of loading.
  const removeScript = await page.onNewDocument(
    `window.tableInDocument = new Promise((resolve) => {
      let consoleTable = 0;
      const observer = new MutationObserver(() => {
        if (!consoleTable && document.getElementById("table")?.textContent) consoleTable = performance.now();
        if (document.querySelector("#projection td[data-value]") && document.querySelector("#answer-figures dd[data-value]")) {
          observer.disconnect();
          resolve([performance.now(), consoleTable || performance.now()]);
        }
      });
      observer.observe(document, {childList: true, subtree: true, characterData: true, attributes: true});
    });`,
  );
  const painted = [];
  const inDocument = [];
  const consoleInDocument = [];
  const quietBefore = await coresQuiet();
  try {
    for (let i = 0; i < 9; ++i) {
      await page.open(planQuery(["5", "1000", String(500 + i)]));
      const [[inserted, consoleInserted], render] = JSON.parse(
        await evaluate(`Promise.all([window.tableInDocument, new Promise((resolve) => new PerformanceObserver((list) =>
          resolve(list.getEntries()[0].renderTime)).observe({type: "element", buffered: true}))]).then(JSON.stringify)`),
      );
      inDocument.push(inserted);
      consoleInDocument.push(consoleInserted);
      painted.push(render);
    }
  } finally {
    await removeScript();
  }
  const sorted = (times) => [...times].sort((a, b) => a - b);
  const documentMedian = sorted(inDocument)[4];
  const paintedMedian = sorted(painted)[4];
  const quietAfter = await coresQuiet();
  t.diagnostic(
    `first table in the document after the start of loading, 9 loads: ` +
      `${sorted(inDocument)
        .map((v) => v.toFixed(1))
        .join(" ")} ms (median ${documentMedian.toFixed(1)}); ` +
      `the console's table: median ${sorted(consoleInDocument)[4].toFixed(1)} ms; ` +
      `painted: ${sorted(painted)
        .map((v) => v.toFixed(1))
        .join(" ")} ms (median ${paintedMedian.toFixed(1)}); ` +
      `before, ${quietBefore.said}; after, ${quietAfter.said}`,
  );
  // A page's scripts and frames wait for processor time like anything else:
  // where the browser's processors are busy with other work the time is
  // shown but not judged. The paint is shown, not judged: on this machine
  // it comes tens of milliseconds after the table is in the document, for a
  // page of one line of text too.
  if (quietBefore.quiet && quietAfter.quiet) {
    check(
      documentMedian < 100,
      `the first table is in the document under 100 ms after loading starts (median)`,
      `${documentMedian.toFixed(1)} ms`,
    );
  } else {
    t.diagnostic("NOT JUDGED: the first table's time, with the browser's processors busy with other work");
  }

  // An edit: the field changed, the core run, the answer, table, notes,
  // schedule and chart redrawn, and the layout brought up to date before the
  // clock stops. The first 30 edits warm the script up and are not counted.
  const editTimes = await timeEdits(json);
  const editMedian = editTimes[100];
  t.diagnostic(
    `an edit with its chart redrawn: median ${editMedian.toFixed(2)} ms, 95th percentile ` +
      `${editTimes[189].toFixed(2)} ms, slowest ${editTimes[199].toFixed(2)} ms (200 edits)`,
  );
  await sleep(400);
  check(
    (await text("#table")).split("\n").length === 9 &&
      (await evaluate("location.search")) === "?rate=5&loan=1000&payment=599&years=4" &&
      (await evaluate("document.querySelectorAll('#chart path.series').length")) === 7 &&
      (await json(shownAnswer)).figures["total-paid"].data === reference.plan(["5", "1000", "599"])[0].total_paid,
    "the timed edits did their work: the last edit's table, address, chart and answer",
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
  await focusField("payment");
  await press("End");
  const typeEdits = async (count) => {
    await evaluate("window.editWork.length = 0");
    for (let i = 0; i < count / 2; ++i) {
      await press("Backspace");
      await typeKeys(String(i % 10));
    }
    return json("window.editWork");
  };
  const typedQuietBefore = await coresQuiet();
  const typed = await typeEdits(80);
  const typedTimes = sorted(typed.map((e) => e.ms));
  const typedMedian = typedTimes[40];
  // Made slower on purpose, once: a listener on the field after the page's
  // own that spins for 20 ms must add 20 ms to what is measured.
  await evaluate(`window.spin = () => { const t = performance.now(); while (performance.now() - t < 20); };
    document.getElementById("payment").addEventListener("input", window.spin)`);
  const slowed = sorted((await typeEdits(10)).map((e) => e.ms));
  await evaluate(`document.getElementById("payment").removeEventListener("input", window.spin)`);
  const typedQuietAfter = await coresQuiet();
  t.diagnostic(
    `typed: an edit's work from its input event to the page's handling done, 80 keys: median ` +
      `${typedMedian.toFixed(2)} ms, slowest ${typedTimes[79].toFixed(2)} ms; with 20 ms added on purpose, median ` +
      `${slowed[5].toFixed(2)} ms; before, ${typedQuietBefore.said}; after, ${typedQuietAfter.said}`,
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
  if (typedQuietBefore.quiet && typedQuietAfter.quiet) {
    check(typedMedian < 16, "an edit typed takes under 16 ms of work (median)", `${typedMedian.toFixed(2)} ms`);
  } else {
    t.diagnostic("NOT JUDGED: the typed edit's time, with the browser's processors busy with other work");
  }
});

testNoConsoleMessage();
