// What a student comes to ask, asked of the page in one headless Chromium
// session as a student asks it: keys typed into the fields, the plan's
// choices clicked, buttons clicked, links followed, and the answers read from
// the page as shown, each figure by its data-value (the core's exact text)
// and its text (that value in the reader's style, en-US here). Every figure
// is held to the exact plan reference (tests/support, schedule_reference
// --plan), the default plan's also to the console program. The payment that
// repays each row within N years, yearly and monthly: with it the row is
// repaid within N years, with a cent less (the next smaller double from
// 2^46 on) it is not. The results table and the answer: the reference's
// rows, the console's debts and years. A comparison's changes: the
// reference's exact differences, across plans too. The model's words: the
// reference's figures. The results' CSV: the reference's. Also: the example
// of a first visit, the result kept while a field is wrong with its actions
// still working on it, the years to repay within judged like the other
// fields, the table scrolled sideways under its sticky study years where it
// is a table (each row is a card on a phone: phone_test.mjs), no layout
// shift while typing at a phone's and a desktop's width (the plan's fields
// too), axe-core in the new states, and the time of an edit with the
// comparison and the payment search.
// Usage: node results_test.mjs --chromium=... --page=... --work=... --console=...
//        --reference=... --axe=...
import { readFileSync } from "node:fs";
import { test } from "node:test";
import {
  amountChangesWanted,
  answerFaults,
  changeWanted,
  counted,
  csvFileName,
  csvWords,
  defaultPlanWords,
  grouped,
  neededFaults,
  offered,
  resultsCsvFigures,
  resultsCsvHeader,
  rowFaults,
  timeChangeWanted,
} from "./expected.mjs";
import {
  axeViolations,
  browserTestOptions,
  check,
  consoleRows,
  consoleTables,
  coresQuiet,
  download,
  monthly,
  planOf,
  planQuery,
  planValues,
  referenceOf,
  scrollResultsSideways,
  shownAnswer,
  shownRows,
  startBrowser,
  testNoConsoleMessage,
  timeEdits,
} from "./helpers.mjs";

const options = browserTestOptions(["chromium", "page", "work", "console", "reference", "axe"]);
const part = { timeout: 300000 };

const reference = referenceOf(options.reference);
// The plan reference's rows for fields [rate, loan, payment] and a plan;
// `more` after them (--periods=S, --within=N ...).
const planRows = reference.plan;
const consoleTable = (fields) => consoleTables(options.console, [fields])[0];

const page = await startBrowser(options, { downloads: true, scrollbars: "either" });
const { evaluate, json, text, press, tab, typeKeys, clearField, sleep } = page;
await page.allowClipboard();

const rowsShown = () => json(shownRows);
const focusField = async (id) => {
  await evaluate(`document.getElementById("${id}").focus()`);
  await press("End");
};
// Types `keys` into field `id` as a person does: Backspace `erase` times
// first, then each character.
async function retype(id, erase, keys) {
  await focusField(id);
  for (let i = 0; i < erase; ++i) await press("Backspace");
  await typeKeys(keys);
}
const click = (selector) => evaluate(`document.querySelector(${JSON.stringify(selector)}).click()`);
// A plan's choice clicked as a person clicks it, the plan's options opened
// first where they are closed.
async function choose(key, value) {
  if (!(await evaluate("document.getElementById('plan').open"))) await page.page.click("#plan > summary");
  await page.page.click(`input[name=${key}][value="${value}"]`);
}
const useButton = (years) => `#projection tr[data-years="${years}"] button.use`;

test("the payment that repays each row within N years: the reference's, and a cent less does not", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [name, fields, within, plan = {}] of [
    ["typical", ["5", "1000", "500"], "10"],
    ["typical in one year", ["5", "1000", "500"], "1"],
    ["typical in 13 years", ["6.8", "5000", "3000"], "13"],
    ["every row at the cap", ["10", "1000", "100"], "100"],
    ["no interest", ["0", "1000", "1000"], "7"],
    ["no interest, a third of a cent", ["0", "250", "100"], "3"],
    ["nothing borrowed", ["5", "0", "500"], "10"],
    ["money received", ["3", "-250.5", "100"], "10"],
    ["huge", ["5", "1e300", "1e299"], "100"],
    ["past 2^46", ["4", "2e13", "1"], "20"],
    ["infinite debts", ["5", "1e308", "100"], "50"],
    ["monthly", ["5", "1000", "50"], "10", { per_year: 12 }],
    ["monthly in one year", ["5", "1000", "50"], "1", { per_year: 12 }],
    ["monthly, every row at the cap", ["10", "1000", "8"], "100", { per_year: 12 }],
    [
      "monthly, 6 months' grace from graduation",
      ["5", "1000", "50"],
      "12",
      { per_year: 12, interest_from: "graduation", grace: 6 },
    ],
    ["monthly, no interest, from 1", ["0", "1200", "100"], "2", { per_year: 12, from: 1 }],
    ["monthly, infinite debts", ["5", "1e308", "100"], "30", { per_year: 12 }],
    [
      "yearly, 2 years' grace from repayment, from 1",
      ["5", "1000", "600"],
      "5",
      { interest_from: "repayment", grace: 2, from: 1 },
    ],
  ]) {
    await t.test(`${name}, within ${within}`, async () => {
      await page.open(planQuery(fields, plan));
      await retype("within", 2, within);
      const heading = await text("#payment-needed-heading");
      check(
        heading === `Payment ${monthly(plan) ? "a month " : ""}to repay within ${counted(within, "year")}`,
        "the column says the period and the years asked",
        heading,
      );
      const rows = await rowsShown();
      const payments = rows.map(offered);
      const answers = planRows(fields, plan, `--within=${within}`, ...payments);
      check(rows.length === answers.length, `a row for each length of study of the plan`, String(rows.length));
      const faults = neededFaults(rows, answers, Number(within), plan);
      check(faults.length === 0, `each payment repays its row within ${within} years`, faults.join("\n    "));
      // The last payment offered, used: the payment field holds it in the
      // reader's style, its length of study is chosen, and the row is
      // repaid within N years with it, as the reference says; for the
      // default plan the console's table is the one for it.
      const last = payments.findLastIndex((p) => p !== "-");
      if (last < 0) return;
      const years = answers[last].study_years;
      await click(useButton(years));
      const typed = await evaluate("document.getElementById('payment').value");
      check(typed === grouped(payments[last]), "Use puts the payment in the payment field, grouped", typed);
      const answer = await json(shownAnswer);
      check(
        answer.years === String(years) &&
          answer.heading === `With ${counted(years, "year")} of study` &&
          answer.used === `The payment is now ${typed}, for ${counted(years, "year")} of study.`,
        "and chooses that row's length of study, and says so",
        JSON.stringify(answer),
      );
      const withIt = planRows([fields[0], fields[1], payments[last]], plan)[last];
      const row = (await rowsShown())[last].cells["payment-years"];
      check(
        withIt.periods >= 1 &&
          withIt.periods <= Number(within) * (monthly(plan) ? 12 : 1) &&
          row.data === String(withIt.periods) &&
          answer.figures["payment-years"].data === row.data,
        `with it the row is repaid within ${within} years`,
        `${JSON.stringify(row)}, the reference ${withIt.periods} periods`,
      );
      if (Object.keys(plan).length === 0) {
        const table = consoleTable([fields[0], fields[1], payments[last]]);
        check((await text("#table")) === table, "the table with it is the console's", await text("#table"));
      }
    });
  }
});

const scenarios = {
  typical: ["5", "1000", "500"],
  every_row_to_the_cap: ["10", "1000", "100"],
  slowly_falling: ["5", "1000", "505"],
  rate_zero: ["0", "1000", "1000"],
  level_balance: ["10", "1000", "510.51"],
  nothing_at_all: ["0", "0", "0"],
  negative_loan: ["3", "-250.5", "100"],
  payment_beyond_the_doubles: ["5", "1000", "-1e308"],
  infinite_debts: ["5", "1e308", "100"],
  long_amounts: ["5", "1e25", "1e24"],
};
// Plans beside the default, with inputs of their period's size.
const planScenarios = {
  monthly: [["5", "1000", "50"], { per_year: 12 }],
  monthly_grace_from_graduation: [["5", "1000", "50"], { per_year: 12, interest_from: "graduation", grace: 6 }],
  monthly_capped: [["10", "1000", "8"], { per_year: 12 }],
  yearly_grace_from_repayment_from_1: [["5", "1000", "600"], { interest_from: "repayment", grace: 2, from: 1 }],
};

test("the results table and the answer: the reference's rows, the console's, capped rows in words", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  const cases = [
    ...Object.entries(scenarios).map(([name, fields]) => [name, fields, {}]),
    ...Object.entries(planScenarios).map(([name, [fields, plan]]) => [name, fields, plan]),
  ];
  for (const [name, fields, plan] of cases) {
    await t.test(name, async () => {
      await page.open(planQuery(fields, plan));
      const rows = await rowsShown();
      const expected = planRows(fields, plan);
      const faults = rowFaults(rows, expected, plan);
      check(faults.length === 0, "every figure the plan reference's, shown grouped", faults.join("\n    "));
      const first = Number(planOf(plan).from);
      check(
        JSON.stringify(await json(`[...document.querySelectorAll("#projection tbody tr")].map((tr) => tr.hidden)`)) ===
          JSON.stringify(Array.from({ length: 10 }, (_, i) => i + 1 < first)),
        `the rows from ${first} years of study shown, those before hidden`,
      );
      if (Object.keys(plan).length === 0) {
        // The console's model is the default plan's: its debts and years
        // are the table's data-values.
        const table = consoleTable(fields);
        const console = consoleRows(table);
        const wrong = rows.filter(
          ({ cells }, i) =>
            cells["graduation-debt"].data !== console[i][0] || cells["payment-years"].data !== console[i][1],
        );
        check(wrong.length === 0, "the console's debts and years", JSON.stringify(wrong));
        check(
          (await text("#table")) === table && (await text("#console-note")) === "",
          "the console's table, with no note",
        );
      } else {
        check((await text("#console-note")) !== "", "a note says the console's table is for another plan");
      }
      check(
        (await evaluate("document.querySelector('#projection caption').textContent.trim()")).startsWith(
          "Each length of study",
        ) &&
          (await evaluate("document.querySelectorAll('#projection thead th[scope=col]').length")) === 7 &&
          (await evaluate("document.querySelectorAll('#projection tbody th[scope=row]').length")) === 10,
        "the table has its caption and its headings, for columns and rows",
      );
      // The answer: the first row's figures, its last payment or why it is
      // not repaid.
      const answer = await json(shownAnswer);
      const [row] = expected;
      const figureFaults = Object.entries(answer.figures)
        .filter(([field, figure]) => figure.data !== rows[0].cells[field].data)
        .map(([field, figure]) => `${field}: ${figure.data}, the table's ${rows[0].cells[field].data}`);
      check(figureFaults.length === 0, "the answer's figures are the first row's", figureFaults.join("; "));
      const answerWrong = answerFaults(answer, row, plan);
      check(
        answer.heading === `With ${counted(row.study_years, "year")} of study` && answerWrong.length === 0,
        "the answer names its length of study, the time in years (and months), and why",
        `${answer.heading}; ${answerWrong.join("; ")}`,
      );
    });
  }
});

// Where the results table is a table (from 600 px; on a phone each row is
// a card, which phone_test.mjs holds within the screen) and narrower than
// it, it scrolls sideways under its sticky column of study years: that
// column is opaque on every row, and the table comes to rest with no figure
// half under it (half a figure reads as another number). With a tablet's
// overlaid scrollbars, and with a desktop's scrollbars in a window as
// narrow.
test("a narrow window: the results table scrolled sideways, no figure half under the study years", part, async (t) => {
  for (const scheme of ["light", "dark"]) {
    for (const shown of [false, true]) {
      for (const name of ["typical", "long_amounts"]) {
        await t.test(`${scheme}, scrollbars ${shown ? "shown" : "hidden"}, ${name}`, async () => {
          await page.setUp({ width: 720, height: 900, mobile: !shown, scheme });
          await page.scrollbars(shown);
          try {
            await page.open(planQuery(scenarios[name]));
            const stops = await scrollResultsSideways(page, [30, 150, 400, 2000]);
            const where = stops.map(
              (s) =>
                `${s.scrolled} of ${s.end} px: ${s.hidden} hidden, cut ${s.cut.join("; ")}; wider than the room ${s.long.join("; ")}`,
            );
            check(stops[0].end > 0, "the table is wider than the window", where.join("\n    "));
            check(
              stops.every((s) => s.cut.length === 0),
              "at rest no figure is half under the study years",
              where.join("\n    "),
            );
            // At the end every row's last figure is beside the study years,
            // its five others hidden.
            check(
              stops.at(-1).hidden === 7 * 5,
              "the table scrolls under the study years to its last column",
              where.join("\n    "),
            );
            const seeThrough = [...new Set(stops.flatMap((s) => s.seeThrough))];
            check(seeThrough.length === 0, "the study years are opaque on every row", seeThrough.join("; "));
          } finally {
            await page.scrollbars(false);
          }
        });
      }
    }
  }
});

// The model's words for the chosen row, each piece from the plan reference:
// the first study year (interest from the loan) or the loans added without
// interest, the debt at graduation, the first period that charges interest,
// the grace, the first repayment period and the schedule's last year. The
// balance with the first repayment's interest is the reference's only for
// the default plan (the console's model gives it); the plan reference has
// each period's balance after its payment.
function modelPieces(fields, plan, studyYears) {
  const { interest_from: from, grace: graceText } = planOf(plan);
  const period = monthly(plan) ? "month" : "year";
  const row = planRows(fields, plan, `--periods=${studyYears}`).find((r) => r.study_years === studyYears);
  const periods = row.period_rows ?? [];
  const grace = Number(graceText);
  const [first] = row.years;
  const pieces = [`With ${counted(studyYears, "year")} of study.`];
  if (from === "loan") {
    pieces.push(
      `Year 1: you borrow ${grouped(first.loan)}; with the year’s interest, ${grouped(first.interest)}, you owe ` +
        `${grouped(first.balance)} at its end.`,
      `at graduation you owe ${grouped(row.graduation_debt)}.`,
    );
    if (!monthly(plan))
      pieces.push(`the first year’s interest on ${grouped(first.loan)} is ${grouped(first.interest)}`);
  } else {
    pieces.push(
      `Each study year adds the loan, ${grouped(first.loan)}, without interest: at graduation you owe ` +
        `${grouped(row.graduation_debt)}.`,
    );
  }
  if (row.outcome === "nothing_owed") return [...pieces, "Nothing is owed at graduation, so there is no repayment."];
  if (from === "graduation") {
    pieces.push(`the first ${period}’s interest on ${grouped(row.graduation_debt)} is ${grouped(periods[0].interest)}`);
  }
  if (from === "repayment") {
    pieces.push(`the first ${period}’s interest on ${grouped(row.graduation_debt)} is ${grouped(row.first_interest)}`);
  }
  if (grace > 0) {
    pieces.push(
      from === "repayment"
        ? `Then ${counted(grace, period)} of grace, without interest or payment.`
        : `Then ${counted(grace, period)} of grace: no payment, and the interest brings the balance to ` +
            `${grouped(periods[grace - 1].balance)} by the first payment.`,
    );
  }
  const repayment = periods[grace];
  const defaultPlan = Object.keys(plan).length === 0;
  const withInterest = defaultPlan
    ? `${grouped(reference.run(...fields)[0][studyYears - 4].first_with_interest)}; `
    : "";
  pieces.push(`Repayment ${period} 1: ${grouped(row.first_interest)} of interest is added: ${withInterest}`);
  pieces.push(
    row.periods === 1
      ? `then you pay ${grouped(repayment.payment)}: the debt is repaid, the payment only what was owed.`
      : `then you pay ${grouped(repayment.payment)}: you owe ${grouped(repayment.balance)}.`,
  );
  pieces.push(
    `their last year, year ${row.years.length}, ` +
      `${row.outcome === "repaid" ? "holds the last payment" : "is where the count stops"}.`,
  );
  return pieces;
}

test("the model with the result's own numbers: the reference's first years", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [name, [fields, plan], years] of [
    ["typical", [scenarios.typical, {}], 4],
    ["typical", [scenarios.typical, {}], 6],
    ["repaid in a year", [["5", "1000", "5000"], {}], 4],
    ["rate_zero", [scenarios.rate_zero, {}], 5],
    ["nothing_at_all", [scenarios.nothing_at_all, {}], 4],
    ["every_row_to_the_cap", [scenarios.every_row_to_the_cap, {}], 10],
    ["monthly_grace_from_graduation", planScenarios.monthly_grace_from_graduation, 5],
    ["monthly", planScenarios.monthly, 7],
    ["yearly_grace_from_repayment_from_1", planScenarios.yearly_grace_from_repayment_from_1, 1],
  ]) {
    await t.test(`${name}, ${years} years of study`, async () => {
      await page.open(planQuery(fields, plan, `&years=${years}`));
      const said = (
        await json("[...document.querySelectorAll('#model-text p:not([hidden])')].map((p) => p.textContent)")
      ).join(" ");
      for (const piece of modelPieces(fields, plan, years))
        check(said.includes(piece), `the model says: ${piece}`, said);
    });
  }
});

test("a first visit shows an example, said to be one, that any edit replaces", part, async () => {
  await page.setUp({ width: 1280, height: 900 });
  await page.open();
  const fields =
    await json(`[...["rate", "loan", "payment", "within", "grace", "from"].map((id) => document.getElementById(id).value),
    ...["per_year", "interest_from"].map((name) => document.querySelector("input[name=" + name + "]:checked")?.value)]`);
  check(
    JSON.stringify(fields) === '["5","1000","500","10","0","4","1","loan"]',
    "the example's fields, the default plan's",
    JSON.stringify(fields),
  );
  check(
    (await text("#plan-line")) === defaultPlanWords && !(await evaluate("document.getElementById('plan').open")),
    "the plan said in a line, its options closed",
    await text("#plan-line"),
  );
  const [row] = planRows(fields.slice(0, 3));
  const answer = await json(shownAnswer);
  check(
    (await text("#result-for")) ===
      `An example, for 5 % a year, a loan of 1,000.00 and a payment of 500.00, ${defaultPlanWords}: change any field for your own.` &&
      answer.heading === "Example: 4 years of study" &&
      (await text("#table")) === consoleTable(fields.slice(0, 3)),
    "the example's result, said to be one",
    `${await text("#result-for")} / ${answer.heading}`,
  );
  const answerWrong = answerFaults(answer, row);
  check(answerWrong.length === 0, "the example's answer is the reference's", answerWrong.join("; "));
  await retype("payment", 0, "0");
  check(
    (await text("#result-for")) ===
      `The results for 5 % a year, a loan of 1,000.00 and a payment of 5,000.00, ${defaultPlanWords}.` &&
      (await text("#answer-heading")) === "With 4 years of study" &&
      (await text("#table")) === consoleTable(["5", "1000", "5000"]),
    "one key typed makes the result the student's own",
    await text("#result-for"),
  );
  await page.open(planQuery(["5", "1000", "500"]));
  check(
    (await text("#result-for")) ===
      `The results for 5 % a year, a loan of 1,000.00 and a payment of 500.00, ${defaultPlanWords}.`,
    "the address's fields are no example",
  );
});

test("the years to repay within: judged like the other fields, in the address and the link", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [typed, message] of [
    ["0", "Enter 1 to 100 years: the count stops at 100."],
    ["101", "Enter 1 to 100 years: the count stops at 100."],
    ["1e400", "Enter 1 to 100 years: the count stops at 100."],
    ["-5", "Enter 1 to 100 years: the count stops at 100."],
    ["2.5", "Enter whole years, such as 10."],
    ["10%", "Leave out the % sign."],
    ["", "Enter the years to repay within, such as 10."],
    ["1e1", ""],
    [" 100 ", ""],
  ]) {
    await t.test(JSON.stringify(typed), async () => {
      // The example's fields, not yet judged.
      await page.open();
      await focusField("within");
      await clearField();
      await typeKeys(typed);
      check(
        !(await evaluate("document.getElementById('within-message').classList.contains('wrong')")),
        "no message while the field is typed in",
      );
      await tab();
      const shown = await text("#within-message");
      const wrong = await evaluate("document.getElementById('within-message').classList.contains('wrong')");
      const invalid = await evaluate("document.getElementById('within').getAttribute('aria-invalid')");
      if (message === "") {
        check(!wrong && invalid === null, "the field holds a number: its hint or what was read", shown);
      } else {
        check(shown === message && wrong && invalid === "true", `the message: ${message}`, shown);
      }
    });
  }
  // A letter in the field: the message says what cannot be part of the
  // number and how to write one; in a field of whole years, whole years
  // (4.5 there gets "Enter whole years").
  await t.test('"abc"', async () => {
    await page.open();
    await focusField("within");
    await clearField();
    await typeKeys("abc");
    await tab();
    const shown = await text("#within-message");
    check(shown.startsWith("“a” cannot be part of a number: use digits"), "the letter is named", shown);
    check(
      !/\d[.,]\d/.test(shown),
      "the example it gives is whole years, as the field takes (4.5 would be refused)",
      shown,
    );
  });
  await t.test("in the address and the link", async () => {
    await page.open(planQuery(["5", "1000", "500"], {}, "&within=12"));
    check((await evaluate("document.getElementById('within').value")) === "12", "the address fills the field");
    await retype("within", 2, "20");
    await sleep(400);
    check((await evaluate("location.search")).includes("&within=20"), "the address holds the years asked");
    await click("#copy-link");
    await sleep(200);
    check(
      (await evaluate("navigator.clipboard.readText()")).endsWith("?rate=5&loan=1000&payment=500&within=20&years=4"),
      "Copy link carries them",
    );
  });
});

// A scenario pinned, then others typed key by key and chosen: each row's
// changes are the reference's exact differences, the current scenario less
// the pinned one; rows that neither plan repays say so.
test("comparison: each row's change from the pinned inputs, the reference's differences", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [name, pinned, edits, current, currentPlan = {}, pinnedPlan = {}] of [
    ["a higher rate", ["5", "1000", "500"], [["rate", 1, "6"]], ["6", "1000", "500"]],
    ["from the cap to repaid", ["10", "1000", "100"], [["payment", 3, "2000"]], ["10", "1000", "2000"]],
    ["from repaid to the cap", ["5", "1000", "900"], [["payment", 3, "505"]], ["5", "1000", "505"]],
    ["a smaller loan", ["5", "1000", "500"], [["loan", 4, "800"]], ["5", "800", "500"]],
    [
      "from yearly to monthly payments",
      ["5", "1000", "600"],
      [
        ["per_year", "12"],
        ["payment", 3, "50"],
      ],
      ["5", "1000", "50"],
      { per_year: 12 },
    ],
    [
      "a monthly plan given 6 months' grace from graduation",
      ["5", "1000", "50"],
      [
        ["interest_from", "graduation"],
        ["grace", 1, "6"],
      ],
      ["5", "1000", "50"],
      { per_year: 12, interest_from: "graduation", grace: 6 },
      { per_year: 12 },
    ],
  ]) {
    await t.test(name, async () => {
      await page.open(planQuery(pinned, pinnedPlan));
      const pinnedRows = await rowsShown();
      await click("#compare");
      for (const edit of edits) {
        if (edit.length === 2) await choose(...edit);
        else await retype(...edit);
      }
      await sleep(400);
      const rows = await rowsShown();
      const now = planRows(current, currentPlan);
      const before = planRows(pinned, pinnedPlan);
      const differences = reference.difference(current, currentPlan, pinned, pinnedPlan);
      const samePeriods = monthly(currentPlan) === monthly(pinnedPlan);
      const faults = rowFaults(rows, now, currentPlan);
      rows.forEach((row, i) => {
        const where = `${now[i].study_years} years of study`;
        const expected = {
          "payment-years": timeChangeWanted(now[i], currentPlan, before[i], pinnedPlan),
          ...Object.fromEntries(
            Object.entries(amountChangesWanted(differences[i], now[i], before[i])).map(([key, change]) => [
              key.replace("_", "-"),
              change,
            ]),
          ),
        };
        const [a, b] = [offered(row), offered(pinnedRows[i])];
        expected["payment-needed"] =
          samePeriods && a !== "-" && b !== "-" ? changeWanted(reference.subtract(a, b)) : "";
        for (const [field, change] of Object.entries(expected)) {
          const shown = row.cells[field].change;
          if (shown !== change) faults.push(`${where}, ${field}: ${shown}, not ${change}`);
        }
      });
      check(faults.length === 0, "each figure the reference's, each change its difference", faults.join("\n    "));
      const pinnedOptions = planOf(pinnedPlan);
      const search = await evaluate("location.search");
      check(
        search.includes(
          `pin_rate=${pinned[0]}&pin_loan=${pinned[1]}&pin_payment=${pinned[2]}&pin_within=10` +
            `&pin_per_year=${pinnedOptions.per_year}&pin_interest_from=${pinnedOptions.interest_from}` +
            `&pin_grace=${pinnedOptions.grace}&pin_from=${pinnedOptions.from}`,
        ),
        "the address carries the pinned inputs and plan",
        search,
      );
      // The link shares the comparison.
      await click("#copy-link");
      await sleep(200);
      const link = await evaluate("navigator.clipboard.readText()");
      await page.open(link.slice(link.indexOf("?")));
      check(
        JSON.stringify(await rowsShown()) === JSON.stringify(rows),
        "the copied link shows the same comparison",
        link,
      );
      await click("#unpin");
      await sleep(400);
      check(
        (await evaluate("document.querySelectorAll('#projection .change:not([hidden])').length")) === 0 &&
          !(await evaluate("location.search")).includes("pin_") &&
          (await evaluate("document.getElementById('comparison').hidden")),
        "unpinning returns to one result",
      );
    });
  }
});

// The results' CSV as it must be, from the plan reference's figures and its
// word on the payments the page offers.
function expectedResultsCsv(fields, plan, within, payments) {
  const [rate, loan, payment] = fields;
  const answers = planRows(fields, plan, `--within=${within}`, ...payments);
  const amount = (x) => reference.subtract(x, "0");
  const lines = answers.map((row, i) =>
    [
      rate,
      amount(loan),
      amount(payment),
      ...planValues(plan),
      ...resultsCsvFigures(row),
      within,
      payments[i] === "-" ? (row.owed ? "no_payment" : "nothing_owed") : payments[i],
      payments[i] === "-" ? "" : row.with,
    ]
      .map(csvWords)
      .join(","),
  );
  return [resultsCsvHeader, ...lines].join("\r\n") + "\r\n";
}

test("the results' CSV: the inputs and plan, each row's figures and the payment needed, RFC 4180", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [[fields, plan], within] of [
    [[scenarios.typical, {}], "10"],
    [[scenarios.every_row_to_the_cap, {}], "100"],
    [[scenarios.nothing_at_all, {}], "10"],
    [[scenarios.infinite_debts, {}], "30"],
    [planScenarios.monthly_grace_from_graduation, "10"],
    [planScenarios.yearly_grace_from_repayment_from_1, "3"],
  ]) {
    await t.test(`${fields.join(" ")} ${planValues(plan).join(" ")} within ${within}`, async () => {
      await page.open(planQuery(fields, plan, `&within=${within}`));
      const payments = (await rowsShown()).map(offered);
      const csv = await download(page, "#download-results", csvFileName("results", fields, plan));
      const expected = expectedResultsCsv(fields, plan, within, payments);
      check(csv === expected, "the CSV of the results table", `page:\n${csv}\nexpected:\n${expected}`);
    });
  }
});

test("a wrong field keeps the last result, said to be kept, its actions working on it", part, async () => {
  await page.setUp({ width: 1280, height: 900 });
  await page.open(planQuery(scenarios.typical));
  const table = await text("#table");
  const rows = await rowsShown();
  const answer = await json(shownAnswer);
  await retype("loan", 0, "x");
  const keptAnswer = await json(shownAnswer);
  check(
    (await text("#table")) === table &&
      JSON.stringify(await rowsShown()) === JSON.stringify(rows) &&
      JSON.stringify(keptAnswer.figures) === JSON.stringify(answer.figures) &&
      keptAnswer.heading === "Kept: 4 years of study" &&
      keptAnswer.why === "These figures are for a loan of 1,000, the last that worked: check the loan.",
    "while typing a wrong loan the result and its answer's figures stay, the answer saying they are kept",
    `${keptAnswer.heading} / ${keptAnswer.why}`,
  );
  await tab();
  check(
    (await text("#loan-message")) === "“x” cannot be part of a number: use digits, as in 4.5." &&
      (await evaluate("document.getElementById('loan').getAttribute('aria-invalid')")) === "true" &&
      (await text("#result-for")) ===
        `Kept: the results for 5 % a year, a loan of 1,000.00 and a payment of 500.00, ${defaultPlanWords}, the last numbers that worked.` &&
      (await evaluate("document.getElementById('results').classList.contains('kept')")),
    "the loan says what is wrong, the result says it is kept and for which inputs",
    `${await text("#loan-message")} / ${await text("#result-for")}`,
  );
  check(
    (await text("#summary")) === "Check the loan. The results shown are still those of the last numbers that worked.",
    "the summary says so",
    await text("#summary"),
  );
  await click("#copy-console-table");
  await sleep(200);
  check((await evaluate("navigator.clipboard.readText()")) === table, "Copy the console's table copies the kept table");
  // Named by the kept result's inputs, not the loan typed since.
  const csv = await download(page, "#download-results", csvFileName("results", scenarios.typical));
  check(
    csv === expectedResultsCsv(scenarios.typical, {}, "10", rows.map(offered)),
    "the results' CSV is the kept result's",
    csv,
  );
  const schedules = await download(page, "#download", csvFileName("schedules", scenarios.typical));
  check(
    schedules.split("\r\n")[1] === "5,1000.00,500.00,1,loan,0,4,4,1,1050.00,1000.00,,50.00",
    "the schedules' CSV too",
    schedules.slice(0, 200),
  );
  await click("#copy-link");
  await sleep(200);
  check(
    (await evaluate("navigator.clipboard.readText()")).endsWith("?rate=5&loan=1000&payment=500&years=4"),
    "Copy link gives the kept result's link",
  );
  await click("#compare");
  await sleep(400);
  check(
    (await evaluate("location.search")).includes("pin_loan=1000&") &&
      (await evaluate("document.querySelectorAll('#projection .change:not([hidden])').length")) > 0,
    "Compare pins the kept result's inputs",
    await evaluate("location.search"),
  );
  const needed = rows[0].cells["payment-needed"].data;
  await click(useButton(4));
  check(
    (await evaluate("document.getElementById('payment').value")) === grouped(needed) &&
      (await text("#result-for")).startsWith("Kept:"),
    "Use puts the kept row's payment in the field; the loan is still wrong, so the result stays kept",
  );
  await retype("loan", 1, "");
  check(
    (await text("#result-for")).startsWith(
      `The results for 5 % a year, a loan of 1,000.00 and a payment of ${grouped(needed)}, ${defaultPlanWords}. ` +
        "Compared with the pinned 5 % a year, a loan of 1,000.00 and a payment of 500.00,",
    ) && !(await evaluate("document.getElementById('results').classList.contains('kept')")),
    "once the loan is right the result is the fields' again",
    await text("#result-for"),
  );
});

// Every shift the Layout Instability API reports from the start of the
// typed sequence, with the step of the sequence (window.step) and the
// elements that moved: by id, or by tag and class, and the figure
// (data-field) they are part of, in the answer or the table.
const shiftWatch = `window.shifts = []; window.step = "";
const named = (node) => {
  const e = node?.nodeType === Node.TEXT_NODE ? node.parentElement : node;
  if (!e) return "?";
  if (e.id) return "#" + e.id;
  const cell = e.closest("[data-field]");
  const where = cell ? " of " + cell.dataset.field + (e.closest("#answer") ? " (answer)" : " (table)") : "";
  return e.nodeName.toLowerCase() + (e.classList.length ? "." + [...e.classList].join(".") : "") + where;
};
new PerformanceObserver((list) => {
  for (const e of list.getEntries()) window.shifts.push({value: e.value, recent: e.hadRecentInput, step: window.step,
    moved: [...new Set(e.sources.map((s) => named(s.node)))]});
}).observe({type: "layout-shift", buffered: false});`;

test(
  "typing moves nothing: no layout shift from a typical result to a wrong field, the cap, another plan and back",
  part,
  async (t) => {
    // The payment field at the top of the screen, as the browser keeps the
    // field typed in on the screen anyway, with the plan's options open
    // below it: on a phone the answer and the results' first lines are
    // below them, at 1280 px the answer, the table and more.
    for (const [width, height, mobile] of [
      [360, 740, true],
      [1280, 800, false],
    ]) {
      await t.test(`${width} px`, async () => {
        await page.setUp({ width, height, mobile });
        await page.open(planQuery(scenarios.typical));
        await evaluate("document.getElementById('plan').open = true");
        await sleep(300);
        await evaluate("document.getElementById('payment').scrollIntoView({block: 'start'})");
        await sleep(100);
        await evaluate(shiftWatch);
        const keys = async (id, erase, typed) => {
          await evaluate(`window.step = ${JSON.stringify(`${id}: ${"⌫".repeat(erase)}${typed}`)}`);
          await focusField(id);
          for (let i = 0; i < erase; ++i) {
            await press("Backspace");
            await sleep(30);
          }
          for (const c of typed) {
            await typeKeys(c);
            await sleep(30);
          }
        };
        // A choice made with the keys, as typing makes it: the radio
        // group's checked button focused, an arrow to the next one.
        const arrow = async (key, value) => {
          await evaluate(`window.step = ${JSON.stringify(`${key}: ${value}`)}`);
          await evaluate(`document.querySelector("input[name=${key}]:checked").focus()`);
          for (
            let i = 0;
            i < 3 && (await evaluate(`document.querySelector("input[name=${key}]:checked").value`)) !== value;
            ++i
          ) {
            await press("ArrowRight");
            await sleep(30);
          }
        };
        // Typical, then a wrong payment, then every row at the cap, then
        // typical again, key by key; then monthly payments of 50 with 6
        // months' grace from graduation, study from 1 year, and back.
        await keys("payment", 0, "x");
        await keys("payment", 4, "100");
        await keys("rate", 1, "10");
        await sleep(800);
        check((await text("#table")) === consoleTable(["10", "1000", "100"]), "the cap-heavy table is shown");
        await keys("rate", 2, "5");
        await keys("payment", 3, "500");
        await sleep(800);
        check((await text("#table")) === consoleTable(scenarios.typical), "the typical table is back");
        await arrow("per_year", "12");
        await keys("payment", 3, "50");
        await arrow("interest_from", "graduation");
        await keys("grace", 1, "6");
        await keys("from", 1, "1");
        await sleep(800);
        const plan = { per_year: 12, interest_from: "graduation", grace: 6, from: 1 };
        const faults = rowFaults(await rowsShown(), planRows(["5", "1000", "50"], plan), plan);
        check(faults.length === 0, "the monthly plan's table is shown", faults.join("\n    "));
        await keys("from", 1, "4");
        await keys("grace", 1, "0");
        await arrow("interest_from", "loan");
        await arrow("per_year", "1");
        await keys("payment", 2, "500");
        await sleep(800);
        check((await text("#table")) === consoleTable(scenarios.typical), "the typical table is back again");
        const shifts = await json("window.shifts");
        check(
          shifts.length === 0,
          `no layout shift at ${width} px`,
          shifts
            .map((s) => `${s.step}: ${s.value.toFixed(4)}${s.recent ? " (after input)" : ""}: ${s.moved.join(", ")}`)
            .join("\n    "),
        );
      });
    }
  },
);

const axeSource = readFileSync(options.axe, "utf8");
const comparisonAcrossPlans = planQuery(
  ["5", "1000", "50"],
  { per_year: 12, interest_from: "graduation", grace: 6 },
  "&pin_rate=5&pin_loan=1000&pin_payment=600&pin_within=10&pin_per_year=1&pin_interest_from=loan&pin_grace=0&pin_from=4",
);
for (const scheme of ["light", "dark"]) {
  test(
    `axe-core, ${scheme}: the example, comparisons, a kept result, the plan, Use, a phone's cards`,
    part,
    async (t) => {
      for (const [state, search, then, width = 1280] of [
        ["the example", "", null],
        [
          "a comparison",
          planQuery(["6", "1000", "500"], {}, "&pin_rate=5&pin_loan=1000&pin_payment=500&pin_within=10"),
          null,
        ],
        ["a comparison across plans", comparisonAcrossPlans, null],
        ["a wrong field with the result kept", planQuery(scenarios.typical), () => retype("loan", 0, "x").then(tab)],
        [
          "the plan open, monthly, month by month shown",
          planQuery(...planScenarios.monthly_grace_from_graduation),
          () => evaluate("document.getElementById('plan').open = true; document.getElementById('periods').open = true"),
        ],
        ["after Use", planQuery(scenarios.typical), () => click(useButton(8))],
        [
          "a phone's cards, comparing across plans, the plan open",
          comparisonAcrossPlans,
          () => evaluate("document.getElementById('plan').open = true"),
          360,
        ],
      ]) {
        await t.test(state, async () => {
          await page.setUp({ width, height: width === 360 ? 740 : 900, mobile: width === 360, scheme });
          await page.open(search);
          if (then) await then();
          await evaluate(
            "document.getElementById('model').open = true; document.getElementById('console-table').open = true",
          );
          const found = await axeViolations(page, axeSource);
          check(
            found.violations.length === 0 && found.passes > 10,
            `no violations of WCAG 2.1 A and AA (${found.passes} rules pass)`,
            found.violations.join("\n    "),
          );
        });
      }
    },
  );
}

test("an edit with the payment search and a comparison, in time", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  // The budget test's edits (payments of 370 to 599 a year at 5 %), with
  // the payment that repays within 100 years searched for every row (the
  // longest search) and every row compared with pinned inputs.
  await page.open(
    planQuery(["5", "1000", "500"], {}, "&within=100&pin_rate=6&pin_loan=1000&pin_payment=500&pin_within=100"),
  );
  // As the budget test times an edit: the field changed, the core run,
  // everything shown again and laid out before the clock stops; the first
  // 30 edits warm up and are not counted.
  const quietBefore = await coresQuiet();
  const times = await timeEdits(json);
  const quietAfter = await coresQuiet();
  t.diagnostic(
    `an edit with the payment search within 100 years and a comparison: median ${times[100].toFixed(2)} ms, ` +
      `95th percentile ${times[189].toFixed(2)} ms (200 edits); before, ${quietBefore.said}; after, ${quietAfter.said}`,
  );
  check(
    (await evaluate("document.querySelectorAll('#projection tr:not([hidden]) .change:not([hidden])').length")) ===
      7 * 6,
    "the timed edits compared every figure of every row",
  );
  if (quietBefore.quiet && quietAfter.quiet) {
    check(times[100] < 16, "an edit takes under 16 ms (median)", `${times[100].toFixed(2)} ms`);
  } else {
    t.diagnostic("NOT JUDGED: the edit's time, with the browser's processors busy with other work");
  }
});

testNoConsoleMessage();
