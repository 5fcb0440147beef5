// The page's payment plans, cell by cell: the module's answer (its JSON, as
// the page's own script reads it) against the plan's exact reference
// (tests/support/plan_reference, through schedule_reference --plan), for
// monthly payments with 0, 1, 6 and 12 months' grace and yearly payments
// with 0, 1 and 2 years' grace, interest from the loan, from graduation and
// from repayment, study lengths from 1 and from 4, and typical, capped,
// zero-rate, negative and huge inputs: every row's outcome, repayment
// periods, debt at graduation, totals, balance still owed and first
// period's interest; every row's schedule year by year and its balances at
// the end of each year; one row's periods; and the payment offered for each
// row: with it the reference repays within the years asked, with a cent
// less (the next smaller double from 2^46) it does not. The default plan's
// rows are the console's.
// Usage: node plan_test.mjs --module=CHECKED_WASM_GZ --reference=SCHEDULE_REFERENCE --console=CONSOLE_PROGRAM
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { compute, moduleLayout, periodsText, unpackCore } from "../page/core.js";
import { check, commandOptions, consoleTables } from "./helpers.mjs";

const options = commandOptions(["module", "reference", "console"]);
const core = await unpackCore(readFileSync(options.module));
const layout = moduleLayout(core);

function reference(...args) {
  const run = spawnSync(options.reference, args.map(String), { maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`schedule_reference ${args.join(" ")} failed: ${run.stderr}`);
  return JSON.parse(run.stdout.toString());
}

// Inputs for a yearly and a monthly plan: a payment of a year's or a
// month's size.
const inputs = {
  typical: { 1: ["5", "1000", "600"], 12: ["5", "1000", "50"] },
  capped: { 1: ["10", "1000", "100"], 12: ["10", "1000", "8"] },
  rate_zero: { 1: ["0", "1000", "1000"], 12: ["0", "1200", "100"] },
  negative_loan: { 1: ["3", "-250.5", "100"], 12: ["3", "-250.5", "10"] },
  negative_payment: { 1: ["5", "1000", "-10"], 12: ["5", "1000", "-1"] },
  huge: { 1: ["5", "1e300", "1e299"], 12: ["5", "1e300", "1e298"] },
  infinite: { 1: ["5", "1e308", "100"], 12: ["5", "1e308", "100"] },
};
const plans = [];
for (const [perYear, graces] of [
  [12, [0, 1, 6, 12]],
  [1, [0, 1, 2]],
]) {
  for (const grace of graces) {
    for (const from of ["loan", "graduation", "repayment"]) {
      for (const first of [1, 4]) plans.push({ perYear, grace, interestFrom: from, first });
    }
  }
}

const texts = (plan, [rate, loan, payment], within) => ({
  rate,
  loan,
  payment,
  within: String(within),
  per_year: String(plan.perYear),
  interest_from: plan.interestFrom,
  grace: String(plan.grace),
  from: String(plan.first),
});
const planArgs = (plan) => [plan.perYear, plan.interestFrom, plan.grace, plan.first];
const planName = (plan) =>
  `${plan.perYear} a year, interest from ${plan.interestFrom}, grace ${plan.grace}, from ${plan.first}`;

test("every plan's rows, schedules and periods are the exact reference's", async (t) => {
  let n = 0;
  for (const plan of plans) {
    for (const [name, byPlan] of Object.entries(inputs)) {
      const fields = byPlan[plan.perYear];
      const within = n++ % 2 ? 100 : 10;
      await t.test(`${planName(plan)}: ${name}`, () => {
        const given = texts(plan, fields, within);
        const result = compute(core, layout, given, plan.first);
        check(result.ready, "a result", JSON.stringify(result.fields));
        const offered = result.rows.map((row) => (row.needed.outcome === "payment" ? row.needed.payment : "-"));
        const expected = reference(
          "--plan",
          ...planArgs(plan),
          ...fields,
          `--periods=${10}`,
          `--within=${within}`,
          ...offered,
        );
        check(result.rows.length === expected.length, `rows from ${plan.first} to 10`, String(result.rows.length));
        result.rows.forEach((row, i) => {
          const want = expected[i];
          const where = `${row.study_years} years of study`;
          const cells = row.cells;
          const same = (what, found, wanted) => check(found === wanted, `${where}: ${what} ${wanted}`, String(found));
          same("study years", row.study_years, want.study_years);
          same("outcome", row.outcome, want.outcome);
          same("periods", row.periods, want.periods);
          same("payment_years cell", cells.payment_years, String(want.periods));
          same("graduation debt", cells.graduation_debt, want.graduation_debt);
          same("total paid", cells.total_paid, want.total_paid);
          same("total interest", cells.total_interest, want.total_interest);
          same("still owed", cells.still_owed, want.still_owed);
          same("first interest", row.first_interest, want.first_interest);
          same("years", row.years, want.years.length);
          // The chart's balances: each year's end, as the schedule writes it.
          const schedule = compute(core, layout, given, row.study_years);
          check(schedule.ready, "a result");
          const lines = schedule.schedule.rows;
          same("schedule years", lines.length, want.years.length);
          want.years.forEach((y, k) => {
            const line = lines[k];
            const wanted = [String(y.year), y.balance, y.loan, y.payment, y.interest];
            const found = [line.year, line.balance, line.loan, line.payment, line.interest];
            check(JSON.stringify(found) === JSON.stringify(wanted), `${where}, year ${y.year}`, JSON.stringify(found));
          });
          same("schedule's total paid", schedule.schedule.totals.paid, want.total_paid);
          same("schedule's still owed", schedule.schedule.totals.still_owed, want.still_owed);
          if (want.last_payment !== undefined)
            same("last payment", schedule.schedule.totals.last_payment, want.last_payment);
          // The payment offered repays within the years asked; a cent less does not.
          if (row.needed.outcome === "payment") {
            check(
              want.with >= 1 && want.with <= within * plan.perYear && want.below === -1,
              `${where}: ${row.needed.payment} repays within ${within} years, a cent less does not`,
              `with ${want.with}, below ${want.below}`,
            );
            same("periods with it", row.needed.periods, want.with);
          } else {
            same("no payment", row.needed.outcome, want.owed ? "no_payment" : "nothing_owed");
          }
        });
        // One row's periods after graduation.
        const last = expected[expected.length - 1];
        const periods = JSON.parse(periodsText(core, layout, given, 10, "json"));
        const wanted = (last.period_rows ?? []).map((p) => [String(p.period), p.balance, p.payment, p.interest]);
        const found = (periods.rows ?? []).map((p) => [p.year, p.balance, p.payment, p.interest]);
        check(
          JSON.stringify(found) === JSON.stringify(wanted),
          "10 years of study, period by period",
          JSON.stringify(found).slice(0, 300),
        );
      });
    }
  }
});

test("the default plan's rows are the console's", () => {
  const scenarios = [];
  let state = 7;
  const next = () => (state = (state * 48271) % 2147483647) / 2147483647;
  for (let i = 0; i < 500; ++i) {
    scenarios.push([
      String(Math.floor(next() * 1500) / 100),
      (Math.floor(next() * 2000000) / 100).toFixed(2),
      (Math.floor(next() * 3000000) / 100).toFixed(2),
    ]);
  }
  const tables = consoleTables(options.console, scenarios);
  const wrong = [];
  scenarios.forEach(([rate, loan, payment], i) => {
    const result = compute(core, layout, { rate, loan, payment }, 4);
    if (!result.ready) return wrong.push(`${rate} ${loan} ${payment}: no result`);
    const lines = tables[i].split("\n").slice(2);
    result.rows.forEach((row, r) => {
      const [, debt, years] = lines[r].trim().split(/\s+/);
      if (row.cells.graduation_debt !== debt || row.cells.payment_years !== years) {
        wrong.push(
          `${rate} ${loan} ${payment}, ${row.study_years}: ${row.cells.graduation_debt} ${row.periods} ${lines[r]}`,
        );
      }
    });
    if (result.table !== tables[i]) wrong.push(`${rate} ${loan} ${payment}: the console's table`);
  });
  check(wrong.length === 0, `${wrong.length} rows differ from the console's`, wrong.slice(0, 5).join("\n"));
});
