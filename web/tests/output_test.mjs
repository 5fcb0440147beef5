// What the page gives a reader to read, copy and keep, in one Chromium
// started in de-DE, for a monthly plan with 6 months' grace: every number in
// the page's words in the reader's style (the results' line, the summary,
// the answer, the model, the printed header with its date, Use's line);
// Copy results giving the table as shown, a comparison's changes left out;
// the console's table copied by its own button, which says which plan the
// table is for; the chart's axes in the reader's style, and the chart read by
// touch (a tap, the same tap again, a drag along a line, a swipe that
// scrolls the page); the months' exact totals and the line about cents;
// the downloads named by the inputs as a link writes them, their cells
// plain and infinities in words; and axe-core with all of it open. Every
// figure expected is the plan reference's (schedule_reference --plan),
// written as de-DE writes it by the tests' own expression (expected.mjs).
// Usage: node output_test.mjs --chromium=... --page=... --work=... --reference=... --axe=...
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { csvFileName, grouped, rowWords } from "./expected.mjs";
import {
  axeViolations,
  browserTestOptions,
  check,
  downloaded,
  planQuery,
  referenceOf,
  resultsShownAsCells,
  shownAnswer,
  startBrowser,
  testNoConsoleMessage,
} from "./helpers.mjs";

const options = browserTestOptions(["chromium", "page", "work", "reference", "axe"]);
const part = { timeout: 120000 };
const reference = referenceOf(options.reference);
const de = (text) => grouped(text, "de-DE");

// 6.53 %, 7500 a study year, 500 a month after 6 months' grace: at
// graduation 35,397.95 after 4 years, repaid in 7 years 10 months.
const fields = ["6.53", "7500", "500"];
const plan = { per_year: "12", grace: "6" };
const planLine = "monthly, interest from the first loan, 6 months’ grace";
const inputsLine = `6,53 % a year, a loan of 7.500,00 and a payment of 500,00, ${planLine}`;
const rows = reference.plan(fields, plan, "--periods=4");

const page = await startBrowser(options, { downloads: true, language: "de-DE" });
const { evaluate, json, text, sleep } = page;
const clipboard = () => evaluate("navigator.clipboard.readText()");
const flat = (words) => words.replace(/\s+/g, " ").trim();

// The chart's point of row `row` (from 0) at year `year` (from 1): where it
// stands on the screen, from its line's corners (the first is year 0).
const chartPoint = (row, year) =>
  json(`(() => {
    const path = document.querySelectorAll("#chart path.series")[${row}];
    const corners = [...path.getAttribute("d").matchAll(/(-?[\\d.]+) (-?[\\d.]+)/g)].map((m) => [Number(m[1]), Number(m[2])]);
    const [x, y] = corners[${year}];
    const m = path.getScreenCTM();
    return {x: m.a * x + m.e, y: m.d * y + m.f};
  })()`);
// A finger on the screen, through Chromium's own input: touched down at the
// first point, moved through the others, and lifted.
async function touch(...points) {
  const send = (type, at) =>
    page.session.send("Input.dispatchTouchEvent", { type, touchPoints: at ? [{ x: at.x, y: at.y }] : [] });
  await send("touchStart", points[0]);
  for (const at of points.slice(1)) await send("touchMove", at);
  await send("touchEnd");
  await sleep(100);
}
// The tip the page must show for year `y` (the reference's) of the row of
// `studyYears`.
const tipWanted = (studyYears, y) =>
  [
    `${studyYears} years of study, year ${y.year}`,
    `Balance ${de(y.balance)}`,
    ...(y.loan ? [`Loan ${de(y.loan)}`] : []),
    ...(y.payment ? [`Payment ${de(y.payment)}`] : []),
    `Interest ${de(y.interest)}`,
    planLine,
  ].join("\n");
const tip = () =>
  evaluate("document.getElementById('chart-tip').hidden ? '' : document.getElementById('chart-tip').textContent");

test("a monthly plan with grace, read, copied and kept by a reader in de-DE", part, async (t) => {
  await page.setUp({ width: 800, height: 900 });
  await page.allowClipboard();
  await page.open(planQuery(fields, plan));
  check((await evaluate("navigator.language")) === "de-DE", "the browser's language is de-DE");
  const [four] = rows;

  await t.test("every number in the page's words in the reader's style", async () => {
    const date = await evaluate("new Date().toLocaleDateString('de-DE', {dateStyle: 'long'})");
    const answer = await json(shownAnswer);
    const model = flat(await text("#model-text"));
    const wanted = {
      "the results' line": [await text("#result-for"), `The results for ${inputsLine}.`],
      "the printed header, its date the reader's": [
        await text("#print-header"),
        `${inputsLine}; repaid within 10 years. Printed ${date}.`,
      ],
      "the summary": [
        (await text("#summary")).split(". ")[0],
        `Debt at graduation from ${de(four.graduation_debt)} (4 years of study) to ${de(rows[6].graduation_debt)} (10)`,
      ],
      "the answer's last line": [
        answer.why,
        `The last payment, ${de(four.last_payment)}, is only what was still owed.`,
      ],
      "the answer's debt": [answer.figures["graduation-debt"].text, de(four.graduation_debt)],
      "the model's factor": [
        model.slice(0, model.indexOf(". Year 1")),
        "With 4 years of study. 6,53 % a year is 6,53/12 % a month: each month the balance is multiplied by " +
          "1 + 6,53/1200, worked as 0,01 × 6,53, divided by 12, plus 1, each step rounded to 64 bits: the first " +
          `month’s interest on ${de(four.first_step.balance)} is ${de(four.first_step.interest)}`,
      ],
      "the model's grace": [
        model.includes(
          "Then 6 months of grace: no payment, and the interest brings the balance to " +
            `${de(four.repayment_start)} by the first payment.`,
        ),
        true,
      ],
    };
    const faults = Object.entries(wanted)
      .filter(([, [found, expected]]) => found !== expected)
      .map(([name, [found, expected]]) => `${name}: ${JSON.stringify(found)} where ${JSON.stringify(expected)}`);
    check(faults.length === 0, "each is the reference's, as de-DE writes it", faults.join("\n    "));
  });

  await t.test("Copy results: the table as shown, the reference's figures in the reader's style", async () => {
    await page.tap("#copy-results");
    await sleep(200);
    const [first, ...copied] = (await clipboard()).split("\n");
    const table = await json(resultsShownAsCells);
    const figures = table.slice(1).map((cells) => cells.slice(0, 6));
    const wanted = rows.map((row) => [
      String(row.study_years),
      de(row.graduation_debt),
      rowWords(row, plan, "de-DE").time,
      de(row.total_paid),
      de(row.total_interest),
      de(row.still_owed),
    ]);
    check(
      first === `${inputsLine}; repaid within 10 years` &&
        JSON.stringify(copied.map((line) => line.split("\t"))) === JSON.stringify(table) &&
        JSON.stringify(figures) === JSON.stringify(wanted) &&
        table[0][6] === "Payment a month to repay within 10 years",
      "the inputs and the plan, then the headings and each row as shown, the reference's figures",
      `${first}\n    ${copied.join("\n    ")}\n    wanted ${JSON.stringify(wanted)}`,
    );
  });

  await t.test("Copy results while comparing: each figure, none of its changes", async () => {
    await page.tap("#compare");
    await evaluate("document.getElementById('payment').focus()");
    await page.clearField();
    await page.typeKeys("600");
    await sleep(300);
    try {
      const changes = await evaluate("document.querySelectorAll('#projection .change:not([hidden])').length");
      await page.tap("#copy-results");
      await sleep(200);
      const copied = (await clipboard()).split("\n").slice(1);
      const table = await json(resultsShownAsCells);
      const now = reference.plan(["6.53", "7500", "600"], plan);
      check(
        changes > 0 &&
          JSON.stringify(copied.map((line) => line.split("\t"))) === JSON.stringify(table) &&
          copied[1].split("\t")[1] === de(now[0].graduation_debt) &&
          copied[1].split("\t")[3] === de(now[0].total_paid) &&
          !copied.some((line) => /no change|not repaid either way|\t[-+]\d/.test(line)),
        "the figures of 600 a month, without the changes under them",
        copied.join("\n    "),
      );
    } finally {
      // Back to the plan of 500 a month, for what follows.
      await page.tap("#unpin");
      await evaluate("document.getElementById('payment').focus()");
      await page.clearField();
      await page.typeKeys("500");
      await sleep(300);
    }
  });

  await t.test("the console's table, copied by its own button, which says which plan it is for", async () => {
    await page.tap("#console-table > summary");
    await page.tap("#copy-console-table");
    await sleep(200);
    const status = await text("#console-status");
    check(
      (await clipboard()) === (await text("#table")) &&
        (await text("#table")).startsWith(" Study Years ") &&
        status ===
          "Copied the console’s table for 6,53 % a year, a loan of 7.500,00 and a payment of 500,00 a year: yearly, " +
            "interest from the first loan, no grace, 4 to 10 years of study, not the plan of the results above.",
      "the console's table byte for byte, its line naming its inputs and the console's own plan",
      status,
    );
    await page.tap("#console-table > summary");
  });

  await t.test("the chart: its axis as de-DE writes numbers, read by touch", async () => {
    await evaluate("document.getElementById('chart').scrollIntoView({block: 'center'})");
    await sleep(200);
    const ticks = await json(
      `[...document.querySelectorAll("#chart text.label-tick[text-anchor=end]")].map((t) => t.textContent)`,
    );
    check(
      ticks.length > 3 && ticks.every((tick) => /^(0|[1-9]\d{0,2}(\.\d{3})+)$/.test(tick)),
      "the balances' axis groups thousands by a full stop, as the tip's amounts are",
      JSON.stringify(ticks),
    );
    const [fourYears, fiveYears] = [rows[0].years, rows[1].years];
    // A tap far from every line shows nothing, though it puts the focus on
    // the chart: the keys' point shows only when the keys bring it there.
    const empty = await json(`(() => {
        const corners = [...document.querySelectorAll("#chart path.series")].flatMap((path) => {
          const m = path.getScreenCTM();
          return [...path.getAttribute("d").matchAll(/(-?[\\d.]+) (-?[\\d.]+)/g)]
            .map(([, x, y]) => [m.a * Number(x) + m.e, m.d * Number(y) + m.f]);
        });
        const box = document.getElementById("chart").getBoundingClientRect();
        for (let y = box.top + 40; y < box.bottom - 40; y += 10) {
          for (let x = box.left + 60; x < box.right - 20; x += 10) {
            if (corners.every(([cx, cy]) => Math.hypot(cx - x, cy - y) > 90)) return {x, y};
          }
        }
        return null;
      })()`);
    await touch(empty);
    const nothing = await tip();
    const focused = await evaluate("document.activeElement.id");
    const at4 = await chartPoint(0, 4);
    await touch(at4);
    const tapped = await tip();
    await touch(at4);
    const again = await tip();
    await touch(await chartPoint(1, 8));
    const other = await tip();
    // A drag along the first row from year 5 to year 9, mostly sideways.
    const [from, to] = [await chartPoint(0, 5), await chartPoint(0, 9)];
    const steps = Array.from({ length: 9 }, (_, i) => ({
      x: from.x + ((to.x - from.x) * i) / 8,
      y: from.y + ((to.y - from.y) * i) / 8,
    }));
    await touch(...steps);
    const dragged = await tip();
    check(
      nothing === "" &&
        focused === "chart-frame" &&
        tapped === tipWanted(4, fourYears[3]) &&
        again === tapped &&
        other === tipWanted(5, fiveYears[7]) &&
        dragged === tipWanted(4, fourYears[8]),
      "a tap away from the lines shows nothing, a tap shows the point under the finger, the same tap again " +
        "keeps it, a drag follows the finger",
      JSON.stringify({ empty, nothing, focused, tapped, again, other, dragged }),
    );
    // A swipe up over the chart scrolls the page, as over anything else.
    const before = await evaluate("scrollY");
    const centre = await chartPoint(0, 4);
    await touch(...Array.from({ length: 8 }, (_, i) => ({ x: centre.x, y: centre.y - 25 * i })));
    await sleep(300);
    check(
      (await evaluate("getComputedStyle(document.getElementById('chart-frame')).touchAction")) === "pan-y" &&
        (await evaluate("scrollY")) > before + 50,
      "a finger moved up the chart scrolls the page",
      `${before} then ${await evaluate("scrollY")}`,
    );
  });

  await t.test("the months: their exact totals below them, and a line on the cents", async () => {
    await page.tap("#periods > summary");
    for (let i = 0; i < 40 && !(await evaluate("document.querySelector('#periods-table tbody tr') !== null")); ++i) {
      await sleep(50);
    }
    const totals = await json(`[...document.querySelectorAll("#periods-totals > *")].map((c) => c.textContent)`);
    const sums = rows[0].period_totals;
    check(
      JSON.stringify(totals) === JSON.stringify(["Total", "", de(sums.payment), de(sums.interest)]) &&
        (await evaluate("document.getElementById('periods-note').checkVisibility()")),
      "every payment and all the months' interest, exactly, as de-DE writes them, and the line on the cents in sight",
      `${JSON.stringify(totals)} where ${JSON.stringify(sums)}`,
    );
  });

  await t.test("axe-core with the console's table and the months open", async () => {
    await page.tap("#console-table > summary");
    const { violations } = await axeViolations(page, readFileSync(options.axe, "utf8"));
    check(violations.length === 0, "no violation", violations.join("\n    "));
    await page.tap("#console-table > summary");
  });

  await t.test("the downloads: named by the inputs as a link writes them, every cell plain", async () => {
    // A German student's 6,53 is the link's 6.53.
    await evaluate("document.getElementById('rate').focus()");
    await page.clearField();
    await page.typeKeys("6,53");
    await sleep(300);
    await page.tap("#download");
    const schedules = (await downloaded(page, csvFileName("schedules", fields, plan))).split("\r\n");
    const [first] = four.years;
    await page.tap("#download-periods");
    const months = (await downloaded(page, csvFileName("months", fields, plan, "4", "years"))).split("\r\n");
    const inputs = "6.53,7500.00,500.00,12,loan,6,4,4";
    check(
      schedules[1] === `${inputs},1,${first.balance},${first.loan},,${first.interest}` &&
        months.at(-2) === `${inputs},exact total,,,${four.total_borrowed},${four.total_paid},${four.total_interest}` &&
        months.at(-1) === "",
      "the schedules' and the months' CSVs, plain, with the inputs, the months' ending in their exact totals",
      `${schedules[1]}\n    ${months.at(-2)}`,
    );
  });

  await t.test("Use: the payment and its line in the reader's style", async () => {
    // Wide enough for the whole table.
    await page.setUp({ width: 1280, height: 900 });
    const payment = await evaluate(
      `document.querySelector('#projection tr[data-years="10"] td[data-field=payment-needed]').dataset.value`,
    );
    await page.tap(`#projection tr[data-years="10"] button.use`);
    await sleep(200);
    check(
      (await text("#use-status")) === `The payment is now ${de(payment)}, for 10 years of study.` &&
        (await evaluate("document.getElementById('payment').value")) === de(payment),
      "Use writes the payment as the reader does, and says so",
      `${await text("#use-status")} / ${await evaluate("document.getElementById('payment').value")} / ${payment}`,
    );
  });

  await t.test("an infinite debt: its CSV in words, the note in the reader's style", async () => {
    await page.open(planQuery(["5", "1e308", "100"]));
    await page.tap("#download-results");
    const line = (await downloaded(page, csvFileName("results", ["5", "1e308", "100"]))).split("\r\n")[1];
    check(
      (await text("#notes")).includes("about 1,8 × 10^308") &&
        line.split(",").includes("infinite") &&
        !line.split(",").some((cell) => /^[-+=@]/.test(cell) && !/^[-+]?\d/.test(cell)),
      'infinity written "infinite" in the CSV, the largest amount as de-DE writes it',
      line,
    );
  });
});

testNoConsoleMessage();
