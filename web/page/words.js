// @ts-check
// The page's words: the fields' labels, hints and choices, the plan in a
// line, the tables' headings, each row's repayment and why a debt is not
// repaid, the answer for the chosen length of study, the sentences under
// the table, the live summary, the results table's changes, the model told
// with the result's figures, the totals' names, the chart's titles and the
// lines that the buttons and the chart's points say, and the page's text
// that names the layout's numbers. Plain functions of a result (as core.js
// gives it), of the field texts, of the repayment cap (`cap`, the layout's
// max_payment_years) and of the reader's number style (`style`); nothing
// here reads or changes the document, and nothing computes a figure: every
// amount, difference and count is the core's text or number, only placed in
// words, each amount shown in the reader's style. Keys are the layout's
// (contract.d.ts), so a key spelt wrong fails the type check.
import { shownAmount, shownNumber } from "./number_style.js";

/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./contract").FieldTexts} FieldTexts */
/** @typedef {import("./contract").Outcome} Outcome */
/** @typedef {import("./contract").NeededOutcome} NeededOutcome */
/** @typedef {import("./contract").PageColumnKey} PageColumnKey */
/** @typedef {import("./contract").ScheduleColumnKey} ScheduleColumnKey */
/** @typedef {import("./contract").Layout} Layout */
/** @typedef {import("./contract").ReadyResult} ReadyResult */
/** @typedef {import("./contract").InputsJson} InputsJson */
/** @typedef {import("./contract").PinnedJson} PinnedJson */
/** @typedef {import("./contract").RowJson} RowJson */
/** @typedef {import("./contract").Change} Change */
/** @typedef {import("./contract").Schedule} Schedule */
/** @typedef {import("./contract").ScheduleRow} ScheduleRow */
/** @typedef {import("./number_style").NumberStyle} NumberStyle */

/** @param {Pick<FieldTexts, "per_year">} texts */
const monthly = (texts) => texts.per_year === "12";

/**
 * @param {number | string} n
 * @param {string} one
 */
const counted = (n, one) => `${n} ${one}${String(n) === "1" ? "" : "s"}`;
/** @param {number | string} n */
const yearsOf = (n) => counted(n, "year");

/**
 * Each field's label and hint beside it, and its name in sentences; the
 * hint may name the plan's period.
 * @type {Record<FieldKey, {label: string, hint: (texts: FieldTexts) => string, name: string}>}
 */
export const fieldWords = {
  rate: { label: "Interest rate", hint: () => "percent a year", name: "interest rate" },
  loan: { label: "Loan", hint: () => "borrowed each study year", name: "loan" },
  payment: {
    label: "Payment",
    hint: (texts) => (monthly(texts) ? "repaid each month" : "repaid each repayment year"),
    name: "payment",
  },
  within: { label: "Repaid within", hint: () => "years, for the payment needed", name: "years to repay within" },
  per_year: { label: "Payments", hint: () => "", name: "payments a year" },
  interest_from: { label: "Interest starts", hint: () => "", name: "start of interest" },
  grace: {
    label: "Grace",
    hint: (texts) => (monthly(texts) ? "months before the first payment" : "years before the first payment"),
    name: "grace",
  },
  from: { label: "Shortest study", hint: () => "years, the table’s first row", name: "shortest study" },
};

/**
 * The words of each choice a choice field offers.
 * @type {Partial<Record<FieldKey, Record<string, string>>>}
 */
export const choiceWords = {
  per_year: { 1: "once a year", 12: "every month" },
  interest_from: { loan: "from the first loan", graduation: "from graduation", repayment: "from the first payment" },
};

/** @param {FieldKey[]} keys */
const fieldNames = (keys) => keys.map((key) => fieldWords[key].name).join(" and ");

/**
 * A grace in words, in the unit of the payments a year given: "no grace",
 * "1 month’s grace", "6 years’ grace".
 * @param {string} grace
 * @param {Pick<FieldTexts, "per_year">} plan
 */
const graceText = (grace, plan) =>
  grace === "0"
    ? "no grace"
    : `${counted(grace, monthly(plan) ? "month" : "year")}’ grace`.replace(/^1 (\w+)’/, "1 $1’s");

/**
 * The plan in a line, as the closed disclosure of its options says it:
 * "monthly, interest from graduation, 6 months’ grace".
 * @param {FieldTexts} texts
 * @param {string} shortest the default shortest study, not named
 * @param {Partial<Record<FieldKey, string>>} writtenUnder a grace still counted under another payments a year
 */
export function planWords(texts, shortest, writtenUnder = {}) {
  const graceWords = graceText(texts.grace, { per_year: writtenUnder.grace ?? texts.per_year });
  const interest = choiceWords.interest_from?.[texts.interest_from] ?? texts.interest_from;
  const from = texts.from === shortest ? "" : `, study from ${yearsOf(texts.from)}`;
  return `${monthly(texts) ? "monthly" : "yearly"}, interest ${interest}, ${graceWords}${from}`;
}

/**
 * A repayment time: a count of years, or of years and months.
 * @param {number} periods
 * @param {number | string} perYear
 */
export function timeWords(periods, perYear) {
  if (String(perYear) !== "12") return yearsOf(periods);
  const years = Math.floor(Math.abs(periods) / 12);
  const months = Math.abs(periods) % 12;
  const sign = periods < 0 ? "-" : "";
  if (years === 0) return `${sign}${counted(months, "month")}`;
  return `${sign}${yearsOf(years)}${months ? ` ${counted(months, "month")}` : ""}`;
}

// Study years as prose ("4", "4 and 5", "4 to 7", "4 to 6 and 8") or, where
// room is short, compact ("4", "4, 5", "4–7", "4–6, 8"): a run of three or
// more years is written as its ends.
export const prose = { run: " to ", between: ", ", last: " and " };
export const compact = { run: "–", between: ", ", last: ", " };

/**
 * Items as prose: "a", "a and b", "a, b and c".
 * @param {string[]} items
 */
const listText = (items) =>
  items.length > 1 ? `${items.slice(0, -1).join(", ")} and ${items[items.length - 1]}` : items.join("");

/**
 * @param {number[]} years
 * @param {typeof prose} style
 */
export function yearsText(years, style = prose) {
  /** @type {string[]} */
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

/** @param {Outcome} outcome */
export const notRepaid = (outcome) => outcome === "never_falls" || outcome === "not_repaid" || outcome === "infinite";

/**
 * How each outcome is said: the short ending of a row (the legend and the
 * schedule's caption), its repayment in the results table, a group of rows
 * in the summary, and a pinned row's time when a change cannot be counted.
 * `time` is the row's repayment time in words.
 * @type {Record<Outcome, {ending: (time: string, cap: number) => string, count: (time: string, cap: number) => string, group: (cap: number) => string, pinned: (time: string) => string}>}
 */
const outcomeWords = {
  repaid: {
    ending: (time) => `repaid in ${time}`,
    count: (time) => time,
    group: () => "repaid",
    pinned: (time) => time,
  },
  nothing_owed: {
    ending: () => "nothing owed",
    count: () => "none: nothing owed",
    group: () => "nothing owed",
    pinned: () => "nothing owed",
  },
  never_falls: {
    ending: () => "never falls, not repaid",
    count: (time, cap) => `not repaid within ${cap} years`,
    group: (cap) => `not repaid within ${cap} years`,
    pinned: () => "not repaid",
  },
  not_repaid: {
    ending: (time, cap) => `not repaid in ${cap} years`,
    count: (time, cap) => `not repaid within ${cap} years`,
    group: (cap) => `not repaid within ${cap} years`,
    pinned: () => "not repaid",
  },
  infinite: {
    ending: () => "beyond the largest amount",
    count: () => "never: infinite debt",
    group: () => "beyond the largest amount",
    pinned: () => "infinite debt",
  },
};

/**
 * A row's repayment time in words: the count of years where payments are
 * yearly (the console's count), else years and months.
 * @param {RowJson} row
 * @param {FieldTexts} texts
 */
const rowTime = (row, texts) => (monthly(texts) ? timeWords(row.periods, 12) : yearsOf(row.periods));

/**
 * @param {{rows: RowJson[]}} result
 * @param {Outcome[]} wanted
 */
const rowsWith = (result, ...wanted) => result.rows.filter((row) => wanted.includes(row.outcome));

/** @param {number} studyYears */
export const studyWords = (studyYears) => `${counted(studyYears, "year")} of study`;

/** @param {RowJson[]} rows */
const studyYearsOf = (rows) => yearsText(rows.map((row) => row.study_years));

/**
 * Rows' study years as words: "4 to 7 years of study", "1 year of study".
 * @param {RowJson[]} rows
 */
const studyOf = (rows) =>
  `${studyYearsOf(rows)} year${rows.length === 1 && rows[0].study_years === 1 ? "" : "s"} of study`;

/** @param {FieldTexts} texts */
const periodName = (texts) => (monthly(texts) ? "month" : "year");

/**
 * Sentences under the table, each only where it applies.
 * @param {ReadyResult} result
 * @param {number} cap
 * @param {NumberStyle} style
 */
export function notes(result, cap, style) {
  const amount = (/** @type {string} */ text) => shownAmount(text, style);
  const { inputs } = result;
  /** @type {string[]} */
  const sentences = [];
  if (result.loan_negative) {
    sentences.push(
      "A negative loan is money received each study year rather than borrowed, so the balance at graduation is " +
        "not positive: nothing is owed and nothing is repaid.",
    );
  }
  const owed = result.rows.filter((row) => row.outcome !== "nothing_owed");
  if (result.payment_negative && owed.length) {
    sentences.push(
      `A negative payment is not a payment: each repayment ${periodName(inputs)} the debt grows by it, besides ` +
        "the interest, so a debt is never repaid.",
    );
  }
  const unpaid = rowsWith(result, "never_falls", "not_repaid");
  if (unpaid.length) {
    sentences.push(
      `With ${studyOf(unpaid)} the debt is not repaid within ${cap} years: the count stops ` +
        `there, and the totals are those of ${cap} years, not what the debt would cost.`,
    );
  }
  const neverFalling = rowsWith(result, "never_falls");
  if (neverFalling.length) {
    const more = neverFalling.slice(1);
    sentences.push(
      `The payment, ${amount(inputs.payment)}, is no more than the interest of the first repayment ` +
        `${periodName(inputs)}, ${amount(neverFalling[0].first_interest ?? "")} with ` +
        `${studyWords(neverFalling[0].study_years)}${more.length ? ` (more with ${studyYearsOf(more)})` : ""}: ` +
        `${neverFalling.length > 1 ? "those debts never fall" : "that debt never falls"}.`,
    );
  }
  const fallingTooSlowly = rowsWith(result, "not_repaid");
  if (fallingTooSlowly.length) {
    const left = fallingTooSlowly.map((row) => amount(row.cells.still_owed));
    sentences.push(
      `With ${studyOf(fallingTooSlowly)} the debt falls, but ${listText(left)} ` +
        `${fallingTooSlowly.length > 1 ? "are" : "is"} still owed after ${cap} years of repayment.`,
    );
  }
  const perYear = monthly(inputs) ? 12 : 1;
  const atTheCap = result.rows.filter((row) => row.outcome === "repaid" && row.periods === cap * perYear);
  if (atTheCap.length) {
    const when = perYear === 12 ? `the last month of the ${cap}th year` : `the ${cap}th year`;
    sentences.push(`With ${studyOf(atTheCap)} the debt is repaid in ${when}, just within the count.`);
  }
  const infinite = rowsWith(result, "infinite");
  if (infinite.length) {
    sentences.push(
      `With ${studyOf(infinite)} the balance passes the largest amount the arithmetic ` +
        `holds, about ${shownNumber("1.8", style)} × 10^308, and the table writes it as +INF or -INF.`,
    );
  }
  return sentences;
}

/**
 * What the console's table is, where the plan is not the console's.
 * @param {InputsJson} result
 */
export const consolePlanNote = (result) =>
  result.console_plan
    ? ""
    : "The console’s table is for yearly payments, interest from the first loan and no grace, and it reads the " +
      "payment as yearly: it differs from the results above.";

/**
 * How a row ends, shortly.
 * @param {RowJson} row
 * @param {FieldTexts} texts
 * @param {number} cap
 */
export const rowEnding = (row, texts, cap) => outcomeWords[row.outcome].ending(rowTime(row, texts), cap);

/**
 * @param {RowJson} row
 * @param {FieldTexts} texts
 * @param {number} cap
 */
export const rowWords = (row, texts, cap) => `${studyWords(row.study_years)}: ${rowEnding(row, texts, cap)}`;

/**
 * A row in the chart's legend, shortly: "4 years: repaid in 13 years".
 * @param {RowJson} row
 * @param {FieldTexts} texts
 * @param {number} cap
 */
export const legendWords = (row, texts, cap) => `${counted(row.study_years, "year")}: ${rowEnding(row, texts, cap)}`;

/**
 * The live summary of a result.
 * @param {ReadyResult} result
 * @param {number} cap
 * @param {NumberStyle} style
 */
export function summary(result, cap, style) {
  const repaid = rowsWith(result, "repaid");
  /** @type {string[]} */
  const parts = [];
  if (repaid.length) {
    const periods = repaid.map((row) => row.periods);
    const [low, high] = [Math.min(...periods), Math.max(...periods)];
    const time = (/** @type {number} */ n) => (monthly(result.inputs) ? timeWords(n, 12) : String(n));
    const span = low === high ? time(low) : `${time(low)} to ${time(high)}`;
    parts.push(`${studyOf(repaid)}: repaid in ${span}${monthly(result.inputs) ? "" : " years"}`);
  }
  /** @type {Outcome[][]} */
  const others = [["never_falls", "not_repaid"], ["nothing_owed"], ["infinite"]];
  for (const outcomes of others) {
    const rows = rowsWith(result, ...outcomes);
    if (rows.length) parts.push(`${studyOf(rows)}: ${outcomeWords[outcomes[0]].group(cap)}`);
  }
  const first = result.rows[0];
  const last = result.rows[result.rows.length - 1];
  const debt = (/** @type {RowJson} */ row) => shownAmount(row.cells.graduation_debt, style);
  return (
    `Debt at graduation from ${debt(first)} (${studyWords(first.study_years)}) to ` +
    `${debt(last)} (${last.study_years}). ${parts.join("; ")}.`
  );
}

export const firstPrompt = "Enter an interest rate, a loan and a payment to see the projection.";

/**
 * The summary while no result shows: the fields whose messages show, or
 * else those still waiting for a number (`kept`: while the last result
 * stays shown).
 * @param {FieldKey[]} waiting
 * @param {FieldKey[]} withMessages
 */
export function waitingSummary(waiting, withMessages, kept = false) {
  const still = kept ? " The results shown are still those of the last numbers that worked." : "";
  if (withMessages.length) return `Check the ${fieldNames(withMessages)}.${still}`;
  const holding = waiting.length > 1 ? "hold numbers" : "holds a number";
  if (kept) {
    return `The results shown are those of the last numbers that worked, until the ${fieldNames(waiting)} ${holding}.`;
  }
  return `The projection shows once the ${fieldNames(waiting)} ${holding}.`;
}

/**
 * What the core read in a field, where the text differs from it.
 * @param {string} read
 */
export const readAs = (read) => `read as ${read}`;

/**
 * Under a frame whose content is wider than it is.
 * @param {string} what
 */
export const scrollCue = (what) => `Some amounts are long: scroll the ${what} sideways.`;
export const wideTableCue = "The table is wider than the screen: scroll it sideways.";

export const noSchedule = "The schedule appears with a projection.";
export const noModel =
  "Here the first study year and the first repayment are worked through with your numbers, once they are a projection.";
export const noAnswer = "The answer for your length of study appears here.";

/**
 * The introduction, with the layout's numbers.
 * @param {Layout} layout
 */
export const introduction = (layout) =>
  `How much a student owes at graduation, and how long repaying it takes, for each length of study up to ` +
  `${layout.last_study_years} years. A loan is taken at the start of every study year and a payment is made ` +
  `every repayment year, or month, until nothing is owed; the count stops at ${layout.max_payment_years} years. ` +
  "Choose the plan: monthly payments, when interest starts, and a grace before the first payment.";

/**
 * The totals under a schedule, named.
 * @param {Schedule} schedule
 * @param {number} cap
 * @param {NumberStyle} style
 * @returns {[string, string][]}
 */
export function totals(schedule, cap, style) {
  const { totals: sums, outcome } = schedule;
  const amount = (/** @type {string} */ text) => shownAmount(text, style);
  const over = notRepaid(outcome) ? ` over ${cap} years` : "";
  /** @type {[string, string][]} */
  const entries = [
    ["Total borrowed", amount(sums.borrowed)],
    [`Total paid${over}`, amount(sums.paid)],
    [`Interest${over}`, amount(sums.interest)],
  ];
  if (outcome === "repaid" && sums.last_payment !== undefined) {
    entries.push(["Last payment, only what was owed", amount(sums.last_payment)]);
  } else if (outcome === "nothing_owed") {
    entries.push(["Balance at graduation", amount(schedule.rows[schedule.rows.length - 1]?.balance ?? "0.00")]);
  } else {
    entries.push([`Still owed after ${cap} years`, amount(sums.still_owed)]);
  }
  return entries;
}

// The chart's titles and the words of its marks and points.
export const chartWords = { balance: "Balance", year: "Year", zeroOrLess: "≤ 0" };
/** @param {boolean} up */
export const infinityText = (up) => (up ? "+INF" : "-INF");

/** @param {number} cap */
export const chartCaption = (cap) =>
  "The balance at the end of each year for each length of study: the study years, then the years after " +
  `graduation until the debt is no longer positive or ${cap} years of payments have passed. A dot marks where a ` +
  `debt is repaid or nothing is owed, a square a debt still owed after ${cap} years, a triangle a line that ` +
  "leaves the chart.";

/**
 * The schedule's headings, by column; a period after graduation names the
 * plan's period.
 * @param {ScheduleColumnKey} key
 * @param {"year" | "month"} line
 */
export const scheduleHeading = (key, line = "year") =>
  ({
    year: line === "month" ? "Month" : "Year",
    balance: "Balance",
    loan: "Loan",
    payment: "Payment",
    interest: "Interest",
  })[key];

/**
 * A point of the chart, from its row's schedule year as the core writes it;
 * `off` when the balance lies off the chart. The tip's lines, and the
 * sentence read out; the plan named where it is not yearly from the loan.
 * @param {number} studyYears
 * @param {ScheduleRow} year
 * @param {boolean} off
 * @param {string} plan
 * @param {NumberStyle} style
 */
export function pointWords(studyYears, year, off, plan, style) {
  const heading = `${studyWords(studyYears)}, year ${year.year}`;
  /** @type {[ScheduleColumnKey, string][]} */
  const figures = [
    ["balance", `${shownAmount(year.balance, style)}${off ? " (off the chart)" : ""}`],
    ["loan", year.loan && shownAmount(year.loan, style)],
    ["payment", year.payment && shownAmount(year.payment, style)],
    ["interest", shownAmount(year.interest, style)],
  ];
  const shown = figures.filter(([, value]) => value !== "");
  return {
    tip: [heading, ...shown.map(([key, value]) => `${scheduleHeading(key)} ${value}`), plan].join("\n"),
    spoken:
      `${heading}: ${shown.map(([key, value]) => `${scheduleHeading(key).toLowerCase()} ${value}`).join(", ")}; ` +
      plan,
  };
}

// What the buttons say they did.
export const actionWords = {
  copiedResults: "Copied the results table, as shown, its cells apart by tabs.",
  noTable: "There is no table to copy yet.",
  copiedLink: "Copied the link.",
  downloaded: "Downloaded every schedule as CSV.",
  downloadedResults: "Downloaded the results table as CSV.",
  downloadedPeriods: "Downloaded the schedule month by month as CSV.",
  noCsv: "The CSV needs a projection first.",
  noPin: "There is no result to compare with yet.",
  unpinned: "Stopped comparing.",
};

/**
 * The inputs of a result, as the core writes them, and its plan.
 * @param {InputsJson} named
 * @param {NumberStyle} style
 * @param {string} shortest the default shortest study
 */
export const inputsWords = ({ inputs }, style, shortest) =>
  `${shownNumber(inputs.rate, style)} % a year, a loan of ${shownAmount(inputs.loan, style)} and a payment of ` +
  `${shownAmount(inputs.payment, style)}, ${planWords(inputs, shortest)}`;

/**
 * What the console's table copied is for: the same rate, loan and payment,
 * on the console's own plan, which may not be the results', and its study
 * lengths, `shortest` (the default shortest study) to `last`.
 * @param {InputsJson} named
 * @param {NumberStyle} style
 * @param {string} shortest
 * @param {number} last
 */
export function consoleCopied(named, style, shortest, last) {
  const { inputs } = named;
  const same = named.console_plan ? "the plan of the results above" : "not the plan of the results above";
  return (
    `Copied the console’s table for ${shownNumber(inputs.rate, style)} % a year, a loan of ` +
    `${shownAmount(inputs.loan, style)} and a payment of ${shownAmount(inputs.payment, style)} a year: ` +
    `yearly, interest from the first loan, no grace, ${shortest} to ${last} years of study, ${same}.`
  );
}

/**
 * @param {InputsJson} named
 * @param {NumberStyle} style
 * @param {string} shortest
 */
export const pinnedWords = (named, style, shortest) =>
  `Pinned ${inputsWords(named, style, shortest)}: change any field to see the difference.`;

/**
 * @param {string} payment
 * @param {number} studyYears
 */
export const usedWords = (payment, studyYears) => `The payment is now ${payment}, for ${studyWords(studyYears)}.`;

/**
 * Which inputs the results shown are for: the example's, the fields' as they
 * stand, or (`kept`) the last that all held numbers, kept while a field
 * does not; with a comparison, what it is compared with.
 * @param {ReadyResult} result
 * @param {{example: boolean, kept: boolean, style: NumberStyle, shortest: string}} how
 */
export function resultFor(result, { example, kept, style, shortest }) {
  const inputs = inputsWords(result, style, shortest);
  const pinned = result.pinned;
  const compared = pinned?.ready
    ? ` Compared with the pinned ${inputsWords(pinned, style, shortest)}, repaid within ` +
      `${yearsOf(pinned.inputs.within)}: under each figure, its change.`
    : pinned
      ? " The link’s pinned inputs are not all numbers, so nothing is compared."
      : "";
  if (example) return `An example, for ${inputs}: change any field for your own.${compared}`;
  if (kept) return `Kept: the results for ${inputs}, the last numbers that worked.${compared}`;
  return `The results for ${inputs}.${compared}`;
}

/**
 * The inputs, the plan and the years to repay within, in a line: the
 * printed header's, and the first line of the results copied.
 * @param {ReadyResult} result
 * @param {NumberStyle} style
 * @param {string} shortest
 */
export const resultsLine = (result, style, shortest) =>
  `${inputsWords(result, style, shortest)}; repaid within ${yearsOf(result.inputs.within)}`;

/**
 * The printed page's header: the inputs, the plan, the years to repay within
 * and the date.
 * @param {ReadyResult} result
 * @param {string} date
 * @param {NumberStyle} style
 * @param {string} shortest
 */
export const printHeader = (result, date, style, shortest) =>
  `${resultsLine(result, style, shortest)}. Printed ${date}.`;

// The first cell of the months' totals, the exact sums of their columns.
export const periodsTotal = "Total";

/**
 * The schedule period by period's caption.
 * @param {number} studyYears
 */
export const periodsCaption = (studyYears) =>
  `${studyWords(studyYears)}, month by month after graduation: each month’s balance, payment and interest.`;

/**
 * The results table's caption.
 * @param {string} within
 */
export const resultsCaption = (within) =>
  `Each length of study: its debt at graduation, its repayment, and the payment that repays it within ${yearsOf(within)}.`;
export const studyYearsHeading = "Study years";

/**
 * The results table's columns, by key: each one's heading (the payment's
 * names the years asked and the period), and the room in ch its words and
 * everyday amounts need, so that the columns keep their widths as the fields
 * are typed in ("not within 100 years", "not repaid either way").
 * @type {Record<PageColumnKey, {heading: (texts: FieldTexts) => string, room: number}>}
 */
export const columnWords = {
  graduation_debt: { heading: () => "Debt at graduation", room: 12 },
  payment_years: { heading: (texts) => (monthly(texts) ? "Repaid in" : "Repayment years"), room: 21 },
  total_paid: { heading: () => "Total paid", room: 12 },
  total_interest: { heading: () => "Total interest", room: 14 },
  still_owed: { heading: () => "Still owed", room: 12 },
  payment_needed: {
    heading: (texts) => `Payment ${monthly(texts) ? "a month " : ""}to repay within ${yearsOf(texts.within)}`,
    room: 19,
  },
};

/**
 * A row's repayment in the results table, and below it, where the debt is
 * not repaid, why.
 * @param {RowJson} row
 * @param {FieldTexts} texts
 * @param {number} cap
 * @param {NumberStyle} style
 */
export function repaymentWords(row, texts, cap, style) {
  const value =
    notRepaid(row.outcome) && row.outcome !== "infinite"
      ? `not within ${cap} years`
      : monthly(texts) || row.outcome !== "repaid"
        ? outcomeWords[row.outcome].count(rowTime(row, texts), cap)
        : String(row.periods);
  const why =
    row.outcome === "never_falls"
      ? `the payment is no more than the first ${periodName(texts)}’s interest, ${shownAmount(row.first_interest ?? "", style)}`
      : row.outcome === "not_repaid"
        ? `it falls too slowly to be repaid in ${cap} years`
        : "";
  return { value, why };
}

/**
 * The answer's heading, for the chosen length of study.
 * @param {number} studyYears
 * @param {boolean} example
 */
export const answerHeading = (studyYears, example) => `${example ? "Example: " : "With "}${studyWords(studyYears)}`;

/**
 * The line under the answer's figures: why a debt is not repaid, or what the
 * last payment is (where the schedule shown is the row's).
 * @param {RowJson} row
 * @param {FieldTexts} texts
 * @param {number} cap
 * @param {NumberStyle} style
 * @param {string | undefined} lastPayment
 */
export function answerWhy(row, texts, cap, style, lastPayment) {
  const { why } = repaymentWords(row, texts, cap, style);
  if (why) return `Not repaid within ${cap} years: ${why}. The totals cover ${cap} years.`;
  if (row.outcome === "nothing_owed") return "Nothing is owed at graduation, so nothing is repaid.";
  if (row.outcome === "infinite") return "The balance passes the largest amount the arithmetic holds.";
  if (lastPayment === undefined) return "";
  const last = shownAmount(lastPayment, style);
  return row.whole_last_payment
    ? `The last payment, ${last}, is a whole one, exactly what was still owed.`
    : `The last payment, ${last}, is only what was still owed.`;
}

/**
 * Each figure's name in the answer, for its row.
 * @type {Record<PageColumnKey, (row: RowJson, texts: FieldTexts, cap: number) => string>}
 */
const answerLabels = {
  graduation_debt: () => "At graduation",
  payment_years: () => "Repaid in",
  total_paid: () => "Total paid",
  total_interest: () => "Total interest",
  still_owed: () => "Still owed",
  payment_needed: (row, texts) => `${texts.within}-year payment`,
};

/**
 * A figure's value in the answer where its words are shorter than the
 * table's, so that it stays on its line: the repayment time named, and a
 * payment that cannot be.
 * @param {RowJson} row
 * @param {FieldTexts} texts
 * @returns {Partial<Record<PageColumnKey, string>>}
 */
export function answerValues(row, texts) {
  const time = {
    repaid: timeWords(row.periods, texts.per_year),
    nothing_owed: "nothing owed",
    never_falls: "not repaid",
    not_repaid: "not repaid",
    infinite: "never",
  }[row.outcome];
  const payment = { payment: undefined, nothing_owed: "none needed", no_payment: "none can" }[row.needed.outcome];
  return payment === undefined ? { payment_years: time } : { payment_years: time, payment_needed: payment };
}

/**
 * @param {PageColumnKey} key
 * @param {RowJson} row
 * @param {FieldTexts} texts
 * @param {number} cap
 */
export const answerLabel = (key, row, texts, cap) => answerLabels[key](row, texts, cap);

/**
 * Below a total of a row not repaid: what it covers.
 * @param {number} cap
 */
export const capWorth = (cap) => `${cap} years’ worth`;

/** @param {NeededOutcome} outcome */
export const neededWords = (outcome) => (outcome === "nothing_owed" ? "none: nothing owed" : "none can: infinite debt");

/**
 * @param {string} payment
 * @param {number} studyYears
 */
export const useWords = (payment, studyYears) => `Use ${payment} as the payment (${studyWords(studyYears)})`;

/**
 * Under a figure, its change from the pinned inputs' figure: the core's
 * difference with its sign, or words.
 * @param {string} text
 * @param {NumberStyle} style
 */
export function changeWords(text, style) {
  if (text.includes("NAN")) return "not comparable";
  if (/^-?0(\.00)?$/.test(text)) return "no change";
  const shown = shownAmount(text, style);
  return /^[-+]/.test(shown) ? shown : `+${shown}`;
}

export const neitherRepaid = "not repaid either way";

/**
 * The change of a row's repayment time: a time where both rows have one,
 * words where the cap stands in for a count.
 * @param {{outcome: Outcome, change: Change}} row
 */
export function timeChange(row) {
  const { change } = row;
  /** @param {Outcome} outcome */
  const hasTime = (outcome) => outcome === "repaid" || outcome === "nothing_owed";
  if (hasTime(row.outcome) && hasTime(change.pinned_outcome)) {
    const difference = Number(change.cells.payment_years ?? "0");
    if (difference === 0) return "no change";
    return `${difference > 0 ? "+" : ""}${timeWords(difference, change.time_per_year)}`;
  }
  if (notRepaid(row.outcome) && notRepaid(change.pinned_outcome)) return neitherRepaid;
  const pinnedTime =
    change.pinned_per_year === 12 ? timeWords(change.pinned_periods, 12) : yearsOf(change.pinned_periods);
  return `pinned: ${outcomeWords[change.pinned_outcome].pinned(pinnedTime)}`;
}

/**
 * The model told with a result's figures: the plan's period and its factor,
 * the first study year, the grace, the first repayment, how the years are
 * counted, and what the plan leaves out.
 * @param {ReadyResult} result
 * @param {number} cap
 * @param {NumberStyle} style
 */
export function modelWords(result, cap, style) {
  const amount = (/** @type {string | undefined} */ text) => shownAmount(text ?? "", style);
  const { model, inputs } = result;
  const n = model.study_years;
  const row = result.rows.find((r) => r.study_years === n) ?? result.rows[0];
  const { loan, grace } = inputs;
  const rate = shownNumber(inputs.rate, style);
  const hundredth = shownNumber("0.01", style);
  const period = periodName(inputs);
  const first = model.first_period;
  const firstInterest = first
    ? `: the first ${period}’s interest on ${amount(first.balance)} is ${amount(first.interest)}`
    : "";
  const factor = monthly(inputs)
    ? `${rate} % a year is ${rate}/12 % a month: each month the balance is multiplied by 1 + ${rate}/1200, ` +
      `worked as ${hundredth} × ${rate}, divided by 12, plus 1, each step rounded to 64 bits${firstInterest}`
    : `${rate} % a year: each year the balance is multiplied by 1 + ${rate}/100, worked as ${hundredth} × ${rate} ` +
      `plus 1, each step rounded to 64 bits${firstInterest}`;
  // The study years after the first, which go as the first does.
  const later =
    n === 1
      ? "That year is the only one"
      : n === 2
        ? "Year 2 goes the same way, adding the loan and then a year’s interest"
        : `Years 2 to ${n} go the same way, each adding the loan and then a year’s interest`;
  /** @type {string[]} */
  const sentences = [];
  if (inputs.interest_from === "loan") {
    sentences.push(
      `With ${studyWords(n)}. ${factor}. Year 1: you borrow ${amount(loan)}; with the year’s interest, ` +
        `${amount(model.interest)}, you owe ${amount(model.balance)} at its end. ${later}: at graduation you owe ` +
        `${amount(model.graduation_debt)}.`,
    );
  } else {
    sentences.push(
      `With ${studyWords(n)}. Each study year adds the loan, ${amount(loan)}, without interest: at ` +
        `graduation you owe ${amount(model.graduation_debt)}. ${factor}.`,
    );
  }
  if (row.outcome === "nothing_owed") {
    sentences.push("Nothing is owed at graduation, so there is no repayment.");
    return sentences;
  }
  if (grace !== "0") {
    const graceTime = counted(grace, period);
    sentences.push(
      inputs.interest_from === "repayment"
        ? `Then ${graceTime} of grace, without interest or payment.`
        : `Then ${graceTime} of grace: no payment, and the interest brings the balance to ` +
            `${amount(model.repayment_start)} by the first payment.`,
    );
  }
  const repayment = model.repayment;
  if (repayment) {
    const repaid = row.outcome === "repaid" && row.periods === 1;
    sentences.push(
      `Repayment ${period} 1: ${amount(repayment.interest)} of interest is added: ${amount(repayment.with_interest)}; ` +
        `then you pay ${amount(repayment.paid)}: ` +
        (repaid
          ? "the debt is repaid, the payment only what was owed."
          : `you owe ${amount(repayment.balance)}. So on, ${period} by ${period}, until nothing is owed or ` +
            `${cap} years have passed; the last payment is only what is owed.`),
    );
  }
  sentences.push(
    `The chart and the schedule count the years from the first year of study: with ${studyWords(n)}, their ` +
      `last year, year ${row.years}, ${row.outcome === "repaid" ? "holds the last payment" : "is where the count stops"}.`,
  );
  if (!result.console_plan) {
    sentences.push(
      "Lenders that charge simple interest during study and add it at repayment, or that round each " +
        `${period}’s interest to cents, will differ from these figures by a few cents.`,
    );
  }
  return sentences;
}

// ---- The state's words: a count counted again in a new unit, and the
// answer while its result is kept.

/**
 * A count counted again in a new unit, under its field: "12 months is 1 year".
 * @param {import("./state").Conversion} conversion
 */
export const countedAgainWords = ({ from, fromUnit, to, toUnit }) =>
  `${counted(from, fromUnit.replace(/s$/, ""))} is ${counted(to, toUnit.replace(/s$/, ""))}`;

/**
 * The answer's heading while its result is kept.
 * @param {number} studyYears
 */
export const keptHeading = (studyYears) => `Kept: ${studyWords(studyYears)}`;

/**
 * Each field's value in words, as the kept result's link form gives it
 * (`value`, in the reader's style) with the texts of that result.
 * @type {Record<FieldKey, (value: string, texts: FieldTexts) => string>}
 */
const keptValues = {
  rate: (value) => `a rate of ${value} %`,
  loan: (value) => `a loan of ${value}`,
  payment: (value) => `a payment of ${value}`,
  within: (value) => `repaying within ${yearsOf(value)}`,
  per_year: (value) => (value === "12" ? "monthly payments" : "yearly payments"),
  interest_from: (value) => `interest ${choiceWords.interest_from?.[value] ?? value}`,
  grace: graceText,
  from: (value) => `study from ${yearsOf(value)}`,
};

/**
 * The line under the answer's figures while its result is kept: the value
 * of each field that does not hold a number that the figures are for, and
 * that the field needs checking.
 * @param {FieldKey[]} waiting
 * @param {Record<FieldKey, string>} values each field's value in the reader's style
 * @param {FieldTexts} texts the kept result's
 */
export function keptAnswer(waiting, values, texts) {
  const list = (/** @type {string[]} */ items) =>
    items.length < 2 ? items.join("") : `${items.slice(0, -1).join(", ")} and ${items.at(-1)}`;
  return (
    `These figures are for ${list(waiting.map((key) => keptValues[key](values[key], texts)))}, the last that ` +
    `worked: check the ${list(waiting.map((key) => fieldWords[key].name))}.`
  );
}
