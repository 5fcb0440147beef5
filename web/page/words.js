// @ts-check
// The page's words: the fields' labels and hints, the tables' headings, the
// sentences under the table, the live summary, how each row ends, the
// results table's words and changes, the model told with the result's
// figures, the totals' names, the chart's titles and the lines that the
// buttons and the chart's points say, and the page's text that names the
// layout's numbers. Plain functions of a result (as core.js gives it), of
// the layout and of the repayment cap (`cap`, the layout's
// max_payment_years); nothing here reads or changes the document, and
// nothing computes a figure: every amount, difference and count is the
// core's text or number, only placed in words. Keys are the layout's
// (contract.d.ts), so a key spelt wrong fails the type check.

/** @typedef {import("./contract").FieldKey} FieldKey */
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

/**
 * Each field's label and hint beside it, and its name in sentences.
 * @type {Record<FieldKey, {label: string, hint: string, name: string}>}
 */
export const fieldWords = {
  rate: { label: "Interest rate", hint: "percent a year", name: "interest rate" },
  loan: { label: "Loan", hint: "borrowed each study year", name: "loan" },
  payment: { label: "Payment", hint: "repaid each repayment year", name: "payment" },
  within: { label: "Repaid within", hint: "years, for the payment needed", name: "years to repay within" },
};

/** @param {FieldKey[]} keys */
const fieldNames = (keys) => keys.map((key) => fieldWords[key].name).join(" and ");

/** @param {number | string} n */
const yearsOf = (n) => `${n} year${String(n) === "1" ? "" : "s"}`;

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

/**
 * How each outcome is said: the short ending of a row (the legend and the
 * schedule's caption), its repayment years in the results table, a group
 * of rows in the summary, and a pinned row's years when the change cannot
 * be a count.
 * @type {Record<Outcome, {ending: (years: number, cap: number) => string, count: (years: number, cap: number) => string, group: (cap: number) => string, pinned: (years: number) => string}>}
 */
const outcomeWords = {
  repaid: {
    ending: (years) => `repaid in ${yearsOf(years)}`,
    count: (years) => String(years),
    group: () => "repaid",
    pinned: yearsOf,
  },
  nothing_owed: {
    ending: () => "nothing owed",
    count: () => "none: nothing owed",
    group: () => "nothing owed",
    pinned: () => "nothing owed",
  },
  never_falls: {
    ending: () => "never falls, not repaid",
    count: (years, cap) => `not repaid within ${cap} years`,
    group: (cap) => `not repaid within ${cap} years`,
    pinned: () => "not repaid",
  },
  not_repaid: {
    ending: (years, cap) => `not repaid in ${cap} years`,
    count: (years, cap) => `not repaid within ${cap} years`,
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
 * @param {{rows: RowJson[]}} result
 * @param {Outcome[]} wanted
 */
const rowsWith = (result, ...wanted) => result.rows.filter((row) => wanted.includes(row.outcome));

/** @param {RowJson[]} rows */
const studyYearsOf = (rows) => yearsText(rows.map((row) => row.study_years));

/**
 * Sentences under the table, each only where it applies.
 * @param {ReadyResult} result
 * @param {number} cap
 */
export function notes(result, cap) {
  /** @type {string[]} */
  const sentences = [];
  if (result.loan_negative) {
    sentences.push(
      "A negative loan is money received each study year rather than borrowed, so the balance at graduation is " +
        "not positive: nothing is owed and nothing is repaid.",
    );
  }
  if (result.payment_negative) {
    sentences.push(
      "A negative payment is not a payment: each repayment year the debt grows by it, besides the interest, so " +
        "a debt is never repaid.",
    );
  }
  const unpaid = rowsWith(result, "never_falls", "not_repaid");
  const infinite = rowsWith(result, "infinite");
  if (unpaid.length) {
    sentences.push(
      `With ${studyYearsOf(unpaid)} years of study the debt is not repaid ` +
        `within ${cap} years: the table’s ${cap} means the count stopped there.`,
    );
  }
  const neverFalling = rowsWith(result, "never_falls");
  if (neverFalling.length) {
    const more = neverFalling.slice(1);
    sentences.push(
      `The payment, ${result.inputs.payment}, is no more than the interest of the first repayment year, ` +
        `${neverFalling[0].first_interest} with ${neverFalling[0].study_years} years of study` +
        `${more.length ? ` (more with ${studyYearsOf(more)})` : ""}: ` +
        `${neverFalling.length > 1 ? "those debts never fall" : "that debt never falls"}.`,
    );
  }
  const fallingTooSlowly = rowsWith(result, "not_repaid");
  if (fallingTooSlowly.length) {
    const left = fallingTooSlowly.map((row) => row.last_balance);
    sentences.push(
      `With ${studyYearsOf(fallingTooSlowly)} years of study the debt falls, but ${listText(left)} ` +
        `${fallingTooSlowly.length > 1 ? "are" : "is"} still owed after ${cap} years of repayment.`,
    );
  }
  const atTheCap = result.rows.filter((row) => row.outcome === "repaid" && row.payment_years === cap);
  if (atTheCap.length) {
    sentences.push(
      `With ${studyYearsOf(atTheCap)} years of study the debt is repaid in the ${cap}th year, just within the count.`,
    );
  }
  if (infinite.length) {
    sentences.push(
      `With ${studyYearsOf(infinite)} years of study the balance passes the largest amount the arithmetic ` +
        "holds, about 1.8 × 10^308, and the table writes it as +INF or -INF.",
    );
  }
  return sentences;
}

/**
 * How a row ends, shortly.
 * @param {RowJson} row
 * @param {number} cap
 */
export const rowEnding = (row, cap) => outcomeWords[row.outcome].ending(row.payment_years, cap);

/** @param {number} studyYears */
export const studyWords = (studyYears) => `${studyYears} years of study`;

/**
 * @param {RowJson} row
 * @param {number} cap
 */
export const rowWords = (row, cap) => `${studyWords(row.study_years)}: ${rowEnding(row, cap)}`;

/**
 * The live summary of a result.
 * @param {ReadyResult} result
 * @param {number} cap
 */
export function summary(result, cap) {
  const repaid = rowsWith(result, "repaid");
  /** @type {string[]} */
  const parts = [];
  if (repaid.length) {
    const years = repaid.map((row) => row.payment_years);
    const low = Math.min(...years);
    const high = Math.max(...years);
    parts.push(`${studyYearsOf(repaid)} years of study: repaid in ${low === high ? low : `${low} to ${high}`} years`);
  }
  /** @type {Outcome[][]} */
  const others = [["never_falls", "not_repaid"], ["nothing_owed"], ["infinite"]];
  for (const outcomes of others) {
    const rows = rowsWith(result, ...outcomes);
    if (rows.length) parts.push(`${studyYearsOf(rows)}: ${outcomeWords[outcomes[0]].group(cap)}`);
  }
  const first = result.rows[0];
  const last = result.rows[result.rows.length - 1];
  return (
    `Debt at graduation from ${first.cells.graduation_debt} (${first.study_years} years of study) to ` +
    `${last.cells.graduation_debt} (${last.study_years}). ${parts.join("; ")}.`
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
 * Under a frame whose content is wider than it is.
 * @param {string} what
 */
export const scrollCue = (what) => `Some amounts are long: scroll the ${what} sideways.`;
export const wideTableCue = "The table is wider than the screen: scroll it sideways.";

export const noSchedule = "The schedule appears with a projection.";
export const noModel =
  "Here the first study year and the first repayment year are worked through with your numbers, once they are a projection.";

/**
 * The introduction, with the layout's study years and cap.
 * @param {Layout} layout
 */
export const introduction = (layout) =>
  `How much a student owes at graduation, and how many years of repayment clear the debt, for ` +
  `${layout.first_study_years} to ${layout.last_study_years} years of study. A loan is taken at the start of every ` +
  `study year, interest is added once a year, and a payment is made every repayment year until nothing is owed; ` +
  `the count stops at ${layout.max_payment_years} years.`;

/**
 * The totals under a schedule, named, with the balance left or overpaid
 * where there is one.
 * @param {Schedule} schedule
 * @returns {[string, string][]}
 */
export function totals(schedule) {
  const { totals: sums, outcome } = schedule;
  /** @type {[string, string][]} */
  const entries = [
    ["Total borrowed", sums.borrowed],
    ["Total paid", sums.paid],
    ["Interest", sums.interest],
  ];
  if (outcome === "repaid" && sums.overpaid !== "0.00") {
    entries.push(["Paid beyond what was owed", sums.overpaid]);
  } else if (outcome !== "repaid") {
    const left = outcome === "nothing_owed" ? "Balance at graduation" : "Still owed after the last year";
    entries.push([left, sums.last_balance]);
  }
  return entries;
}

// The chart's titles and the words of its marks and points.
export const chartWords = { balance: "Balance", year: "Year", zeroOrLess: "≤ 0" };
/** @param {boolean} up */
export const infinityText = (up) => (up ? "+INF" : "-INF");

/** @param {number} cap */
export const chartCaption = (cap) =>
  "The balance at the end of each year for each length of study: the study years, then the repayment years " +
  `until the debt is no longer positive or ${cap} years have passed. A dot marks a debt repaid, a square a debt ` +
  `still owed after ${cap} years, a triangle a line that leaves the chart.`;

/**
 * The schedule's headings, by column.
 * @type {Record<ScheduleColumnKey, string>}
 */
export const scheduleHeadings = {
  year: "Year",
  balance: "Balance",
  loan: "Loan",
  payment: "Payment",
  interest: "Interest",
};

/**
 * A point of the chart, from its row's schedule year as the core writes it;
 * `off` when the balance lies off the chart. The tip's lines, and the
 * sentence read out.
 * @param {number} studyYears
 * @param {ScheduleRow} year
 * @param {boolean} off
 */
export function pointWords(studyYears, year, off) {
  const heading = `${studyWords(studyYears)}, year ${year.year}`;
  /** @type {[ScheduleColumnKey, string][]} */
  const figures = [
    ["balance", `${year.balance}${off ? " (off the chart)" : ""}`],
    ["loan", year.loan],
    ["payment", year.payment],
    ["interest", year.interest],
  ];
  const shown = figures.filter(([, value]) => value !== "");
  return {
    tip: [heading, ...shown.map(([key, value]) => `${scheduleHeadings[key]} ${value}`)].join("\n"),
    spoken: `${heading}: ${shown.map(([key, value]) => `${scheduleHeadings[key].toLowerCase()} ${value}`).join(", ")}`,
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

/**
 * The inputs of a result, as the core writes them.
 * @param {InputsJson} named
 */
export const inputsWords = ({ inputs }) =>
  `${inputs.rate} % a year, a loan of ${inputs.loan} and a payment of ${inputs.payment}`;
/** @param {InputsJson} named */
export const pinnedWords = (named) => `Pinned ${inputsWords(named)}: change any field to see the difference.`;
/** @param {string} payment */
export const usedWords = (payment) => `The payment is now ${payment}.`;

/**
 * Which inputs the results shown are for: the example's, the fields' as they
 * stand, or (`kept`) the last that all held numbers, kept while a field
 * does not; the summary and the messages say which.
 * @param {InputsJson} result
 * @param {boolean} example
 * @param {boolean} kept
 */
export function resultFor(result, example, kept) {
  if (example) return `An example, for ${inputsWords(result)}: change any field for your own.`;
  if (kept) return `Kept: the results for ${inputsWords(result)}, the last numbers that worked.`;
  return `The results for ${inputsWords(result)}.`;
}

/**
 * The results table's caption.
 * @param {string} within
 */
export const resultsCaption = (within) =>
  `Each length of study: its debt at graduation, its repayment, and the payment that repays it within ${yearsOf(within)}.`;
export const studyYearsHeading = "Study years";

/**
 * The results table's columns, by key: each one's heading (the payment's
 * names the years asked), and the room in ch its words and everyday amounts
 * need, so that the columns keep their widths as the fields are typed in
 * ("not repaid within 100 years", "not comparable" under an interest).
 * @type {Record<PageColumnKey, {heading: (within: string) => string, room: number}>}
 */
export const columnWords = {
  graduation_debt: { heading: () => "Debt at graduation", room: 12 },
  payment_years: { heading: () => "Repayment years", room: 23 },
  total_paid: { heading: () => "Total paid", room: 12 },
  total_interest: { heading: () => "Total interest", room: 14 },
  payment_needed: { heading: (within) => `Payment to repay within ${yearsOf(within)}`, room: 20 },
};

/**
 * A row's repayment years in the results table.
 * @param {RowJson} row
 * @param {number} cap
 */
export const yearsWords = (row, cap) => outcomeWords[row.outcome].count(row.payment_years, cap);

/** @param {NeededOutcome} outcome */
export const neededWords = (outcome) => (outcome === "nothing_owed" ? "none: nothing owed" : "none can: infinite debt");

/**
 * @param {string} payment
 * @param {number} studyYears
 */
export const useWords = (payment, studyYears) => `Use ${payment} as the payment (${studyYears} years of study)`;

/**
 * Under a figure, its change from the pinned inputs' figure: the core's
 * difference with its sign, or words.
 * @param {string} text
 */
export function changeWords(text) {
  if (text.includes("NAN")) return "not comparable";
  if (/^-?0(\.00)?$/.test(text)) return "no change";
  return /^[-+]/.test(text) ? text : `+${text}`;
}

/**
 * The change of a row's repayment years: a count where both rows have one,
 * words where the cap stands in for a count.
 * @param {{outcome: Outcome, change: Change}} row
 */
export function yearsChange(row) {
  const { change } = row;
  /** @param {Outcome} outcome */
  const counted = (outcome) => outcome === "repaid" || outcome === "nothing_owed";
  if (counted(row.outcome) && counted(change.pinned_outcome)) {
    const difference = changeWords(change.cells.payment_years ?? "");
    return difference === "no change" ? difference : `${difference} year${/^[-+]1$/.test(difference) ? "" : "s"}`;
  }
  return `pinned: ${outcomeWords[change.pinned_outcome].pinned(change.pinned_payment_years)}`;
}

/** @param {PinnedJson} pinned */
export const comparisonWords = (pinned) =>
  pinned.ready
    ? `Compared with the pinned ${inputsWords(pinned)}, repaid within ${yearsOf(pinned.inputs.within)}: under each ` +
      "figure, its change."
    : "The link’s pinned inputs are not all numbers, so nothing is compared.";

/**
 * The model told with a result's figures: its first study year, its first
 * repayment year, and how the years of repayment are counted.
 * @param {ReadyResult} result
 * @param {number} cap
 */
export function modelWords(result, cap) {
  const model = result.model;
  const n = model.study_years;
  const row = result.rows.find((r) => r.study_years === n) ?? result.rows[0];
  const { rate, loan, payment } = result.inputs;
  const percent = `${rate} %`;
  const sentences = [
    `With ${n} years of study. Year 1: you borrow ${loan}; at the end of the year ${percent} interest on ` +
      `${loan}, ${model.interest}, is added: you owe ${model.balance}. Years 2 to ${n} go the same way, ` +
      `each adding the loan and then a year’s interest: at graduation you owe ${model.graduation_debt}.`,
  ];
  const repayment = model.repayment;
  if (!repayment) {
    sentences.push("Nothing is owed at graduation, so there is no repayment year.");
    return sentences;
  }
  const repaid = row.outcome === "repaid" && row.payment_years === 1;
  sentences.push(
    `Repayment year 1: ${percent} interest on ${model.graduation_debt}, ${repayment.interest}, is added: ` +
      `${repayment.with_interest}; then you pay ${payment}: ` +
      (repaid
        ? `the debt is repaid${repayment.overpaid === "0.00" ? "" : `, ${repayment.overpaid} of the payment beyond it`}.`
        : `you owe ${repayment.balance}.`) +
      ` So on, year by year, until nothing is owed or ${cap} years have passed.`,
  );
  sentences.push(
    `The chart and the schedule count the years from the first year of study: with ${n} years of study, their ` +
      `year ${row.years} is repayment year ${row.payment_years}` +
      `${row.outcome === "repaid" ? ", the last" : ", where the count stops"}.`,
  );
  return sentences;
}
