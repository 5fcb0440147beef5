// The page on a phone: 360×740 CSS pixels at twice the pixel density, in
// headless Chromium, light and dark, with its scrollbars hidden (a phone's,
// overlaid) and shown (a desktop's window as narrow, where they take room).
// The answer lies in the first screen for the first visit's example, a
// typical address and a monthly plan's; every figure (each data-field cell)
// lies within the screen's width, every control is at least 44×44 px, the
// figures are at least 16 px and every other text at least 14 px (the
// chart's own excepted). Use, tapped, brings the answer and its message
// into the screen. Numbers as students write them, expected.mjs's table for
// en-US, de-DE, fr-FR and en-IN (a browser started in each language,
// navigator.language checked), give the same figures as the plain number,
// the plan reference's, each shown in that locale's style, and Use writes
// its payment so. And plans chosen through the page's own controls, against
// the exact plan reference (tests/support, schedule_reference --plan): the
// results, the payments needed, the answer, the schedule, its totals and the
// months. Any console message fails the run.
// Usage: node phone_test.mjs --chromium=... --page=... --work=... --reference=...
import { test } from "node:test";
import {
  checkWrittenForms,
  grouped,
  neededFaults,
  offered,
  rowFaults,
  scheduleFaults,
  scheduleWanted,
  withoutEmptyColumns,
} from "./expected.mjs";
import {
  browserTestOptions,
  check,
  monthly,
  planQuery,
  referenceOf,
  scheduleShown,
  shownAnswer,
  shownRows,
  smallControls,
  smallText,
  startBrowser,
  tableShown,
  testNoConsoleMessage,
} from "./helpers.mjs";

const options = browserTestOptions(["chromium", "page", "work", "reference"]);
const part = { timeout: 300000 };
const reference = referenceOf(options.reference);

const phone = { width: 360, height: 740 };
const page = await startBrowser(options, { scrollbars: "either" });
const { evaluate, json, text, sleep } = page;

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

// Use pressed on a phone, by a mouse's click and by a finger's tap (touch
// emulated from the first tap on): the payment in its field as the reader
// writes it, the row's length of study chosen, the answer that row's with
// the payment used, repaid within the 10 years asked, and marked, and the
// answer and what Use did in sight.
test("Use, clicked and tapped: the answer and its message come into the screen", part, async (t) => {
  const monthlyPlan = { per_year: 12, interest_from: "graduation", grace: 6 };
  for (const [name, fields, plan, years, where, by] of [
    ["a typical result's row of 7 years, clicked", ["5", "1000", "500"], {}, 7, "table", "mouse"],
    ["a typical result's answer, clicked", ["5", "1000", "500"], {}, 4, "answer", "mouse"],
    ["a typical result's row of 9 years", ["5", "1000", "500"], {}, 9, "table", "touch"],
    ["a typical result's answer", ["5", "1000", "500"], {}, 4, "answer", "touch"],
    ["a monthly plan's row of 10 years", ["5", "1000", "50"], monthlyPlan, 10, "table", "touch"],
  ]) {
    await t.test(name, async () => {
      await page.setUp({ ...phone, mobile: true });
      if (by === "touch") {
        await page.session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
      }
      await page.open(planQuery(fields, plan));
      const button = where === "table" ? `#projection tr[data-years="${years}"] button.use` : "#answer button.use";
      const payment = await evaluate(
        `document.querySelector(${JSON.stringify(button)}).closest("[data-field]").dataset.value`,
      );
      if (by === "mouse") {
        await page.tap(button);
      } else {
        await evaluate(`document.querySelector(${JSON.stringify(button)}).scrollIntoView({block: "center"})`);
        await scrollingDone();
        const centre =
          await json(`(() => { const b = document.querySelector(${JSON.stringify(button)}).getBoundingClientRect();
          return {x: b.left + b.width / 2, y: b.top + b.height / 2}; })()`);
        await page.page.touchscreen.tap(centre.x, centre.y);
      }
      // At rest: the smooth scroll to the answer is over.
      await scrollingDone();
      const seen = await json(`(() => {
        const inside = (id) => { const b = document.getElementById(id).getBoundingClientRect();
          return b.top >= 0 && b.bottom <= innerHeight && b.height > 0 && b.left >= -0.5 &&
            b.right <= document.documentElement.clientWidth + 0.5; };
        return {answer: inside("answer"), message: inside("use-status"), marked: document.getElementById("answer").classList.contains("used"),
          field: document.getElementById("payment").value, screen: innerHeight,
          boxes: [document.getElementById("answer").getBoundingClientRect(), document.getElementById("use-status").getBoundingClientRect()]};
      })()`);
      const answer = await json(shownAnswer);
      const message = `The payment is now ${grouped(payment)}, for ${years} years of study.`;
      check(
        seen.answer && seen.message && seen.marked,
        "the answer, marked, and the message lie within the screen",
        JSON.stringify(seen),
      );
      check(
        answer.used === message && seen.field === grouped(payment) && answer.years === String(years),
        `the payment ${payment} is put in its field as the reader writes it, ${years} years of study chosen, ` +
          `and the message says so: ${message}`,
        `${answer.used} / ${seen.field} / ${answer.years}`,
      );
      check(
        answer.heading === `With ${years} years of study` &&
          answer.figures["payment-needed"].data === payment &&
          Number(answer.figures["payment-years"].data) <= 10 * (monthly(plan) ? 12 : 1),
        "the answer is that row's with the payment used, repaid within the 10 years asked",
        JSON.stringify(answer),
      );
    });
  }
});

// Numbers as students write them (expected.mjs's table), at a phone's
// width: en-US's in this browser, each other locale's in a browser started
// in it (driver.mjs's language), closed once its forms are done.
test("numbers as students write them in en-US: the same figures as the plain number", part, async (t) => {
  await page.setUp({ ...phone, mobile: true });
  await checkWrittenForms(t, page, reference);
});

for (const locale of ["de-DE", "fr-FR", "en-IN"]) {
  test(`numbers as students write them in ${locale}: the same figures as the plain number`, part, async (t) => {
    const driver = await startBrowser(options, { name: `profile-${locale}`, language: locale });
    try {
      await driver.setUp({ ...phone, mobile: true });
      await checkWrittenForms(t, driver, reference);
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
        const expected = reference.plan(fields, plan, `--periods=${years}`, "--within=10", ...rows.map(offered));
        const faults = [...rowFaults(rows, expected, plan), ...neededFaults(rows, expected, 10, plan)];
        check(faults.length === 0, "every row the reference's", faults.join("\n    "));
        const row = expected.find((r) => r.study_years === years);
        const answer = await json(shownAnswer);
        const shown = rows[expected.indexOf(row)];
        const differ = Object.entries(answer.figures).filter(
          ([field, figure]) => figure.data !== shown.cells[field].data,
        );
        check(
          answer.years === String(years) && differ.length === 0,
          `the answer is the row of ${years} years of study`,
          JSON.stringify(differ),
        );
        // The schedule year by year and its totals; a monthly plan's months.
        const schedule = scheduleFaults(await json(scheduleShown), row);
        check(
          schedule.length === 0,
          "the schedule's years are the reference's, and its totals and its last payment or what is still owed",
          schedule.join("\n    "),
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
          const periods = await json(tableShown("periods-table"));
          // No loan after graduation: the months show no such column.
          const wanted = withoutEmptyColumns(scheduleWanted(row.period_rows));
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

testNoConsoleMessage();
