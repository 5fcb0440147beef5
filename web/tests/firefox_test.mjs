// The page in Debian's Firefox ESR, driven over WebDriver BiDi, in the flows
// a student goes through: the results table and the console's table held to
// the console program's and the exact reference's (tests/support,
// schedule_reference), typing key by key with the last result kept while a
// field is wrong, the chart drawn, 360 px with Firefox's real scrollbars
// (nothing wider than the page, the results table scrolled sideways under
// its study years), the page printed on A4 and US Letter, and the dark
// scheme; no violation of the page's Content-Security-Policy, no console
// message and no uncaught exception. Firefox takes its colour scheme at
// launch, so the dark scheme has a browser of its own, started beside the
// light one. The clipboard and the time budgets stay with Chromium's tests;
// the time of an edit is shown here, not judged.
// Usage: node firefox_test.mjs --firefox=... --page=... --work=... --console=... --reference=...
import { spawnSync } from "node:child_process";
import { mkdirSync, rmSync } from "node:fs";
import { loadavg } from "node:os";
import { after, test } from "node:test";
import { startDriver } from "./driver.mjs";
import {
  chartDrawn,
  check,
  commandOptions,
  consoleRows,
  consoleTables,
  pdfPages,
  resultRowsShown,
  scrollResultsSideways,
  timeEdits,
  yearsCell,
} from "./helpers.mjs";

const options = commandOptions(["firefox", "page", "work", "console", "reference"]);
const part = { timeout: 240000 };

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
const referenceRun = spawnSync(options.reference, Object.values(scenarios).flat(), { maxBuffer: 1 << 28 });
if (referenceRun.status !== 0) throw new Error(`schedule_reference failed: ${referenceRun.stderr}`);
const references = Object.fromEntries(JSON.parse(referenceRun.stdout.toString()).map((rows, i) => [names[i], rows]));

rmSync(options.work, { recursive: true, force: true });
mkdirSync(options.work, { recursive: true });
const start = (scheme) =>
  startDriver({
    browser: "firefox",
    executable: options.firefox,
    profile: `${options.work}/profile-${scheme}`,
    pageFile: options.page,
    scheme,
  });
const [page, darkPage] = await Promise.all([start("light"), start("dark")]);
after(() => Promise.all([page.close(), darkPage.close()]));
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

const query = (fields, extra = "") =>
  `?${new URLSearchParams({ rate: fields[0], loan: fields[1], payment: fields[2] })}${extra}`;

test("the results table and the console's table: the console program's, the reference's totals", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const [name, fields] of Object.entries(scenarios)) {
    await t.test(name, async () => {
      await open(page, query(fields));
      const table = await text("#table");
      check(table === tables[name], "the console's table", `page:\n${table}\nconsole:\n${tables[name]}`);
      const rows = await json(resultRowsShown);
      const console = consoleRows(tables[name]);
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
    });
  }
});

test("typed key by key: each key's table, and the last one kept while a field is wrong", part, async () => {
  await page.setUp({ width: 1280, height: 900 });
  await open(page, query(scenarios.typical));
  const rows = await json(resultRowsShown);
  await evaluate("document.getElementById('payment').focus()");
  await press("End");
  for (let i = 0; i < 3; ++i) await press("Backspace");
  await typeKeys("600");
  check(
    (await text("#table")) === consoleTables(options.console, [["5", "1000", "600"]])[0],
    "the keys typed give the console's table for them",
  );
  await typeKeys("x");
  check(
    (await text("#table")) === consoleTables(options.console, [["5", "1000", "600"]])[0],
    "while the payment is typed wrong the last table stays",
  );
  await tab();
  check(
    (await text("#payment-message")) === "“x” cannot be part of a number: use digits and one point." &&
      (await text("#result-for")) ===
        "Kept: the results for 5 % a year, a loan of 1000.00 and a payment of 600.00, the last numbers that worked.",
    "the payment says what is wrong, the result says it is kept and for which inputs",
    `${await text("#payment-message")} / ${await text("#result-for")}`,
  );
  await evaluate("document.getElementById('payment').focus()");
  await press("End");
  for (let i = 0; i < 4; ++i) await press("Backspace");
  await typeKeys("500");
  await sleep(400);
  check(
    (await text("#result-for")) === "The results for 5 % a year, a loan of 1000.00 and a payment of 500.00." &&
      JSON.stringify(await json(resultRowsShown)) === JSON.stringify(rows) &&
      (await evaluate("location.search")) === "?rate=5&loan=1000&payment=500",
    "once the payment is right the result and the address are the fields' again",
    await text("#result-for"),
  );
});

test("the chart: every coordinate finite, every row's line and end drawn, on both scales", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  for (const name of ["typical", "every_row_to_the_cap", "infinite_debts", "long_amounts"]) {
    await t.test(name, async () => {
      await open(page, query(scenarios[name]));
      for (const scale of ["linear", "log"]) {
        await evaluate(`document.querySelector('input[name=scale][value=${scale}]').click()`);
        const drawn = JSON.parse(await evaluate(chartDrawn));
        check(
          drawn.bad.length === 0 && drawn.paths === 7 && drawn.marks >= 1 && drawn.overlaps.length === 0,
          `${scale}: seven lines, every coordinate finite, no label over another, the ends marked`,
          JSON.stringify(drawn),
        );
      }
      await evaluate("document.querySelector('input[name=scale][value=linear]').click()");
    });
  }
});

// Firefox's scrollbars take room, as a desktop's do; the page's widths come
// from its frames, not from the window's, which includes them.
for (const [scheme, driver] of [
  ["light", page],
  ["dark", darkPage],
]) {
  test(
    `360 px with real scrollbars, ${scheme}: nothing wider than the page, the results table scrolled sideways`,
    part,
    async (t) => {
      await driver.setUp({ width: 360, height: 740, scheme });
      for (const name of ["typical", "long_amounts"]) {
        await t.test(name, async () => {
          await open(driver, query(scenarios[name]));
          const widths = await driver.json(`({page: document.documentElement.scrollWidth,
          shown: document.documentElement.clientWidth, bar: innerWidth - document.documentElement.clientWidth,
          paper: getComputedStyle(document.documentElement).backgroundColor})`);
          check(
            widths.bar > 0 && widths.page <= widths.shown,
            "the page fits beside its scrollbar",
            JSON.stringify(widths),
          );
          const dark = widths.paper
            .match(/\d+/g)
            .slice(0, 3)
            .every((v) => Number(v) < 60);
          check(scheme === "dark" ? dark : !dark, `the ${scheme} scheme follows prefers-color-scheme`, widths.paper);
          if (name === "typical") {
            check(
              (await driver.text("#scroll-cue")) === "" && (await driver.text("#results-scroll-cue")) !== "",
              "the console's table of typical amounts fits; the results table says it scrolls",
              `${await driver.text("#scroll-cue")} / ${await driver.text("#results-scroll-cue")}`,
            );
          }
          const stops = await scrollResultsSideways(driver, [30, 150, 400, 2000]);
          const where = stops.map(
            (s) =>
              `${s.scrolled} of ${s.end} px: ${s.hidden} hidden, cut ${s.cut.join("; ")}; wider than the room ${s.long.join("; ")}`,
          );
          check(
            stops.every((s) => s.cut.length === 0),
            "at rest no figure is half under the study years",
            where.join("\n    "),
          );
          check(
            stops.at(-1).hidden === 7 * 4,
            "the table scrolls under the study years to its last column",
            where.join("\n    "),
          );
          const seeThrough = [...new Set(stops.flatMap((s) => s.seeThrough))];
          check(seeThrough.length === 0, "the study years are opaque on every row", seeThrough.join("; "));
        });
      }
    },
  );
}

test("printed on A4 and US Letter: the result on one page, the schedule on the next", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  await open(page, query(scenarios.typical));
  for (const [paper, width, height] of [
    ["A4", 8.27, 11.69],
    ["US Letter", 8.5, 11],
  ]) {
    const pdf = await page.pdf({ width, height });
    const pages = pdfPages(pdf);
    t.diagnostic(`${paper}: ${pages} pages`);
    check(
      pdf.toString("latin1").startsWith("%PDF") && pages === 2,
      `printed on ${paper}: the result on one page, the schedule on the next`,
      `${pages} pages`,
    );
  }
});

test("the time of an edit in Firefox, shown and not judged", part, async (t) => {
  await page.setUp({ width: 1280, height: 900 });
  await open(page, query(scenarios.typical));
  const times = await timeEdits(json);
  t.diagnostic(
    `an edit with its chart redrawn: median ${times[100].toFixed(2)} ms, 95th percentile ` +
      `${times[189].toFixed(2)} ms (200 edits); load average ${loadavg()[0].toFixed(2)}`,
  );
  await sleep(400);
  check((await text("#table")).split("\n").length === 9, "the timed edits did their work");
});

test("no violation of the policy, no console message, no uncaught exception, light or dark", async (t) => {
  t.diagnostic(
    `${options.firefox}: light started in ${page.startTime.toFixed(0)} ms, dark beside it in ` +
      `${darkPage.startTime.toFixed(0)} ms`,
  );
  for (const driver of [page, darkPage]) {
    violations.push(...(await driver.json("window.violations")));
  }
  check(violations.length === 0, "no violation of the policy", JSON.stringify(violations));
  const messages = [...page.consoleMessages, ...darkPage.consoleMessages];
  check(messages.length === 0, "no console message", messages.slice(0, 5).join("\n    "));
});
