// The page's words (web/page/words.js) taken alone: study years written as
// prose and compactly, runs anywhere in the list, and the summary of results
// the module computes, against sentences written out by hand from the
// console's tables; a number read in the plain form of links and file
// names; the model told for 1, 2 and 4 years of study with each
// start of interest, yearly and monthly, in en-US's and de-DE's style, the
// line under the answer, each against sentences written out here with the
// plan reference's figures (schedule_reference --plan), and a comparison's
// changes under each figure, from its exact differences (--plan-difference)
// and the words written out in expected.mjs.
// Usage: node words_test.mjs --module=PAGE_WASM_GZ --reference=SCHEDULE_REFERENCE
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { cellOf } from "../page/cells.js";
import { compute, moduleLayout, unpackCore } from "../page/core.js";
import { plainStyle } from "../page/number_style.js";
import {
  answerWhy,
  changeWords,
  compact,
  modelWords,
  notes,
  summary,
  timeChange,
  timeWords,
  waitingSummary,
  yearsText,
} from "../page/words.js";
import { amountChangesWanted, counted, grouped, localeStyles } from "./expected.mjs";
import { check, commandOptions, referenceOf } from "./helpers.mjs";

const options = commandOptions(["module", "reference"]);
const reference = referenceOf(options.reference);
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

// The model's sentences as a student must read them, written out with the
// plan reference's row of `n` study years (`row`) for the fields and plan
// `texts`, in `locale`'s style; `later` says how the study years after the
// first go.
function modelWanted(texts, row, n, later, locale) {
  const amount = (text) => grouped(text, locale);
  const { decimal } = localeStyles[locale];
  const rate = texts.rate.replace(".", decimal);
  const monthly = texts.per_year === "12";
  const period = monthly ? "month" : "year";
  const grace = Number(texts.grace);
  const step = `the first ${period}’s interest on ${amount(row.first_step.balance)} is ${amount(row.first_step.interest)}`;
  const hundredth = `0${decimal}01`;
  const factor = monthly
    ? `${rate} % a year is ${rate}/12 % a month: each month the balance is multiplied by 1 + ${rate}/1200, worked ` +
      `as ${hundredth} × ${rate}, divided by 12, plus 1, each step rounded to 64 bits: ${step}`
    : `${rate} % a year: each year the balance is multiplied by 1 + ${rate}/100, worked as ${hundredth} × ${rate} ` +
      `plus 1, each step rounded to 64 bits: ${step}`;
  const [first] = row.years;
  const study = `With ${counted(n, "year")} of study.`;
  const sentences = [
    texts.interest_from === "loan"
      ? `${study} ${factor}. Year 1: you borrow ${amount(first.loan)}; with the year’s interest, ` +
        `${amount(first.interest)}, you owe ${amount(first.balance)} at its end. ${later}: at graduation you owe ` +
        `${amount(row.graduation_debt)}.`
      : `${study} Each study year adds the loan, ${amount(first.loan)}, without interest: at graduation you owe ` +
        `${amount(row.graduation_debt)}. ${factor}.`,
  ];
  if (grace > 0) {
    sentences.push(
      texts.interest_from === "repayment"
        ? `Then ${counted(grace, period)} of grace, without interest or payment.`
        : `Then ${counted(grace, period)} of grace: no payment, and the interest brings the balance to ` +
            `${amount(row.repayment_start)} by the first payment.`,
    );
  }
  sentences.push(
    `Repayment ${period} 1: ${amount(row.first_interest)} of interest is added: ${amount(row.first_with_interest)}; ` +
      `then you pay ${amount(`${texts.payment}.00`)}: you owe ${amount(row.first_balance)}. So on, ${period} by ` +
      `${period}, until nothing is owed or 100 years have passed; the last payment is only what is owed.`,
    "The chart and the schedule count the years from the first year of study: with " +
      `${counted(n, "year")} of study, their last year, year ${row.years.length}, holds the last payment.`,
  );
  if (monthly || texts.interest_from !== "loan" || grace > 0) {
    sentences.push(
      "Lenders that charge simple interest during study and add it at repayment, or that round each " +
        `${period}’s interest to cents, will differ from these figures by a few cents.`,
    );
  }
  return sentences;
}

test("the model told for 1, 2 and 4 years of study, each start of interest, yearly and monthly", async (t) => {
  const plans = [
    { rate: "4.5", loan: "1000", payment: "500", per_year: "1", grace: "0" },
    { rate: "4.5", loan: "1000", payment: "500", per_year: "1", grace: "1" },
    { rate: "4.5", loan: "1000", payment: "40", per_year: "12", grace: "2" },
  ];
  for (const plan of plans) {
    for (const interestFrom of ["loan", "graduation", "repayment"]) {
      const texts = { ...plan, interest_from: interestFrom, from: "1" };
      const rows = reference.plan([texts.rate, texts.loan, texts.payment], texts);
      for (const [n, later] of [
        [1, "That year is the only one"],
        [2, "Year 2 goes the same way, adding the loan and then a year’s interest"],
        [4, "Years 2 to 4 go the same way, each adding the loan and then a year’s interest"],
      ]) {
        const name = `${n} years, ${plan.per_year} a year, ${plan.grace} grace, interest from ${interestFrom}`;
        await t.test(name, () => {
          const result = compute(core, layout, texts, n);
          for (const locale of ["en-US", "de-DE"]) {
            const said = modelWords(result, layout.max_payment_years, localeStyles[locale]);
            const wanted = modelWanted(texts, rows[n - 1], n, later, locale);
            const at = said.findIndex((sentence, i) => sentence !== wanted[i]);
            check(
              at === -1 && said.length === wanted.length,
              `in ${locale}, the model's sentences, with the reference's figures`,
              `sentence ${at}:\n    ${said[at]}\n    where\n    ${wanted[at]}`,
            );
          }
        });
      }
    }
  }
});

test("the line under the answer: why a debt is not repaid, or what its last payment is", async (t) => {
  for (const [name, fields, years, wanted] of [
    [
      "a last payment of what was owed",
      ["5", "1000", "500"],
      4,
      (row) => `The last payment, ${row.last_payment}, is only what was still owed.`,
    ],
    // At 0 % the last of eight payments of 500.00 is a whole one.
    [
      "a last payment that is a whole one",
      ["0", "1000", "500"],
      4,
      (row) => `The last payment, ${row.last_payment}, is a whole one, exactly what was still owed.`,
    ],
    [
      "a debt that never falls",
      ["5", "1000", "500"],
      8,
      (row) =>
        `Not repaid within 100 years: the payment is no more than the first year’s interest, ${row.first_interest}. ` +
        "The totals cover 100 years.",
    ],
  ]) {
    await t.test(name, () => {
      const result = compute(core, layout, { rate: fields[0], loan: fields[1], payment: fields[2] }, years);
      const row = reference.plan(fields)[years - 4];
      const line = answerWhy(
        result.rows[years - 4],
        result.inputs,
        layout.max_payment_years,
        plainStyle,
        result.schedule.totals.last_payment,
      );
      check(line === wanted(row), wanted(row), line);
    });
  }
});

test("a comparison's change under each amount: the reference's difference, or words", async (t) => {
  const columns = layout.tables.results.filter((c) => c.on_page && c.kind === "amount");
  for (const [name, now, pinned] of [
    ["a higher payment, every row repaid", ["5", "1000", "900"], ["5", "1000", "800"]],
    ["a higher payment, rows that never fall either way", ["5", "1000", "505"], ["5", "1000", "500"]],
    ["a higher rate, rows that never fall either way", ["6", "1000", "500"], ["5", "1000", "500"]],
  ]) {
    await t.test(name, () => {
      const texts = (f) => ({ rate: f[0], loan: f[1], payment: f[2] });
      const result = compute(core, layout, texts(now), 4, texts(pinned));
      const differences = reference.difference(now, {}, pinned, {});
      const [a, b] = [reference.plan(now), reference.plan(pinned)];
      const context = {
        cap: layout.max_payment_years,
        texts: result.inputs,
        comparing: true,
        style: localeStyles["en-US"],
      };
      const faults = [];
      result.rows.forEach((row, i) => {
        const wanted = amountChangesWanted(differences[i], a[i], b[i]);
        for (const column of columns) {
          const change = cellOf(column, row, context).change;
          if (change !== wanted[column.key]) {
            faults.push(`${row.study_years} years, ${column.key}: ${change} where ${wanted[column.key]}`);
          }
        }
      });
      check(faults.length === 0, "each change as the reference's difference says it", faults.join("\n    "));
    });
  }
});
