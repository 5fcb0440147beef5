// The page on a phone: 360×740 CSS pixels at twice the pixel density, in
// headless Chromium, light and dark, with its scrollbars hidden (a phone's,
// overlaid) and shown (a desktop's window as narrow, where they take room).
// The answer lies in the first screen for the first visit's example, a
// typical address and a monthly plan's; every figure (each data-field cell)
// lies within the screen's width, every control is at least 44×44 px, the
// figures are at least 16 px and every other text at least 14 px (the
// chart's own excepted). Use, tapped, brings the answer and its message
// into the screen. Numbers as students write them in en-US, de-DE, fr-FR and
// en-IN (a browser started in each language, navigator.language checked)
// give the same figures as the plain number, each shown in that locale's
// style. And plans chosen through the page's own controls, against the exact
// plan reference (tests/support, schedule_reference --plan): the results,
// the payments needed, the answer, the schedule, its totals and the months.
// Any console message fails the run.
// Usage: node phone_test.mjs --chromium=... --page=... --work=... --reference=...
import { chmodSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { after, test } from "node:test";
import { startDriver } from "./driver.mjs";
import { check, commandOptions, withoutEmptyColumns } from "./helpers.mjs";
import {
  grouped,
  localeStyles,
  monthly,
  neededFaults,
  offered,
  planArgs,
  planQuery,
  referenceOf,
  rowFaults,
  shownAnswer,
  shownRows,
} from "./plan_page.mjs";

const options = commandOptions(["chromium", "page", "work", "reference"]);
const part = { timeout: 300000 };
const reference = referenceOf(options.reference);
const planRows = (fields, plan = {}, ...more) => reference(["--plan", ...planArgs(plan), ...fields, ...more]);

rmSync(options.work, { recursive: true, force: true });
mkdirSync(options.work, { recursive: true });
const phone = { width: 360, height: 740 };
const page = await startDriver({
  executable: options.chromium,
  profile: `${options.work}/profile`,
  pageFile: options.page,
  scrollbars: "either",
});
after(() => page.close());
const { evaluate, json, text, sleep } = page;
// Every page's console messages, the other languages' browsers' too.
const consoleMessages = [page.consoleMessages];

// The viewport of a phone: with its scrollbars overlaid (a phone's
// viewport), or as a desktop's window as narrow with its scrollbars shown.
async function setUpPhone(scheme, scrollbars) {
  await page.setUp({ ...phone, mobile: !scrollbars, scheme });
  await page.scrollbars(scrollbars);
}

const addresses = [
  ["the first visit's example", ""],
  ["a typical address", planQuery(["6.8", "5000", "3000"])],
  [
    "a monthly plan's address",
    planQuery(["5", "1000", "50"], { per_year: 12, interest_from: "graduation", grace: 6 }, "&within=15"),
  ],
];

// Where the answer lies on the first screen, and the page's width.
const firstScreen = `(() => {
  const box = document.getElementById("answer").getBoundingClientRect();
  const root = document.documentElement;
  return {top: box.top, bottom: box.bottom, left: box.left, right: box.right, scrolled: scrollY,
    height: innerHeight, width: root.clientWidth, scrollWidth: root.scrollWidth};
})()`;

// Each figure (data-field cell) shown, and its value's text, that does not
// lie within the screen's width.
const figuresOutside = `(() => {
  const width = document.documentElement.clientWidth;
  const range = document.createRange();
  const outside = [];
  for (const cell of document.querySelectorAll("[data-field]")) {
    if (cell.getClientRects().length === 0) continue;
    const boxes = [cell.getBoundingClientRect()];
    const value = cell.querySelector(".value");
    if (value) {
      range.selectNodeContents(value);
      boxes.push(range.getBoundingClientRect());
    }
    if (boxes.some((b) => b.width > 0 && (b.left < -0.5 || b.right > width + 0.5))) {
      const where = cell.closest("#answer") ? "answer" : "row " + cell.closest("tr")?.dataset.years;
      outside.push(where + " " + cell.dataset.field + ": " + boxes.map((b) => b.left.toFixed(1) + ".." + b.right.toFixed(1)).join(", "));
    }
  }
  return outside;
})()`;

// Each control shown whose box is less than 44×44 px: buttons (Use too),
// inputs, selects, disclosure summaries and each radio button with its
// label, which is what a finger aims at.
const smallControls = `(() => {
  const small = [];
  for (const control of document.querySelectorAll("button, input, select, summary, textarea, a[href]")) {
    const target = control.matches("input[type=radio], input[type=checkbox]") ? (control.closest("label") ?? control) : control;
    if (target.getClientRects().length === 0 || getComputedStyle(target).visibility === "hidden") continue;
    const box = target.getBoundingClientRect();
    if (box.width < 44 || box.height < 44) {
      const name = control.id || control.name || control.className || control.tagName;
      small.push(name + " (" + (target.textContent || control.value || "").trim().slice(0, 24) + "): " +
        box.width.toFixed(1) + "×" + box.height.toFixed(1));
    }
  }
  return small;
})()`;

// Each text shown in a computed font size under its least: the figures of
// the answer and of the table 16 px, all other text 14 px (the schedule,
// hints, changes, details, notes, the legend, captions), but the chart's
// own (its SVG) and text only for screen readers.
const smallText = `(() => {
  const figures = "#answer [data-field] .value, #projection [data-field] .value, #projection th[data-field]";
  const small = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const e = node.parentElement;
    if (!node.textContent.trim() || e.closest("svg, script, .visually-hidden")) continue;
    range.selectNodeContents(node);
    if (range.getClientRects().length === 0) continue;
    const least = e.closest(figures) ? 16 : 14;
    const size = parseFloat(getComputedStyle(e).fontSize);
    if (size < least) small.push((e.id ? "#" + e.id : e.tagName.toLowerCase() + "." + e.className) + " " + size +
      " px, under " + least + ": " + node.textContent.trim().slice(0, 30));
  }
  return small;
})()`;

for (const scheme of ["light", "dark"]) {
  for (const scrollbars of [false, true]) {
    test(
      `360×740, ${scheme}, scrollbars ${scrollbars ? "shown" : "hidden"}: the answer first, figures within the screen, controls and text large enough`,
      part,
      async (t) => {
        for (const [name, search] of addresses) {
          await t.test(name, async () => {
            await setUpPhone(scheme, scrollbars);
            try {
              await page.open(search);
              const screen = await json(firstScreen);
              check(
                screen.scrolled === 0 &&
                  screen.top >= 0 &&
                  screen.bottom <= screen.height &&
                  screen.left >= 0 &&
                  screen.right <= screen.width,
                "the answer lies entirely within the first screen",
                JSON.stringify(screen),
              );
              check(
                screen.scrollWidth <= screen.width && screen.width <= phone.width,
                "the page is no wider than the screen",
                JSON.stringify(screen),
              );
              // Everything that opens, open: the plan's options, the
              // console's table, the model, and a monthly plan's months.
              await evaluate(
                `for (const id of ["plan", "console-table", "model", "periods"]) document.getElementById(id).open = true`,
              );
              await sleep(200);
              const outside = await json(figuresOutside);
              check(outside.length === 0, "every figure lies within the screen's width", outside.join("\n    "));
              const small = await json(smallControls);
              check(small.length === 0, "every control is at least 44×44 px", small.join("\n    "));
              const tiny = await json(smallText);
              check(tiny.length === 0, "figures of 16 px and more, other text of 14 px and more", tiny.join("\n    "));
            } finally {
              await page.scrollbars(false);
            }
          });
        }
      },
    );
  }
}

// Until the page's scrolling has come to rest: the same place three times,
// 60 ms apart.
async function scrollingDone() {
  for (let i = 0, last = NaN, same = 0; i < 80 && same < 2; ++i) {
    await sleep(60);
    const now = await evaluate("scrollY");
    same = now === last ? same + 1 : 0;
    last = now;
  }
}

test("Use, tapped: the answer and its message come into the screen", part, async (t) => {
  for (const [name, fields, plan, years, where] of [
    ["a typical result's row of 9 years", ["5", "1000", "500"], {}, 9, "table"],
    ["a typical result's answer", ["5", "1000", "500"], {}, 4, "answer"],
    [
      "a monthly plan's row of 10 years",
      ["5", "1000", "50"],
      { per_year: 12, interest_from: "graduation", grace: 6 },
      10,
      "table",
    ],
  ]) {
    await t.test(name, async () => {
      await page.setUp({ ...phone, mobile: true });
      await page.session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
      await page.open(planQuery(fields, plan));
      const button = where === "table" ? `#projection tr[data-years="${years}"] button.use` : "#answer button.use";
      const payment = await evaluate(
        `document.querySelector(${JSON.stringify(button)}).closest("[data-field]").dataset.value`,
      );
      await evaluate(`document.querySelector(${JSON.stringify(button)}).scrollIntoView({block: "center"})`);
      await scrollingDone();
      const centre =
        await json(`(() => { const b = document.querySelector(${JSON.stringify(button)}).getBoundingClientRect();
        return {x: b.left + b.width / 2, y: b.top + b.height / 2}; })()`);
      await page.page.touchscreen.tap(centre.x, centre.y);
      await scrollingDone();
      const seen = await json(`(() => {
        const inside = (id) => { const b = document.getElementById(id).getBoundingClientRect();
          return b.top >= -0.5 && b.bottom <= innerHeight + 0.5 && b.left >= -0.5 && b.right <= document.documentElement.clientWidth + 0.5; };
        return {answer: inside("answer"), message: inside("use-status"), marked: document.getElementById("answer").classList.contains("used"),
          field: document.getElementById("payment").value};
      })()`);
      const answer = await json(shownAnswer);
      const message = `The payment is now ${grouped(payment)}, for ${years} years of study.`;
      check(
        seen.answer && seen.message && seen.marked,
        "the answer, marked, and the message lie within the screen",
        JSON.stringify(seen),
      );
      check(
        answer.status === message && seen.field === grouped(payment) && answer.years === String(years),
        `the message says the payment and the length of study: ${message}`,
        `${answer.status} / ${seen.field} / ${answer.years}`,
      );
      check(
        answer.figures["payment-needed"].data === payment,
        "the answer's payment needed is the one used",
        JSON.stringify(answer.figures["payment-needed"]),
      );
    });
  }
});

// Numbers as students write them, for each locale: the field, the form
// written, the plain number it means, and the line under the field after
// it (its hint, or what the page read where that is not as written). The
// rest of the fields: a rate of 4.5, a loan of 12345.67, a payment of 2500.
const base = ["4.5", "12345.67", "2500"];
const hints = { rate: "percent a year", loan: "borrowed each study year" };
const writtenForms = {
  "en-US": [
    ["rate", "4.5", "4.5", hints.rate],
    ["rate", "4.5%", "4.5", "read as 4.5"],
    ["rate", " 4.5 % ", "4.5", "read as 4.5"],
    ["loan", "12,345.67", "12345.67", "read as 12345.67"],
    ["loan", "$12,345.67", "12345.67", "read as 12345.67"],
    ["loan", "12 345.67", "12345.67", "read as 12345.67"],
    ["loan", "12345.67 USD", "12345.67", "read as 12345.67"],
    ["loan", "US$12,345.67", "12345.67", "read as 12345.67"],
    ["loan", "1,234,567", "1234567", "read as 1234567"],
    ["payment", "2,500", "2500", "read as 2500"],
    ["payment", "$2,500.00", "2500.00", "read as 2500.00"],
  ],
  "de-DE": [
    ["rate", "4,5", "4.5", hints.rate],
    ["rate", "4,5 %", "4.5", "read as 4,5"],
    ["loan", "12.345,67", "12345.67", "read as 12345,67"],
    ["loan", "12345,67", "12345.67", hints.loan],
    ["loan", "12 345,67", "12345.67", "read as 12345,67"],
    ["loan", "12.345,67 €", "12345.67", "read as 12345,67"],
    ["loan", "12345,67 EUR", "12345.67", "read as 12345,67"],
    ["loan", "1.234.567", "1234567", "read as 1234567"],
    ["payment", "2.500", "2500", "read as 2500"],
    ["payment", "2.500,00 €", "2500.00", "read as 2500,00"],
  ],
  "fr-FR": [
    ["rate", "4,5", "4.5", hints.rate],
    ["rate", "4,5 %", "4.5", "read as 4,5"],
    ["loan", "12 345,67", "12345.67", "read as 12345,67"],
    ["loan", "12\u202f345,67", "12345.67", "read as 12345,67"],
    ["loan", "12\u00a0345,67", "12345.67", "read as 12345,67"],
    ["loan", "12 345,67 €", "12345.67", "read as 12345,67"],
    ["loan", "1 234 567", "1234567", "read as 1234567"],
    ["payment", "2 500", "2500", "read as 2500"],
    ["payment", "2500,00 €", "2500.00", "read as 2500,00"],
  ],
  "en-IN": [
    ["rate", "4.5%", "4.5", "read as 4.5"],
    ["loan", "12,345.67", "12345.67", "read as 12345.67"],
    ["loan", "₹12,345.67", "12345.67", "read as 12345.67"],
    ["loan", "12345.67 INR", "12345.67", "read as 12345.67"],
    ["loan", "1,23,456.78", "123456.78", "read as 123456.78"],
    ["loan", "₹1,23,45,678", "12345678", "read as 12345678"],
    ["payment", "2,500", "2500", "read as 2500"],
  ],
};

// The figures shown after `written` is typed into field `key` (of the base
// fields) and the field left: the rows, the answer's figures, and the
// field's line, whether it is marked wrong and aria-invalid.
async function afterTyping(driver, key, written) {
  await driver.open(planQuery(base));
  await driver.evaluate(`document.getElementById("${key}").focus()`);
  await driver.clearField();
  await driver.typeKeys(written);
  await driver.tab();
  return driver.json(`({rows: ${shownRows}, answer: ${shownAnswer}.figures,
    line: document.getElementById("${key}-message").textContent,
    wrong: document.getElementById("${key}-message").classList.contains("wrong"),
    invalid: document.getElementById("${key}").getAttribute("aria-invalid")})`);
}

// Each form of the locale's table typed in the page of `driver`: the same
// data-values as the plain number typed, each figure the reference's and
// shown in the locale's style, the field's line as expected.
async function checkWrittenForms(t, driver, locale) {
  const style = localeStyles[locale];
  const language = await driver.evaluate("navigator.language");
  check(language === locale, `the browser's language is ${locale}`, language);
  for (const [key, written, plain, line] of writtenForms[locale]) {
    await t.test(`${locale}: ${key} ${JSON.stringify(written)}`, async () => {
      const fields = base.map((value, i) => (["rate", "loan", "payment"][i] === key ? plain : value));
      const expected = await afterTyping(driver, key, plain);
      const found = await afterTyping(driver, key, written);
      check(
        !found.wrong && found.invalid === null && found.line === line,
        `accepted, the line under the field: ${line}`,
        `${JSON.stringify(found.line)}${found.wrong ? ", marked wrong" : ""}`,
      );
      const data = (shown) => JSON.stringify(shown.rows.map((row) => Object.values(row).map((cell) => cell.data)));
      check(
        data(found) === data(expected) && JSON.stringify(found.answer) === JSON.stringify(expected.answer),
        `the same figures as ${plain} typed`,
        `${data(found)}\n    ${data(expected)}`,
      );
      const faults = rowFaults(found.rows, planRows(fields), {}, style);
      check(faults.length === 0, `the reference's figures, written as ${locale} writes them`, faults.join("\n    "));
    });
  }
}

test("numbers as students write them in en-US: the same figures as the plain number", part, async (t) => {
  await page.setUp({ ...phone, mobile: true });
  await checkWrittenForms(t, page, "en-US");
});

// A browser started in each other language: Chromium's own program run
// with --lang and --accept-lang by a script of two lines, for driver.mjs
// starts the program it is given.
for (const locale of ["de-DE", "fr-FR", "en-IN"]) {
  test(`numbers as students write them in ${locale}: the same figures as the plain number`, part, async (t) => {
    const program = `${options.work}/chromium-${locale}`;
    writeFileSync(program, `#!/bin/sh\nexec "${options.chromium}" --lang=${locale} --accept-lang=${locale} "$@"\n`);
    chmodSync(program, 0o755);
    const driver = await startDriver({
      executable: program,
      profile: `${options.work}/profile-${locale}`,
      pageFile: options.page,
    });
    consoleMessages.push(driver.consoleMessages);
    try {
      await driver.setUp({ ...phone, mobile: true });
      await checkWrittenForms(t, driver, locale);
    } finally {
      await driver.close();
    }
  });
}

// A plan chosen through the page's controls at a phone's width: the plan's
// options opened, its choices tapped, its numbers typed; a length of study
// picked. `steps` are [key, value]: a choice for per_year and
// interest_from, else a field typed.
async function choosePlan(steps) {
  await page.page.click("#plan > summary");
  for (const [key, value] of steps) {
    if (key === "per_year" || key === "interest_from") {
      await page.page.click(`input[name=${key}][value="${value}"]`);
    } else {
      await evaluate(`document.getElementById("${key}").focus()`);
      await page.clearField();
      await page.typeKeys(String(value));
      await page.tab();
    }
  }
}

test(
  "plans chosen on a phone: the results, the answer, the schedule and the months, the plan reference's",
  part,
  async (t) => {
    for (const [name, fields, plan, words, years] of [
      [
        "monthly, 6 months' grace from graduation",
        ["5", "1000", "50"],
        { per_year: 12, interest_from: "graduation", grace: 6 },
        "monthly, interest from graduation, 6 months’ grace",
        5,
      ],
      [
        "yearly, 2 years' grace from repayment, from 1",
        ["5", "1000", "600"],
        { interest_from: "repayment", grace: 2, from: 1 },
        "yearly, interest from the first payment, 2 years’ grace, study from 1 year",
        1,
      ],
      [
        "monthly from the loan, 12 months' grace, from 2",
        ["6.8", "5000", "60"],
        { per_year: 12, grace: 12, from: 2 },
        "monthly, interest from the first loan, 12 months’ grace, study from 2 years",
        9,
      ],
      [
        "yearly from graduation, from 10",
        ["10", "1000", "100"],
        { interest_from: "graduation", from: 10 },
        "yearly, interest from graduation, no grace, study from 10 years",
        10,
      ],
    ]) {
      await t.test(name, async () => {
        await page.setUp({ ...phone, mobile: true });
        await page.open(planQuery(fields));
        await choosePlan(Object.entries(plan));
        await page.page.select("#years", String(years));
        await sleep(400);
        check((await text("#plan-line")) === words, `the plan said in a line: ${words}`, await text("#plan-line"));
        const search = await evaluate("location.search");
        check(
          Object.entries(plan).every(([key, value]) => search.includes(`${key}=${value}`)),
          "the address carries the plan",
          search,
        );
        const rows = await json(shownRows);
        const expected = planRows(fields, plan, `--periods=${years}`, "--within=10", ...rows.map(offered));
        const faults = [...rowFaults(rows, expected, plan), ...neededFaults(rows, expected, 10, plan)];
        check(faults.length === 0, "every row the reference's", faults.join("\n    "));
        const row = expected.find((r) => r.study_years === years);
        const answer = await json(shownAnswer);
        const shown = rows[expected.indexOf(row)];
        const differ = Object.entries(answer.figures).filter(([field, figure]) => figure.data !== shown[field].data);
        check(
          answer.years === String(years) && differ.length === 0,
          `the answer is the row of ${years} years of study`,
          JSON.stringify(differ),
        );
        // The schedule year by year and its totals; a monthly plan's months.
        const schedule =
          await json(`({years: [...document.querySelectorAll("#schedule tbody tr")].map((tr) => [...tr.cells].map((c) => c.textContent)),
        totals: [...document.querySelectorAll("#totals dd")].map((dd) => dd.textContent)})`);
        const amount = (figure) => (figure === "" ? "" : grouped(figure));
        const wantedYears = withoutEmptyColumns(
          row.years.map((y) => [
            String(y.year),
            amount(y.balance),
            amount(y.loan),
            amount(y.payment),
            amount(y.interest),
          ]),
        );
        check(
          JSON.stringify(schedule.years) === JSON.stringify(wantedYears),
          "the schedule's years are the reference's",
          `${JSON.stringify(schedule.years).slice(0, 400)}\n    ${JSON.stringify(wantedYears).slice(0, 400)}`,
        );
        const lastFigure = row.outcome === "repaid" ? row.last_payment : row.still_owed;
        const wantedTotals = [row.total_borrowed, row.total_paid, row.total_interest, lastFigure].map(amount);
        check(
          JSON.stringify(schedule.totals) === JSON.stringify(wantedTotals),
          "its totals and its last payment or what is still owed are the reference's",
          `${JSON.stringify(schedule.totals)} / ${JSON.stringify(wantedTotals)}`,
        );
        check(
          (await evaluate("document.getElementById('periods').hidden")) === !monthly(plan),
          "month by month is offered for a monthly plan only",
        );
        if (monthly(plan)) {
          // (The schedule is laid out only once on the screen.)
          await evaluate("document.getElementById('periods').scrollIntoView({block: 'center'})");
          await sleep(200);
          await page.page.click("#periods-summary");
          await sleep(200);
          const periods = await json(
            `[...document.querySelectorAll("#periods-table tbody tr")].map((tr) => [...tr.cells].map((c) => c.textContent))`,
          );
          // No loan after graduation: the months show no such column.
          const wanted = withoutEmptyColumns(
            row.period_rows.map((p) => [
              String(p.period),
              amount(p.balance),
              "",
              amount(p.payment),
              amount(p.interest),
            ]),
          );
          check(
            JSON.stringify(periods) === JSON.stringify(wanted),
            "each month after graduation is the reference's",
            `${JSON.stringify(periods).slice(0, 400)}\n    ${JSON.stringify(wanted).slice(0, 400)}`,
          );
        }
      });
    }
  },
);

test("no console message in the whole session", (t) => {
  t.diagnostic(`the browser started in ${page.startTime.toFixed(0)} ms`);
  const messages = consoleMessages.flat();
  check(messages.length === 0, "no console message", messages.slice(0, 5).join("\n    "));
});
