// The page's words (web/page/words.js) taken alone: study years written as
// prose and compactly, runs anywhere in the list, and the summary of results
// the module computes, against sentences written out by hand from the
// console's tables.
// Usage: node words_test.mjs --module=PAGE_WASM_GZ
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { compute, moduleLayout, unpackCore } from "../page/core.js";
import { plainStyle } from "../page/number_style.js";
import {
  changeWords,
  compact,
  notes,
  summary,
  timeChange,
  timeWords,
  waitingSummary,
  yearsText,
} from "../page/words.js";
import { check, commandOptions } from "./helpers.mjs";

const options = commandOptions(["module"]);
const core = await unpackCore(readFileSync(options.module));
const layout = moduleLayout(core);

test("study years in prose and compactly", async (t) => {
  for (const [years, prose, short] of [
    [[4], "4", "4"],
    [[4, 5], "4 and 5", "4, 5"],
    [[4, 6], "4 and 6", "4, 6"],
    [[4, 5, 6], "4 to 6", "4–6"],
    [[4, 5, 6, 7, 8, 9, 10], "4 to 10", "4–10"],
    [[4, 6, 8], "4, 6 and 8", "4, 6, 8"],
    [[4, 5, 7], "4, 5 and 7", "4, 5, 7"],
    [[4, 5, 6, 8], "4 to 6 and 8", "4–6, 8"],
    [[4, 6, 7, 8], "4 and 6 to 8", "4, 6–8"],
    [[4, 5, 6, 8, 9, 10], "4 to 6 and 8 to 10", "4–6, 8–10"],
    [[4, 5, 7, 8, 9], "4, 5 and 7 to 9", "4, 5, 7–9"],
  ]) {
    await t.test(years.join(" "), () => {
      check(yearsText(years) === prose, `prose: ${prose}`, yearsText(years));
      check(yearsText(years, compact) === short, `compact: ${short}`, yearsText(years, compact));
    });
  }
});

test("the summary of a result", async (t) => {
  for (const [fields, said] of [
    [
      ["5", "1000", "500"],
      "Debt at graduation from 4525.63 (4 years of study) to 13206.79 (10). 4 to 7 years of study: repaid in 13 to " +
        "40 years; 8 to 10 years of study: not repaid within 100 years.",
    ],
    [
      ["0", "0", "0"],
      "Debt at graduation from 0.00 (4 years of study) to 0.00 (10). 4 to 10 years of study: nothing owed.",
    ],
    [
      ["0", "1000", "1000"],
      "Debt at graduation from 4000.00 (4 years of study) to 10000.00 (10). 4 to 10 years of study: repaid in 4 to " +
        "10 years.",
    ],
  ]) {
    await t.test(fields.join(" / "), () => {
      const [rate, loan, payment] = fields;
      const written = summary(compute(core, layout, { rate, loan, payment }, 4), layout.max_payment_years, plainStyle);
      check(written === said, said, written);
    });
  }
});

test("the summary while fields wait for numbers", async (t) => {
  for (const [waiting, judged, said] of [
    [["payment"], [], "The projection shows once the payment holds a number."],
    [["rate", "loan"], [], "The projection shows once the interest rate and loan hold numbers."],
    [["rate", "loan"], ["loan"], "Check the loan."],
    [["rate", "payment"], ["rate", "payment"], "Check the interest rate and payment."],
  ]) {
    await t.test(`${waiting} waiting, ${judged} judged`, () => {
      check(waitingSummary(waiting, judged) === said, said, waitingSummary(waiting, judged));
    });
  }
});

test("a change under a figure: the core's difference with its sign, or words", async (t) => {
  for (const [difference, said] of [
    ["500.00", "+500.00"],
    ["-0.01", "-0.01"],
    ["0.00", "no change"],
    ["+INF", "+INF"],
    ["-INF", "-INF"],
    ["+NAN", "not comparable"],
    ["12345678901234567890000000.00", "+12345678901234567890000000.00"],
  ]) {
    await t.test(difference, () =>
      check(changeWords(difference, plainStyle) === said, said, changeWords(difference, plainStyle)),
    );
  }
});

test("a change of the repayment time, in words where the cap stands in for a count", async (t) => {
  const row = (outcome, change, pinnedOutcome, pinnedPeriods, perYear = 1) => ({
    outcome,
    change: {
      cells: { payment_years: String(change) },
      pinned_outcome: pinnedOutcome,
      pinned_periods: pinnedPeriods,
      pinned_per_year: perYear,
      time_per_year: perYear,
    },
  });
  for (const [name, given, said] of [
    ["one more", row("repaid", 1, "repaid", 12), "+1 year"],
    ["fewer", row("repaid", -12, "repaid", 25), "-12 years"],
    ["the same", row("repaid", 0, "repaid", 13), "no change"],
    ["now nothing owed", row("nothing_owed", -13, "repaid", 13), "-13 years"],
    // 100 less 40 would be 60 more years, but the count stopped at 100.
    ["now at the cap", row("never_falls", 60, "repaid", 40), "pinned: 40 years"],
    ["pinned repaid in a year", row("not_repaid", 99, "repaid", 1), "pinned: 1 year"],
    ["now repaid", row("repaid", -60, "not_repaid", 100), "pinned: not repaid"],
    ["both at the cap", row("never_falls", 0, "never_falls", 100), "not repaid either way"],
    ["pinned infinite", row("repaid", -90, "infinite", 100), "pinned: infinite debt"],
    ["pinned nothing owed", row("never_falls", 100, "nothing_owed", 0), "pinned: nothing owed"],
    ["months more", row("repaid", 14, "repaid", 100, 12), "+1 year 2 months"],
    ["a month less", row("repaid", -1, "repaid", 100, 12), "-1 month"],
    ["pinned monthly, at the cap now", row("never_falls", 1100, "repaid", 148, 12), "pinned: 12 years 4 months"],
  ]) {
    await t.test(name, () => check(timeChange(given) === said, said, timeChange(given)));
  }
});

test("a repayment time in years, or in years and months", async (t) => {
  for (const [periods, perYear, said] of [
    [13, 1, "13 years"],
    [1, 1, "1 year"],
    [148, 12, "12 years 4 months"],
    [12, 12, "1 year"],
    [13, 12, "1 year 1 month"],
    [5, 12, "5 months"],
    [1200, 12, "100 years"],
    [-25, 12, "-2 years 1 month"],
  ]) {
    await t.test(said, () => check(timeWords(periods, perYear) === said, said, timeWords(periods, perYear)));
  }
});

test("the rows that fall too slowly, in one sentence", () => {
  // At 1 % the payment of 100 clears 4 to 6 years of study and never
  // catches up with 10; 7 to 9 fall, but slower than the count.
  const said = notes(
    compute(core, layout, { rate: "1", loan: "1000", payment: "100" }, 4),
    layout.max_payment_years,
    plainStyle,
  );
  check(
    said.length === 3 &&
      /^With 7 to 9 years of study the debt falls, but \d+\.\d\d, \d+\.\d\d and \d+\.\d\d are still owed after 100 years of repayment\.$/.test(
        said[2],
      ),
    "one sentence names every slow row's balance",
    JSON.stringify(said),
  );
});
