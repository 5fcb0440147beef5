// The page's words: the sentences under the table, the live summary, each
// row's fate, the results table's words and changes, the model told with the
// result's figures, the totals' names, the chart's titles and the lines that
// the buttons and the chart's points say. Plain functions of a result (as
// core.js gives it) and of the repayment cap (`cap`, the core's
// max_payment_years); nothing here reads or changes the document, and
// nothing computes a figure: every amount, difference and count is the
// core's text or number, only placed in words.
import { neededOutcomes, outcomes } from "./outcomes.js";

// The fields by their ids, as the sentences name them.
export const fieldWords = { rate: "interest rate", loan: "loan", payment: "payment", within: "years to repay within" };
const named = (ids) => ids.map((id) => fieldWords[id]).join(" and ");

// Study years as prose ("4", "4 and 5", "4 to 7", "4 to 6 and 8") or, where
// room is short, compact ("4", "4, 5", "4–7", "4–6, 8"): a run of three or
// more years is written as its ends.
export const prose = { run: " to ", between: ", ", last: " and " };
export const compact = { run: "–", between: ", ", last: ", " };
// Items as prose: "a", "a and b", "a, b and c".
const listText = (items) =>
  items.length > 1 ? `${items.slice(0, -1).join(", ")} and ${items[items.length - 1]}` : items.join("");

export function yearsText(years, style = prose) {
  const parts = [];
  for (let i = 0; i < years.length;) {
    let j = i;
    while (j + 1 < years.length && years[j + 1] === years[j] + 1) ++j;
    if (j - i >= 2) parts.push(`${years[i]}${style.run}${years[j]}`);
    else parts.push(...years.slice(i, j + 1).map(String));
    i = j + 1;
  }
  return parts.length > 1
    ? `${parts.slice(0, -1).join(style.between)}${style.last}${parts[parts.length - 1]}`
    : parts.join("");
}

function rowsWith(result, ...wanted) {
  return result.rows.filter((row) => wanted.includes(row.outcome));
}

const studyYearsOf = (rows) => yearsText(rows.map((row) => row.study_years));

// Sentences under the table, each only where it applies.
export function notes(result, cap) {
  const said = [];
  if (result.loan_negative) {
    said.push(
      "A negative loan is money received each study year rather than borrowed, so the balance at graduation is " +
        "not positive: nothing is owed and nothing is repaid.",
    );
  }
  if (result.payment_negative) {
    said.push(
      "A negative payment is not a payment: each repayment year the debt grows by it, besides the interest, so " +
        "a debt is never repaid.",
    );
  }
  const unpaid = rowsWith(result, outcomes.neverFalls, outcomes.notRepaid);
  const infinite = rowsWith(result, outcomes.infinite);
  if (unpaid.length) {
    said.push(
      `With ${studyYearsOf(unpaid)} years of study the debt is not repaid ` +
        `within ${cap} years: the table’s ${cap} means the count stopped there.`,
    );
  }
  const level = rowsWith(result, outcomes.neverFalls);
  if (level.length) {
    const more = level.slice(1);
    said.push(
      `The payment, ${result.payment}, is no more than the interest of the first repayment year, ` +
        `${level[0].first_interest} with ${level[0].study_years} years of study` +
        `${more.length ? ` (more with ${studyYearsOf(more)})` : ""}: ` +
        `${level.length > 1 ? "those debts never fall" : "that debt never falls"}.`,
    );
  }
  const slow = rowsWith(result, outcomes.notRepaid);
  if (slow.length) {
    const left = slow.map((row) => row.last_balance);
    said.push(
      `With ${studyYearsOf(slow)} years of study the debt falls, but ${listText(left)} ` +
        `${slow.length > 1 ? "are" : "is"} still owed after ${cap} years of repayment.`,
    );
  }
  const atLimit = result.rows.filter((row) => row.outcome === outcomes.repaid && row.payment_years === cap);
  if (atLimit.length) {
    said.push(
      `With ${studyYearsOf(atLimit)} years of study the debt is repaid in the ${cap}th year, just within the count.`,
    );
  }
  if (infinite.length) {
    said.push(
      `With ${studyYearsOf(infinite)} years of study the balance passes the largest amount the arithmetic ` +
        "holds, about 1.8 × 10^308, and the table writes it as +INF or -INF.",
    );
  }
  return said;
}

// The short fate of a row, for the legend, the schedule's caption and the
// summary.
export function fate(row, cap) {
  switch (row.outcome) {
    case outcomes.repaid:
      return `repaid in ${row.payment_years} year${row.payment_years === 1 ? "" : "s"}`;
    case outcomes.nothingOwed:
      return "nothing owed";
    case outcomes.neverFalls:
      return "never falls, not repaid";
    case outcomes.notRepaid:
      return `not repaid in ${cap} years`;
    default:
      return "beyond the largest amount";
  }
}

export const studyWords = (studyYears) => `${studyYears} years of study`;
export const rowWords = (row, cap) => `${studyWords(row.study_years)}: ${fate(row, cap)}`;

// The live summary of a result.
export function summary(result, cap) {
  const repaid = rowsWith(result, outcomes.repaid);
  const parts = [];
  if (repaid.length) {
    const years = repaid.map((row) => row.payment_years);
    const low = Math.min(...years);
    const high = Math.max(...years);
    parts.push(`${studyYearsOf(repaid)} years of study: repaid in ${low === high ? low : `${low} to ${high}`} years`);
  }
  const unpaid = rowsWith(result, outcomes.neverFalls, outcomes.notRepaid);
  if (unpaid.length) parts.push(`${studyYearsOf(unpaid)}: not repaid within ${cap} years`);
  const nothing = rowsWith(result, outcomes.nothingOwed);
  if (nothing.length) parts.push(`${studyYearsOf(nothing)}: nothing owed`);
  const infinite = rowsWith(result, outcomes.infinite);
  if (infinite.length) parts.push(`${studyYearsOf(infinite)}: beyond the largest amount`);
  const first = result.rows[0];
  const last = result.rows[result.rows.length - 1];
  return (
    `Debt at graduation from ${first.graduation_debt} (${first.study_years} years of study) to ` +
    `${last.graduation_debt} (${last.study_years}). ${parts.join("; ")}.`
  );
}

export const firstPrompt = "Enter an interest rate, a loan and a payment to see the projection.";

// The summary while no result shows: the fields judged wrong, or else those
// still waiting for a number (`waiting` and `judged` are field ids).
export function waitingSummary(waiting, judged, kept = false) {
  const still = kept ? " The results shown are still those of the last numbers that worked." : "";
  if (judged.length) return `Check the ${named(judged)}.${still}`;
  if (kept)
    return `The results shown are those of the last numbers that worked, until the ${named(waiting)} ${
      waiting.length > 1 ? "hold numbers" : "holds a number"
    }.`;
  return `The projection shows once the ${named(waiting)} ${waiting.length > 1 ? "hold numbers" : "holds a number"}.`;
}

// Under a frame whose content is wider than it is.
export const scrollCue = (what) => `Some amounts are long: scroll the ${what} sideways.`;
export const wideTableCue = "The table is wider than the screen: scroll it sideways.";

export const noSchedule = "The schedule appears with a projection.";
export const noModel =
  "Here the first study year and the first repayment year are worked through with your numbers, once they are a projection.";

// The totals under a schedule, named, with the balance left or overpaid
// where there is one.
export function totals(schedule) {
  const entries = [
    ["Total borrowed", schedule.borrowed],
    ["Total paid", schedule.paid],
    ["Interest", schedule.interest],
  ];
  if (schedule.outcome === outcomes.repaid && schedule.overpaid !== "0.00") {
    entries.push(["Paid beyond what was owed", schedule.overpaid]);
  } else if (schedule.outcome !== outcomes.repaid) {
    const left = schedule.outcome === outcomes.nothingOwed ? "Balance at graduation" : "Still owed after the last year";
    entries.push([left, schedule.last_balance]);
  }
  return entries;
}

// The chart's titles and the words of its marks and points.
export const chartWords = { balance: "Balance", year: "Year", zeroOrLess: "≤ 0" };
export const infinityText = (up) => (up ? "+INF" : "-INF");

// A point of the chart, from its row's schedule as the core writes it
// (`fields`: the year, the balance at its end, the loan in a study year,
// the payment in a repayment year, the year's interest); `off` when the
// balance lies off the chart. The tip's lines, and the sentence read out.
export function pointWords(studyYears, fields, off) {
  const [year, balance, loan, payment, interest] = fields;
  const heading = `${studyWords(studyYears)}, year ${year}`;
  const figures = [
    ["Balance", `${balance}${off ? " (off the chart)" : ""}`],
    ["Loan", loan],
    ["Payment", payment],
    ["Interest", interest],
  ].filter(([, value]) => value !== "");
  return {
    tip: [heading, ...figures.map(([name, value]) => `${name} ${value}`)].join("\n"),
    spoken: `${heading}: ${figures.map(([name, value]) => `${name.toLowerCase()} ${value}`).join(", ")}`,
  };
}

// What the buttons say they did.
export const actionWords = {
  copiedTable: "Copied the table.",
  noTable: "There is no table to copy yet.",
  copiedLink: "Copied the link.",
  downloaded: "Downloaded every schedule as CSV.",
  downloadedResults: "Downloaded the results table as CSV.",
  noCsv: "The CSV needs a projection first.",
  noPin: "There is no result to compare with yet.",
  unpinned: "Stopped comparing.",
};
// The inputs of a result, as the core writes them.
export const inputsWords = (inputs) =>
  `${inputs.rate} % a year, a loan of ${inputs.loan} and a payment of ${inputs.payment}`;
export const pinnedWords = (inputs) => `Pinned ${inputsWords(inputs)}: change any field to see the difference.`;
export const usedWords = (payment) => `The payment is now ${payment}.`;

// Which inputs the results shown are for: the example's, the fields' as they
// stand, or (`kept`) the last that all held numbers, kept while a field
// does not; the summary and the messages say which.
export function resultFor(result, example, kept) {
  if (example) return `An example, for ${inputsWords(result)}: change any field for your own.`;
  if (kept) return `Kept: the results for ${inputsWords(result)}, the last numbers that worked.`;
  return `The results for ${inputsWords(result)}.`;
}

// The results table: its caption and headings, a row's repayment years, the
// payment that repays it within the years asked, or why there is none.
const yearsOf = (n) => `${n} year${n === 1 ? "" : "s"}`;
export const resultsCaption = (within) =>
  `Each length of study: its debt at graduation, its repayment, and the payment that repays it within ${yearsOf(within)}.`;
export const neededHeading = (within) => `Payment to repay within ${yearsOf(within)}`;
export function yearsWords(outcome, paymentYears, cap) {
  switch (outcome) {
    case outcomes.repaid:
      return String(paymentYears);
    case outcomes.nothingOwed:
      return "none: nothing owed";
    case outcomes.infinite:
      return "never: infinite debt";
    default:
      return `not repaid within ${cap} years`;
  }
}
export const neededWords = (outcome) =>
  outcome === neededOutcomes.nothingOwed ? "none: nothing owed" : "none can: infinite debt";
export const useWords = (payment, studyYears) => `Use ${payment} as the payment (${studyYears} years of study)`;

// Under a figure, its change from the pinned inputs' figure: the core's
// difference with its sign, or words where the years at the cap cannot be
// subtracted.
export function changeWords(text) {
  if (text.includes("NAN")) return "not comparable";
  if (/^-?0(\.00)?$/.test(text)) return "no change";
  return /^[-+]/.test(text) ? text : `+${text}`;
}
export function yearsChange(row) {
  const { change } = row;
  const counted = (outcome) => outcome === outcomes.repaid || outcome === outcomes.nothingOwed;
  if (counted(row.outcome) && counted(change.pinned_outcome)) {
    const said = changeWords(String(change.payment_years));
    return said === "no change" ? said : `${said} year${/^[-+]1$/.test(said) ? "" : "s"}`;
  }
  const pinned = {
    [outcomes.repaid]: yearsOf(change.pinned_payment_years),
    [outcomes.nothingOwed]: "nothing owed",
    [outcomes.infinite]: "infinite debt",
  };
  return `pinned: ${pinned[change.pinned_outcome] ?? "not repaid"}`;
}
export const comparisonWords = (pinned) =>
  pinned.ready
    ? `Compared with the pinned ${inputsWords(pinned)}, repaid within ${yearsOf(pinned.within)}: under each ` +
      "figure, its change."
    : "The link’s pinned inputs are not all numbers, so nothing is compared.";

// The model told with a result's figures: its first study year, its first
// repayment year, and how the years of repayment are counted.
export function modelWords(result, cap) {
  const model = result.model;
  const n = model.study_years;
  const row = result.rows.find((r) => r.study_years === n);
  const rate = `${result.rate} %`;
  const said = [
    `With ${n} years of study. Year 1: you borrow ${result.loan}; at the end of the year ${rate} interest on ` +
      `${result.loan}, ${model.interest}, is added: you owe ${model.balance}. Years 2 to ${n} go the same way, ` +
      `each adding the loan and then a year’s interest: at graduation you owe ${model.graduation_debt}.`,
  ];
  const repayment = model.repayment;
  if (!repayment) {
    said.push("Nothing is owed at graduation, so there is no repayment year.");
    return said;
  }
  const repaid = row.outcome === outcomes.repaid && row.payment_years === 1;
  said.push(
    `Repayment year 1: ${rate} interest on ${model.graduation_debt}, ${repayment.interest}, is added: ` +
      `${repayment.with_interest}; then you pay ${result.payment}: ` +
      (repaid
        ? `the debt is repaid${repayment.overpaid === "0.00" ? "" : `, ${repayment.overpaid} of the payment beyond it`}.`
        : `you owe ${repayment.balance}.`) +
      ` So on, year by year, until nothing is owed or ${cap} years have passed.`,
  );
  said.push(
    `The chart and the schedule count the years from the first year of study: with ${n} years of study, their ` +
      `year ${row.years} is repayment year ${row.payment_years}` +
      `${row.outcome === outcomes.repaid ? ", the last" : ", where the count stops"}.`,
  );
  return said;
}
