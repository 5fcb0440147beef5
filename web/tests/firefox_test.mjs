// The page in Debian's Firefox ESR, driven over WebDriver BiDi, in the flows
// a student goes through: the console's table held to the console program's,
// the results table, the answer, the schedule and its totals to the plan
// reference's (tests/support, schedule_reference --plan) for the default plan
// and for a monthly plan with grace, typing key by key with the last result
// kept while a field is wrong, the chart drawn, 360 px with Firefox's real
// scrollbars (the answer on the first screen, each row a card, nothing wider
// than the page), numbers as a reader in de-DE writes them, the chart's axis
// as that reader writes numbers and its points read by a tap, the comparison
// printed on A4 and US Letter (its table whole on the first page, the header,
// three pages at most); no violation of the page's Content-Security-Policy,
// no console message and no uncaught exception. Firefox takes its colour
// scheme and its language at launch, so the dark scheme has a browser of its
// own, started beside the light one in de-DE. The clipboard and the time
// budgets stay with Chromium's tests; the time of an edit is shown here, not
// judged.
// Usage: node firefox_test.mjs --firefox=... --page=... --work=... --console=... --reference=...
import { writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { test } from "node:test";
import { answerFaults, checkWrittenForms, grouped, rowFaults, scheduleFaults, writtenForms } from "./expected.mjs";
import {
  browserTestOptions,
  chartDrawn,
  check,
  checkPrintout,
  consoleTables,
  pickScale,
  planQuery,
  referenceOf,
  scheduleShown,
  shownAnswer,
  shownRows,
  startBrowser,
  tableAmounts,
  testNoConsoleMessage,
  timeEdits,
} from "./helpers.mjs";

const options = browserTestOptions(["firefox", "page", "work", "console", "reference"]);
const part = { timeout: 240000 };
const reference = referenceOf(options.reference);

const scenarios = {
  typical: ["5", "1000", "500"],
  every_row_to_the_cap: ["10", "1000", "100"],
  rate_zero: ["0", "1000", "1000"],
  level_balance: ["10", "1000", "510.51"],
  negative_loan: ["3", "-250.5", "100"],
  nothing_at_all: ["0", "0", "0"],
  infinite_debts: ["5", "1e308", "100"],
  long_amounts: ["5", "1e25", "1e24"],
};
const names = Object.keys(scenarios);
const tables = Object.fromEntries(
  consoleTables(options.console, Object.values(scenarios)).map((table, i) => [names[i], table]),
);
const references = Object.fromEntries(
  Object.entries(scenarios).map(([name, fields]) => [name, reference.plan(fields)]),
);

const start = (scheme, language) =>
  startBrowser(options, { browser: "firefox", name: `profile-${scheme}`, scheme, language });
const [page, darkPage] = await Promise.all([start("light", null), start("dark", "de-DE")]);
// The policy's violations, as the page's own event reports them, kept from
// the first moment of every document.
for (const driver of [page, darkPage]) {
  await driver.onNewDocument(`window.violations = [];
    document.addEventListener("securitypolicyviolation", (e) =>
      window.violations.push(e.effectiveDirective + " " + (e.blockedURI || e.sample)));`);
}
const violations = [];
// The violations of the document shown, kept before the next is opened.
async function open(driver, search) {
  if (await driver.evaluate("Array.isArray(window.violations)"))
    violations.push(...(await driver.json("window.violations")));
  await driver.open(search);
}
const { evaluate, json, text, press, tab, typeKeys, sleep } = page;

test(
  "the console's table, the results table and the answer: the console program's, the plan reference's",
  part,
  async (t) => {
    await page.setUp({ width: 1280, height: 900 });
    for (const [name, fields] of Object.entries(scenarios)) {
      await t.test(name, async () => {
        await open(page, planQuery(fields, {}, "&years=5"));
        const table = await text("#table");
        check(table === tables[name], "the console's table", `page:\n${table}\nconsole:\n${tables[name]}`);
        const differs = rowFaults(await json(shownRows), references[name]);
        check(differs.length === 0, "every row's cells are the reference's, shown grouped", differs.join("\n    "));
        const row = references[name].find((r) => r.study_years === 5);
        const answer = answerFaults(await json(shownAnswer), row);
        check(answer.length === 0, "the answer for 5 years of study is the reference's", answer.join("\n    "));
      });
    }
  },
);

test(
  "a monthly plan with 6 months' grace from graduation: rows, schedule and totals the reference's",
  part,
  async () => {
    await page.setUp({ width: 1280, height: 900 });
    const plan = { per_year: "12", interest_from: "graduation", grace: "6" };
    const fields = ["5", "1000", "100"];
    const rows = reference.plan(fields, plan);
    await open(page, planQuery(fields, plan, "&years=7"));
    check(
      (await text("#plan-line")) === "monthly, interest from graduation, 6 months’ grace",
      "the plan's line says the plan",
      await text("#plan-line"),
    );
    const differs = rowFaults(await json(shownRows), rows, plan);
    check(differs.length === 0, "every row's cells are the reference's", differs.join("\n    "));
    const row = rows.find((r) => r.study_years === 7);
    const schedule = scheduleFaults(await json(scheduleShown), row);
    check(
      schedule.length === 0,
      "the schedule of 7 years of study is the reference's year by year, and its totals",
      schedule.join("\n    "),
    );
    const answer = answerFaults(await json(shownAnswer), row, plan);
    check(answer.length === 0, "the answer is the reference's row", answer.join("\n    "));
  },
);

test("typed key by key: each key's table, and the last one kept while a field is wrong", part, async () => {
  await page.setUp({ width: 1280, height: 900 });
  await open(page, planQuery(scenarios.typical));
  const rows = await json(shownRows);
  await evaluate("document.getElementById('payment').focus()");
  await press("End");
  for (let i = 0; i < 3; ++i) await press("Backspace");
  await typeKeys("600");
  const table600 = consoleTables(options.console, [["5", "1000", "600"]])[0];
  check((await text("#table")) === table600, "the keys typed give the console's table for them");
  await typeKeys("x");
  check((await text("#table")) === table600, "while the payment is typed wrong the last table stays");
  await tab();
  check(
    (await text("#payment-message")) === "“x” cannot be part of a number: use digits, as in 4.5." &&
      (await text("#result-for")) ===
        "Kept: the results for 5 % a year, a loan of 1,000.00 and a payment of 600.00, yearly, interest from the " +
          "first loan, no grace, the last numbers that worked.",
    "the payment says what is wrong, the result says it is kept and for which inputs",
    `${await text("#payment-message")} / ${await text("#result-for")}`,
  );
  await evaluate("document.getElementById('payment').focus()");
  await press("End");
  for (let i = 0; i < 4; ++i) await press("Backspace");
  await typeKeys("500");
  await sleep(400);
  check(
    (await text("#result-for")) ===
      "The results for 5 % a year, a loan of 1,000.00 and a payment of 500.00, yearly, interest from the first " +
        "loan, no grace." &&
      JSON.stringify(await json(shownRows)) === JSON.stringify(rows) &&
      (await evaluate("location.search")) === "?rate=5&loan=1000&payment=500&years=4",
    "once the payment is right the result and the address are the fields' again",
    await text("#result-for"),
  );
});

test("the chart: every coordinate finite, every row's line and end drawn, on both scales", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const name of ["typical", "every_row_to_the_cap", "infinite_debts", "long_amounts"]) {
    await t.test(name, async () => {
      await open(page, planQuery(scenarios[name]));
      for (const scale of ["linear", "log"]) {
        await pickScale(page, scale);
        const drawn = JSON.parse(await evaluate(chartDrawn));
        check(
          drawn.bad.length === 0 && drawn.paths === 7 && drawn.marks >= 1 && drawn.overlaps.length === 0,
          `${scale}: seven lines, every coordinate finite, no label over another, the ends marked`,
          JSON.stringify(drawn),
        );
      }
      await pickScale(page, "linear");
    });
  }
});

// Firefox's scrollbars take room, as a desktop's do; the page's widths come
// from its frames, not from the window's, which includes them. Below 600 px
// each row of the results is a card, and nothing scrolls sideways.
for (const [scheme, driver] of [
  ["light", page],
  ["dark", darkPage],
]) {
  test(
    `360 px with real scrollbars, ${scheme}: the answer first, the rows as cards, nothing wider than the page`,
    part,
    async (t) => {
      await driver.setUp({ width: 360, height: 740, scheme });
      for (const [name, search] of [
        ["typical", planQuery(scenarios.typical)],
        ["long amounts", planQuery(scenarios.long_amounts)],
        ["a monthly plan", planQuery(scenarios.typical, { per_year: 12, interest_from: "graduation", grace: 6 })],
      ]) {
        await t.test(name, async () => {
          await open(driver, search);
          const seen = await driver.json(`(() => {
          const width = document.documentElement.clientWidth;
          const answer = document.getElementById("answer").getBoundingClientRect();
          const frame = document.getElementById("results");
          return {page: document.documentElement.scrollWidth, width, bar: innerWidth - width,
            paper: getComputedStyle(document.documentElement).backgroundColor,
            answerBottom: answer.bottom + scrollY, screen: innerHeight,
            resultsScroll: frame.scrollWidth - frame.clientWidth,
            outside: [...document.querySelectorAll("[data-field]")].filter((c) => c.getClientRects().length > 0)
              .filter((c) => { const r = c.getBoundingClientRect(); return r.left < -0.5 || r.right > width + 0.5; })
              .map((c) => (c.closest("tr")?.dataset.years ?? "answer") + " " + c.dataset.field)};
        })()`);
          check(seen.bar > 0 && seen.page <= seen.width, "the page fits beside its scrollbar", JSON.stringify(seen));
          const dark = seen.paper
            .match(/\d+/g)
            .slice(0, 3)
            .every((v) => Number(v) < 60);
          check(scheme === "dark" ? dark : !dark, `the ${scheme} scheme follows prefers-color-scheme`, seen.paper);
          // Amounts of 26 digits may take more lines than a first screen has.
          if (name !== "long amounts") {
            check(
              seen.answerBottom <= seen.screen,
              `the answer block lies within the first ${seen.screen} px`,
              JSON.stringify(seen),
            );
          }
          check(
            seen.resultsScroll <= 1 && seen.outside.length === 0 && (await driver.text("#results-scroll-cue")) === "",
            "each row is a card: nothing scrolls sideways, no figure beside the screen",
            JSON.stringify(seen),
          );
        });
      }
    },
  );
}

// (The first of de-DE's sets of forms: the others are Chromium's, in
// phone_test.mjs.)
test(
  "numbers as a reader in de-DE writes them, in Firefox started in de-DE: the plain number's rows",
  part,
  async (t) => {
    violations.push(...(await darkPage.json("window.violations")));
    await darkPage.setUp({ width: 1280, height: 900, scheme: darkPage.scheme });
    await checkWrittenForms(t, darkPage, reference, writtenForms["de-DE"].slice(0, 1));
  },
);

// The chart in de-DE: its axis grouped by full stops, and a finger's tap on
// a point (puppeteer's touchscreen, as WebDriver BiDi's touch actions) read
// back, twice, as the reference's year.
test("the chart in Firefox started in de-DE: its axis in the reader's style, a point read by a tap", part, async () => {
  await darkPage.setUp({ width: 1280, height: 900, scheme: "dark" });
  await open(darkPage, planQuery(scenarios.typical));
  await darkPage.evaluate("document.getElementById('chart').scrollIntoView({block: 'center'})");
  await darkPage.sleep(200);
  const ticks = await darkPage.json(
    `[...document.querySelectorAll("#chart text.label-tick[text-anchor=end]")].map((t) => t.textContent)`,
  );
  // The fifth corner of the first row's line is its year 4.
  const point = await darkPage.json(`(() => {
    const path = document.querySelector("#chart path.series");
    const [x, y] = path.getAttribute("d").match(/-?[\\d.]+/g).map(Number).slice(8, 10);
    const m = path.getScreenCTM();
    return {x: m.a * x + m.e, y: m.d * y + m.f};
  })()`);
  const year = references.typical[0].years[3];
  const wanted =
    `4 years of study, year 4\nBalance ${grouped(year.balance, "de-DE")}\nLoan ` +
    `${grouped(year.loan, "de-DE")}\nInterest ${grouped(year.interest, "de-DE")}\n` +
    "yearly, interest from the first loan, no grace";
  const taps = [];
  for (let i = 0; i < 2; ++i) {
    await darkPage.page.touchscreen.tap(point.x, point.y);
    await darkPage.sleep(100);
    taps.push(
      await darkPage.evaluate(
        "document.getElementById('chart-tip').hidden ? '' : document.getElementById('chart-tip').textContent",
      ),
    );
  }
  check(
    JSON.stringify(ticks.slice(0, 8)) ===
      JSON.stringify(["0", "2.000", "4.000", "6.000", "8.000", "10.000", "12.000", "14.000"]) &&
      taps.every((shown) => shown === wanted),
    "the axis from 0 to 14.000, and each tap shows the point under the finger",
    `${JSON.stringify(ticks)}\n    ${JSON.stringify(taps)}`,
  );
});

// The comparison a student prints: 5 %, 1000 and 600 against a pinned 500.
test(
  "the comparison printed on A4 and US Letter: its table whole on page 1, the header, three pages at most",
  part,
  async (t) => {
    await page.setUp({ width: 1280, height: 900 });
    await open(page, planQuery(["5", "1000", "600"], {}, "&pin_rate=5&pin_loan=1000&pin_payment=500&pin_within=10"));
    const amounts = await json(tableAmounts);
    check(amounts.figures.length >= 40, "the comparison's table shows its amounts and their changes");
    const date = new Date().toLocaleDateString("en-US", { dateStyle: "long" });
    const header =
      "5 % a year, a loan of 1,000.00 and a payment of 600.00, yearly, interest from the first loan, no grace; " +
      `repaid within 10 years. Printed ${date}.`;
    for (const [paper, width, height] of [
      ["A4", 8.27, 11.69],
      ["US Letter", 8.5, 11],
    ]) {
      const pdf = await page.pdf({ width, height });
      const file = `${options.work}/${paper.replace(" ", "-")}-comparison.pdf`;
      writeFileSync(file, pdf);
      t.diagnostic(file);
      await checkPrintout(t, paper, pdf, amounts, header);
    }
  },
);

test("the time of an edit in Firefox, shown and not judged", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  await open(page, planQuery(scenarios.typical));
  const times = await timeEdits(json);
  t.diagnostic(
    `an edit with its chart redrawn: median ${times[100].toFixed(2)} ms, 95th percentile ` +
      `${times[189].toFixed(2)} ms (200 edits); load average ${loadavg()[0].toFixed(2)}`,
  );
  await sleep(400);
  check((await text("#table")).split("\n").length === 9, "the timed edits did their work");
});

test("no violation of the policy, light or dark", async (t) => {
  t.diagnostic(`${options.firefox}: light, and dark in de-DE beside it`);
  for (const driver of [page, darkPage]) {
    violations.push(...(await driver.json("window.violations")));
  }
  check(violations.length === 0, "no violation of the policy", JSON.stringify(violations));
});

testNoConsoleMessage();
