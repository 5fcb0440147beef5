// What a student comes to ask, asked of the page in one headless Chromium
// session as a student asks it: keys typed into the fields, buttons clicked,
// links followed, and the answers read from the page as shown. The payment
// that repays each row within N years is held to the exact reference
// (tests/support, schedule_reference): with it the debt is repaid within N
// years, with a cent less (the next smaller double from 2^46 on) it is not.
// The results table is held to the console's table and the reference's
// totals, the differences of a comparison to the reference's decimal
// arithmetic, the model's first years to the reference's schedule, and the
// results' CSV to both. Also: the example of a first visit, the result kept
// while a field is wrong with its actions still working on it, the years to
// repay within judged like the other fields, no layout shift while typing
// at a phone's and a desktop's width, axe-core in the new states, and the
// time of an edit with the comparison and the payment search.
// Usage: node results_test.mjs --chromium=... --page=... --work=... --console=...
//        --reference=... --axe=...
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { after, test } from "node:test";
import { startDriver } from "./driver.mjs";
import {
  check,
  commandOptions,
  consoleRows,
  consoleTables,
  resultRowsShown,
  scrollResultsSideways,
  timeEdits,
  yearsCell,
} from "./helpers.mjs";

const options = commandOptions(["chromium", "page", "work", "console", "reference", "axe"]);
const part = { timeout: 300000 };

// The exact reference's answer, as JSON, to the arguments given.
function reference(...args) {
  const run = spawnSync(options.reference, args.map(String), { maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`schedule_reference ${args.join(" ")} failed: ${run.stderr}`);
  return JSON.parse(run.stdout.toString());
}
const consoleTable = (fields) => consoleTables(options.console, [fields])[0];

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
await page.allowClipboard();

const query = (rate, loan, payment, extra = "") => `?${new URLSearchParams({ rate, loan, payment })}${extra}`;
const resultRows = () => json(resultRowsShown);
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
async function download(button, name) {
  const path = `${options.work}/downloads/${name}`;
  rmSync(path, { force: true });
  await click(button);
  for (let i = 0; i < 100 && !existsSync(path); ++i) await sleep(50);
  return existsSync(path) ? readFileSync(path, "utf8") : "";
}
// A difference as the page writes it under a figure: the core's text with
// its sign, or words.
const changeText = (difference) =>
  difference.includes("NAN")
    ? "not comparable"
    : /^-?0(\.00)?$/.test(difference)
      ? "no change"
      : /^[-+]/.test(difference)
        ? difference
        : `+${difference}`;

test("the payment that repays each row within N years: the reference's, and a cent less does not", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [name, fields, within] of [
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
  ]) {
    await t.test(`${name}, within ${within}`, async () => {
      await page.open(query(...fields));
      await retype("within", 2, within);
      const rows = await resultRows();
      check(
        (await text("#payment-needed-heading")) ===
          `Payment to repay within ${within} year${within === "1" ? "" : "s"}`,
        "the column says the years asked",
        await text("#payment-needed-heading"),
      );
      const payments = rows.map((row) => row["payment-needed"].value);
      const found = payments.map((p) => (/^[0-9]/.test(p) ? p : "-"));
      const answers = reference(`--within=${within}`, fields[0], fields[1], ...found);
      answers.forEach((answer, i) => {
        const said = payments[i];
        const where = `${answer.study_years} years of study: ${said}`;
        if (!answer.owed) check(said === "none: nothing owed", `${where}: nothing is owed`);
        else if (answer.infinite) check(said === "none can: infinite debt", `${where}: the debt is infinite`);
        else {
          check(
            answer.with >= 1 && answer.with <= Number(within),
            `${where} repays within ${within} years`,
            JSON.stringify(answer),
          );
          check(answer.below === -1, `${where}: a cent less does not`, JSON.stringify(answer));
        }
      });
      // The last payment offered, used: the payment field holds its text,
      // the table is the console's for it, and that row is repaid within N.
      const last = found.findLastIndex((p) => p !== "-");
      if (last < 0) return;
      await click(`#projection button.use[data-row="${last}"]`);
      const typed = await evaluate("document.getElementById('payment').value");
      check(typed === found[last], "Use puts the payment in the payment field", typed);
      const table = consoleTable([fields[0], fields[1], typed]);
      check((await text("#table")) === table, "the table with it is the console's", await text("#table"));
      const years = Number(consoleRows(table)[last][1]);
      check(
        years >= 1 && years <= Number(within) && (await resultRows())[last]["payment-years"].value === String(years),
        `with it the row is repaid within ${within} years`,
        String(years),
      );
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
const references = Object.fromEntries(
  Object.entries(scenarios).map(([name, fields]) => [name, reference(...fields)[0]]),
);

test("the results table: the console's rows, the reference's totals, capped rows in words", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [name, fields] of Object.entries(scenarios)) {
    await t.test(name, async () => {
      await page.open(query(...fields));
      const rows = await resultRows();
      const console = consoleRows(consoleTable(fields));
      check(rows.length === 7, "a row for each length of study");
      rows.forEach((row, i) => {
        const ref = references[name][i];
        const expected = {
          "study-years": String(ref.study_years),
          "graduation-debt": console[i][0],
          "payment-years": yearsCell(ref.outcome, console[i][1]),
          "total-paid": ref.paid,
          "total-interest": ref.interest,
        };
        for (const [field, value] of Object.entries(expected)) {
          check(
            row[field].value === value,
            `${ref.study_years} years of study, ${field}: ${value}`,
            JSON.stringify(row[field]),
          );
        }
      });
      check(
        (await evaluate("document.querySelector('#projection caption').textContent.trim()")).startsWith(
          "Each length of study",
        ) && (await evaluate("[...document.querySelectorAll('#projection th[scope]')].length")) === 13,
        "the table has its caption and its headings, for columns and rows",
      );
    });
  }
});

// On a phone the table scrolls sideways under its sticky column of study
// years: that column is opaque on every row, and the table comes to rest
// with no figure half under it (half a figure reads as another number).
// With a phone's overlaid scrollbars, and with a desktop's scrollbars in a
// window as narrow (a phone's viewport in Chromium overlays them).
test("a phone's width: the results table scrolled sideways, no figure half under the study years", part, async (t) => {
  for (const scheme of ["light", "dark"]) {
    for (const shown of [false, true]) {
      for (const name of ["typical", "long_amounts"]) {
        await t.test(`${scheme}, scrollbars ${shown ? "shown" : "hidden"}, ${name}`, async () => {
          await page.setUp({ width: 360, height: 740, mobile: !shown, scheme });
          await page.scrollbars(shown);
          try {
            await page.open(query(...scenarios[name]));
            const stops = await scrollResultsSideways(page, [30, 150, 400, 2000]);
            const where = stops.map(
              (s) =>
                `${s.scrolled} of ${s.end} px: ${s.hidden} hidden, cut ${s.cut.join("; ")}; wider than the room ${s.long.join("; ")}`,
            );
            check(
              stops.every((s) => s.cut.length === 0),
              "at rest no figure is half under the study years",
              where.join("\n    "),
            );
            // At the end every row's last figure is beside the study years,
            // its four others hidden.
            check(
              stops.at(-1).hidden === 7 * 4,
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

test("the model with the result's own numbers: the reference's first years", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [name, years] of [
    ["typical", 4],
    ["typical", 6],
    ["rate_zero", 5],
    ["nothing_at_all", 4],
    ["every_row_to_the_cap", 10],
  ]) {
    await t.test(`${name}, ${years} years of study`, async () => {
      const fields = scenarios[name];
      await page.open(query(...fields, `&years=${years}`));
      const said = (await json("[...document.querySelectorAll('#model-text p')].map((p) => p.textContent)")).join(" ");
      const ref = references[name][years - 4];
      const [first] = ref.years;
      const loan = first[2];
      const owedYears = ref.years.length;
      const words = [
        `Year 1: you borrow ${loan}; at the end of the year ${fields[0]} % interest on ${loan}, ${first[4]}, is ` +
          `added: you owe ${first[1]}.`,
        `at graduation you owe ${ref.years[years - 1][1]}.`,
      ];
      if (owedYears > years) {
        const repayment = ref.years[years];
        words.push(
          `Repayment year 1: ${fields[0]} % interest on ${ref.years[years - 1][1]}, ${repayment[4]}, is added: ` +
            `${ref.first_with_interest}; then you pay ${repayment[3]}:`,
          `their year ${owedYears} is repayment year ${owedYears - years}`,
        );
      } else {
        words.push("Nothing is owed at graduation, so there is no repayment year.");
      }
      for (const piece of words) check(said.includes(piece), `the model says: ${piece}`, said);
    });
  }
  await t.test("negative amounts say what they mean", async () => {
    const notes = async (fields) => {
      await page.open(query(...fields));
      return json("[...document.querySelectorAll('#notes p')].map((p) => p.textContent)");
    };
    check(
      (await notes(scenarios.negative_loan)).some((n) => n.startsWith("A negative loan is money received")),
      "a negative loan is money received",
    );
    check(
      (await notes(scenarios.payment_beyond_the_doubles)).some((n) => n.startsWith("A negative payment")),
      "a negative payment makes the debt grow",
    );
    check(
      !(await notes(scenarios.typical)).some((n) => n.includes("negative")),
      "nothing about negative amounts where there are none",
    );
  });
});

test("a first visit shows an example, said to be one, that any edit replaces", part, async () => {
  await page.setUp({ width: 1280, height: 900 });
  await page.open();
  const fields = await json("['rate', 'loan', 'payment', 'within'].map((id) => document.getElementById(id).value)");
  check(JSON.stringify(fields) === '["5","1000","500","10"]', "the example's fields", JSON.stringify(fields));
  check(
    (await text("#result-for")) ===
      "An example, for 5 % a year, a loan of 1000.00 and a payment of 500.00: change any field for your own." &&
      (await text("#table")) === consoleTable(fields.slice(0, 3)),
    "the example's result, said to be one",
    await text("#result-for"),
  );
  await retype("payment", 0, "0");
  check(
    (await text("#result-for")) === "The results for 5 % a year, a loan of 1000.00 and a payment of 5000.00." &&
      (await text("#table")) === consoleTable(["5", "1000", "5000"]),
    "one key typed makes the result the student's own",
    await text("#result-for"),
  );
  await page.open(query("5", "1000", "500"));
  check(
    (await text("#result-for")) === "The results for 5 % a year, a loan of 1000.00 and a payment of 500.00.",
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
    ["abc", "“a” cannot be part of a number: use digits and one point."],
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
      check((await text("#within-message")) === "", "no message while the field is typed in");
      await tab();
      check((await text("#within-message")) === message, `the message: ${message}`, await text("#within-message"));
    });
  }
  await t.test("in the address and the link", async () => {
    await page.open(query("5", "1000", "500", "&within=12"));
    check((await evaluate("document.getElementById('within').value")) === "12", "the address fills the field");
    await retype("within", 2, "20");
    await sleep(400);
    check((await evaluate("location.search")).includes("&within=20"), "the address holds the years asked");
    await click("#copy-link");
    await sleep(200);
    check(
      (await evaluate("navigator.clipboard.readText()")).endsWith("?rate=5&loan=1000&payment=500&within=20"),
      "Copy link carries them",
    );
  });
});

// A scenario pinned, then others typed key by key: each row's changes are
// the reference's differences, the current scenario less the pinned one.
test("comparison: each row's change from the pinned inputs, the reference's differences", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [name, pinned, edits, current] of [
    ["a higher rate", ["5", "1000", "500"], [["rate", 1, "6"]], ["6", "1000", "500"]],
    ["from the cap to repaid", ["10", "1000", "100"], [["payment", 3, "2000"]], ["10", "1000", "2000"]],
    ["from repaid to the cap", ["5", "1000", "900"], [["payment", 3, "505"]], ["5", "1000", "505"]],
    ["a smaller loan", ["5", "1000", "500"], [["loan", 4, "800"]], ["5", "800", "500"]],
  ]) {
    await t.test(name, async () => {
      await page.open(query(...pinned));
      const pinnedNeeded = (await resultRows()).map((row) => row["payment-needed"].value);
      await click("#compare");
      for (const [id, erase, keys] of edits) await retype(id, erase, keys);
      await sleep(400);
      const rows = await resultRows();
      const differences = reference("--difference", ...current, ...pinned);
      const now = reference(...current)[0];
      const before = reference(...pinned)[0];
      rows.forEach((row, i) => {
        const where = `${i + 4} years of study`;
        const d = differences[i];
        check(row["total-paid"].change === changeText(d.paid), `${where}: paid ${d.paid}`, row["total-paid"].change);
        check(
          row["total-interest"].change === changeText(d.interest),
          `${where}: interest ${d.interest}`,
          row["total-interest"].change,
        );
        const counted = (o) => o === "repaid" || o === "nothing_owed";
        const years = (n) => `${n} year${Math.abs(n) === 1 ? "" : "s"}`;
        const pinnedYears = before[i].years.length - (i + 4);
        const expected =
          counted(now[i].outcome) && counted(before[i].outcome)
            ? d.payment_years === 0
              ? "no change"
              : `${d.payment_years > 0 ? "+" : ""}${years(d.payment_years)}`
            : `pinned: ${
                {
                  repaid: years(pinnedYears),
                  nothing_owed: "nothing owed",
                  infinite: "infinite debt",
                }[before[i].outcome] ?? "not repaid"
              }`;
        check(row["payment-years"].change === expected, `${where}: years ${expected}`, row["payment-years"].change);
        const [a, b] = [row["payment-needed"].value, pinnedNeeded[i]];
        if (/^[0-9]/.test(a) && /^[0-9]/.test(b)) {
          const difference = reference("--subtract", a, b);
          check(
            row["payment-needed"].change === changeText(difference),
            `${where}: the payment needed changes by ${difference}`,
            row["payment-needed"].change,
          );
        }
      });
      const search = await evaluate("location.search");
      check(
        search.includes(`pin_rate=${pinned[0]}&pin_loan=${pinned[1]}&pin_payment=${pinned[2]}&pin_within=10`),
        "the address carries the pinned inputs",
        search,
      );
      // The link shares the comparison.
      await click("#copy-link");
      await sleep(200);
      const link = await evaluate("navigator.clipboard.readText()");
      await page.open(link.slice(link.indexOf("?")));
      check(
        JSON.stringify(await resultRows()) === JSON.stringify(rows),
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

const csvHeader =
  "Interest rate (%),Loan,Payment,Study years,Graduation debt,Payment years,Outcome,Total borrowed,Total paid," +
  "Total interest,Repaid within (years),Payment needed,Payment years with it";
// The results' CSV as it must be, from the console's table, the reference's
// figures and its word on the payments the page offers.
function expectedResultsCsv(fields, within, offered) {
  const [rate, loan, payment] = fields;
  const console = consoleRows(consoleTable(fields));
  const rows = reference(...fields)[0];
  const found = offered.map((p) => (/^[0-9]/.test(p) ? p : "-"));
  const answers = reference(`--within=${within}`, rate, loan, ...found);
  const amount = (x) => reference("--subtract", x, "0");
  const lines = rows.map((row, i) =>
    [
      rate,
      amount(loan),
      amount(payment),
      row.study_years,
      ...console[i],
      row.outcome,
      row.borrowed,
      row.paid,
      row.interest,
      within,
      found[i] === "-" ? (answers[i].owed ? "no_payment" : "nothing_owed") : found[i],
      found[i] === "-" ? "" : answers[i].with,
    ].join(","),
  );
  return [csvHeader, ...lines].join("\r\n") + "\r\n";
}

test("the results' CSV: the inputs, each row's figures and the payment needed, RFC 4180", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [fields, within] of [
    [scenarios.typical, "10"],
    [scenarios.every_row_to_the_cap, "100"],
    [scenarios.nothing_at_all, "10"],
    [scenarios.infinite_debts, "30"],
  ]) {
    await t.test(`${fields.join(" ")} within ${within}`, async () => {
      await page.open(query(...fields, `&within=${within}`));
      const offered = (await resultRows()).map((row) => row["payment-needed"].value);
      const csv = await download("#download-results", "loan-projection-results.csv");
      const expected = expectedResultsCsv(fields, within, offered);
      check(csv === expected, "the CSV of the results table", `page:\n${csv}\nexpected:\n${expected}`);
    });
  }
});

test("a wrong field keeps the last result, said to be kept, its actions working on it", part, async () => {
  await page.setUp({ width: 1280, height: 900 });
  await page.open(query(...scenarios.typical));
  const table = await text("#table");
  const rows = await resultRows();
  await retype("loan", 0, "x");
  check(
    (await text("#table")) === table && JSON.stringify(await resultRows()) === JSON.stringify(rows),
    "while typing a wrong loan the result stays",
  );
  await tab();
  check(
    (await text("#loan-message")) === "“x” cannot be part of a number: use digits and one point." &&
      (await text("#result-for")) ===
        "Kept: the results for 5 % a year, a loan of 1000.00 and a payment of 500.00, the last numbers that worked." &&
      (await evaluate("document.getElementById('results').classList.contains('kept')")),
    "the loan says what is wrong, the result says it is kept and for which inputs",
    await text("#result-for"),
  );
  check(
    (await text("#summary")) === "Check the loan. The results shown are still those of the last numbers that worked.",
    "the summary says so",
    await text("#summary"),
  );
  await click("#copy-table");
  await sleep(200);
  check((await evaluate("navigator.clipboard.readText()")) === table, "Copy table copies the kept table");
  const csv = await download("#download-results", "loan-projection-results.csv");
  check(
    csv ===
      expectedResultsCsv(
        scenarios.typical,
        "10",
        rows.map((row) => row["payment-needed"].value),
      ),
    "the results' CSV is the kept result's",
    csv,
  );
  const schedules = await download("#download", "loan-projection.csv");
  check(schedules.split("\r\n")[1] === "4,1,1050.00,1000.00,,50.00", "the schedules' CSV too", schedules.slice(0, 80));
  await click("#copy-link");
  await sleep(200);
  check(
    (await evaluate("navigator.clipboard.readText()")).endsWith("?rate=5&loan=1000&payment=500"),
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
  await click('#projection button.use[data-row="0"]');
  check(
    (await evaluate("document.getElementById('payment').value")) === rows[0]["payment-needed"].value &&
      (await text("#result-for")).startsWith("Kept:"),
    "Use puts the kept row's payment in the field; the loan is still wrong, so the result stays kept",
  );
  await retype("loan", 1, "");
  check(
    (await text("#result-for")) ===
      `The results for 5 % a year, a loan of 1000.00 and a payment of ${rows[0]["payment-needed"].value}.` &&
      !(await evaluate("document.getElementById('results').classList.contains('kept')")),
    "once the loan is right the result is the fields' again",
    await text("#result-for"),
  );
});

// Every shift the Layout Instability API reports from the start of the
// typed sequence, with the elements that moved.
const shiftWatch = `window.shifts = []; new PerformanceObserver((list) => {
  for (const e of list.getEntries()) window.shifts.push({value: e.value, recent: e.hadRecentInput,
    moved: e.sources.map((s) => s.node?.id || s.node?.className || s.node?.nodeName || "?")});
}).observe({type: "layout-shift", buffered: false});`;

test(
  "typing moves nothing: no layout shift from a typical result to a wrong field, the cap and back",
  part,
  async (t) => {
    // The payment field at the top of the screen, as the browser keeps the
    // field typed in on the screen anyway: on a phone the summary and the
    // results' first lines are below it, at 1280 px all of the results and
    // the words under them.
    for (const [width, height, mobile] of [
      [360, 740, true],
      [1280, 800, false],
    ]) {
      await t.test(`${width} px`, async () => {
        await page.setUp({ width, height, mobile });
        await page.open(query(...scenarios.typical));
        await sleep(300);
        await evaluate("document.getElementById('payment').scrollIntoView({block: 'start'})");
        await sleep(100);
        await evaluate(shiftWatch);
        const keys = async (id, erase, typed) => {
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
        // Typical, then a wrong payment, then every row at the cap, then
        // typical again, key by key.
        await keys("payment", 0, "x");
        await keys("payment", 4, "100");
        await keys("rate", 1, "10");
        await sleep(800);
        check((await text("#table")) === consoleTable(["10", "1000", "100"]), "the cap-heavy table is shown");
        await keys("rate", 2, "5");
        await keys("payment", 3, "500");
        await sleep(800);
        check((await text("#table")) === consoleTable(scenarios.typical), "the typical table is back");
        const shifts = await json("window.shifts");
        check(
          shifts.length === 0,
          `no layout shift at ${width} px`,
          shifts
            .map((s) => `${s.value.toFixed(4)}${s.recent ? " (after input)" : ""}: ${s.moved.join(", ")}`)
            .join("; "),
        );
      });
    }
  },
);

const axeSource = readFileSync(options.axe, "utf8");
for (const scheme of ["light", "dark"]) {
  test(`axe-core, ${scheme}: the example, a comparison, a wrong field with the result kept`, part, async (t) => {
    await page.setUp({ width: 1280, height: 900, scheme });
    for (const [state, search, then] of [
      ["the example", "", null],
      ["a comparison", query("6", "1000", "500", "&pin_rate=5&pin_loan=1000&pin_payment=500&pin_within=10"), null],
      ["a wrong field with the result kept", query(...scenarios.typical), () => retype("loan", 0, "x").then(tab)],
    ]) {
      await t.test(state, async () => {
        await page.open(search);
        if (then) await then();
        await evaluate(
          "document.getElementById('model').open = true; document.getElementById('console-table').open = true",
        );
        await evaluate(axeSource);
        const found = JSON.parse(
          await evaluate(`axe.run(document, {runOnly: {type: "tag",
            values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]}}).then((r) => JSON.stringify({
            violations: r.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", ")),
            passes: r.passes.length}))`),
        );
        check(
          found.violations.length === 0 && found.passes > 10,
          `no violations of WCAG 2.1 A and AA (${found.passes} rules pass)`,
          found.violations.join("\n    "),
        );
      });
    }
  });
}

test("an edit with the payment search and a comparison, in time", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  // The budget test's edits (payments of 370 to 599 a year at 5 %), with
  // the payment that repays within 100 years searched for every row (the
  // longest search) and every row compared with pinned inputs.
  await page.open(query("5", "1000", "500", "&within=100&pin_rate=6&pin_loan=1000&pin_payment=500&pin_within=100"));
  // As the budget test times an edit: the field changed, the core run,
  // everything shown again and laid out before the clock stops; the first
  // 30 edits warm up and are not counted.
  const times = await timeEdits(json);
  const load = loadavg()[0];
  t.diagnostic(
    `an edit with the payment search within 100 years and a comparison: median ${times[100].toFixed(2)} ms, ` +
      `95th percentile ${times[189].toFixed(2)} ms (200 edits); load average ${load.toFixed(2)} on ${cpus().length} cores`,
  );
  check(
    (await evaluate("document.querySelectorAll('#projection .change:not([hidden])').length")) === 35,
    "the timed edits compared every row",
  );
  if (load < cpus().length) check(times[100] < 16, "an edit takes under 16 ms (median)", `${times[100].toFixed(2)} ms`);
  else t.diagnostic(`NOT JUDGED: the edit's time, with the machine busier than its ${cpus().length} cores`);
});

test("no console message in the whole session", (t) => {
  t.diagnostic(`the browser started in ${page.startTime.toFixed(0)} ms`);
  check(page.consoleMessages.length === 0, "no console message", page.consoleMessages.slice(0, 5).join("\n    "));
});
