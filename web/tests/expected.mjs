// What the page must show, from the exact plan reference's figures
// (schedule_reference's JSON) and the words written out here as a student
// must read them, never from the page's own functions: an amount as each of
// four locales writes it (by a regular expression of the tests' own), a
// count and a repayment time in words, what the page says of a row by how it
// ends, each row's figures in the results table and the answer, the
// schedule and its totals, a comparison's changes, the CSVs, and numbers as
// students write them, typed into the fields in each locale. A figure of a
// new plan option is a new entry in expectedCells; its words, a new word in
// rowWords.
import { check, perYearOf, planQuery, shownAnswer, shownRows } from "./helpers.mjs";

// ---- Numbers and words

// Each locale's grouping and decimal separators, as Chromium's and Firefox's
// own number formats write them, and whether it groups the Indian way
// (12,34,567); written out here rather than asked of the browser, so that
// the page's own reading of them is what is tested. Each is a style as the
// page's scripts take it (number_style.js), for the tests that call them.
export const localeStyles = {
  "en-US": { group: ",", decimal: ".", indian: false },
  "de-DE": { group: ".", decimal: ",", indian: false },
  "fr-FR": { group: "\u202f", decimal: ",", indian: false },
  "en-IN": { group: ",", decimal: ".", indian: true },
};

// An amount as the core writes it ("4525.63", "-0.00", "+INF",
// "45256312500000001030000000.00") as a reader in `locale` should see it:
// below 10^19 its whole part grouped and its decimal separator the
// locale's, else as written; "" (no figure) stays "".
export function grouped(text, locale = "en-US") {
  const { group, decimal, indian } = localeStyles[locale];
  const parts = /^([-+]?)(\d+)\.(\d\d)$/.exec(text);
  if (!parts || parts[2].length > 19) return text;
  const [, sign, whole, cents] = parts;
  const cuts = indian ? /\B(?=(?:\d\d)*\d{3}$)/g : /\B(?=(?:\d{3})+$)/g;
  return `${sign}${whole.replace(cuts, group)}${decimal}${cents}`;
}

// A count of a thing: "1 year", "2 years".
export const counted = (n, one) => `${n} ${one}${Number(n) === 1 ? "" : "s"}`;

// A repayment time of `periods` (a count of months where payments are
// monthly, `perYear` 12, else of years) in words: years, or years and
// months; a negative time (a change) with its sign.
export function timeWords(periods, perYear) {
  if (Number(perYear) !== 12) return counted(periods, "year");
  const [years, months] = [Math.floor(Math.abs(periods) / 12), Math.abs(periods) % 12];
  const words = [years ? counted(years, "year") : "", months || !years ? counted(months, "month") : ""];
  return `${periods < 0 ? "-" : ""}${words.filter(Boolean).join(" ")}`;
}

// The count of repayment years past which the page stops (the layout's
// max_payment_years).
const cap = 100;
// Rows whose count stopped at the cap: their totals are the cap's years'.
export const capped = (outcome) => outcome === "never_falls" || outcome === "not_repaid";
// Rows not repaid: those capped, and those of an infinite debt.
export const notRepaid = (outcome) => capped(outcome) || outcome === "infinite";

// The default plan in words, as the plan's line, the tip and the copies name
// it.
export const defaultPlanWords = "yearly, interest from the first loan, no grace";

// Each field's hint for the default plan, the line under it until it is
// judged.
export const hints = {
  rate: "percent a year",
  loan: "borrowed each study year",
  payment: "repaid each repayment year",
  within: "years, for the payment needed",
  per_year: "",
  interest_from: "",
  grace: "years before the first payment",
  from: "years, the table’s first row",
};

// What the page says of a reference row by how it ends, in the plan's
// periods and a locale's style: `time`, its repayment time in the results
// table, and `detail`, the line below it; `short`, its time in the answer;
// `why`, the line under the answer; `pinned`, its time as a comparison names
// the pinned row's.
export function rowWords(row, plan = {}, locale = "en-US") {
  const perYear = perYearOf(plan);
  const period = perYear === 12 ? "month" : "year";
  const time = timeWords(row.periods, perYear);
  const notWithin = (detail) => ({
    time: `not within ${cap} years`,
    detail,
    short: "not repaid",
    why: `Not repaid within ${cap} years: ${detail}. The totals cover ${cap} years.`,
    pinned: "not repaid",
  });
  switch (row.outcome) {
    case "repaid":
      return {
        time: perYear === 12 ? time : String(row.periods),
        detail: "",
        short: time,
        why:
          `The last payment, ${grouped(row.last_payment, locale)}, is ` +
          `${row.whole_last_payment ? "a whole one, exactly" : "only"} what was still owed.`,
        pinned: time,
      };
    case "nothing_owed":
      return {
        time: "none: nothing owed",
        detail: "",
        short: "nothing owed",
        why: "Nothing is owed at graduation, so nothing is repaid.",
        pinned: "nothing owed",
      };
    case "never_falls":
      return notWithin(
        `the payment is no more than the first ${period}’s interest, ${grouped(row.first_interest, locale)}`,
      );
    case "not_repaid":
      return notWithin(`it falls too slowly to be repaid in ${cap} years`);
    case "infinite":
      return {
        time: "never: infinite debt",
        detail: "",
        short: "never",
        why: "The balance passes the largest amount the arithmetic holds.",
        pinned: "infinite debt",
      };
  }
  throw new Error(`no words for the outcome ${row.outcome}`);
}

// ---- The results table and the answer

// A reference row's figures as the results table must show them, by their
// data-field, in the plan's periods and a locale's style: each data-value
// the core's exact text (0 where nothing is owed, the repayment as its count
// of periods), the text shown that value grouped, or the row's repayment
// time in words; below a row not repaid, why, and that its totals are the
// cap's years' worth. (The payment needed is rowFaults's and neededFaults's.)
export function expectedCells(row, plan = {}, locale = "en-US") {
  const amount = (data, detail = "") => ({ data, text: grouped(data, locale), detail });
  const worth = capped(row.outcome) ? `${cap} years’ worth` : "";
  const words = rowWords(row, plan, locale);
  const nothingOwed = row.outcome === "nothing_owed";
  return {
    "study-years": { data: String(row.study_years) },
    "graduation-debt": amount(row.graduation_debt),
    "payment-years": { data: nothingOwed ? "0" : String(row.periods), text: words.time, detail: words.detail },
    "total-paid": amount(row.total_paid, worth),
    "total-interest": amount(row.total_interest, worth),
    "still-owed": nothingOwed ? { data: "0", text: words.time, detail: "" } : amount(row.still_owed),
  };
}

// What differs between the rows shown (helpers.mjs's shownRows) and the
// reference's rows, a line for each figure: the rows' study years, every
// figure of expectedCells, and each payment needed shown as its data-value
// grouped.
export function rowFaults(shown, rows, plan = {}, locale = "en-US") {
  const faults = [];
  const years = (list) => list.join();
  if (years(shown.map((r) => r.years)) !== years(rows.map((r) => r.study_years))) {
    faults.push(
      `rows of ${years(shown.map((r) => r.years))} years of study shown, the plan's ${years(rows.map((r) => r.study_years))}`,
    );
  }
  rows.forEach((row, i) => {
    const cells = shown[i]?.cells ?? {};
    for (const [field, expected] of Object.entries(expectedCells(row, plan, locale))) {
      for (const [part, value] of Object.entries(expected)) {
        const found = cells[field]?.[part];
        if (found !== value)
          faults.push(
            `${row.study_years} years of study, ${field} ${part}: ${JSON.stringify(found)}, not ${JSON.stringify(value)}`,
          );
      }
    }
    const needed = cells["payment-needed"];
    if (needed && /^\d+\.\d\d$/.test(needed.data ?? "") && needed.text !== grouped(needed.data, locale)) {
      faults.push(
        `${row.study_years} years of study, payment-needed: ${JSON.stringify(needed)} is not its data-value grouped`,
      );
    }
  });
  return faults;
}

// A payment needed as the page offers it (its data-value), or "-" where it
// offers none (nothing owed, an infinite debt).
export const offered = (row) => {
  const data = row.cells["payment-needed"].data ?? "";
  return /^[0-9]/.test(data) && data !== "0" ? data : "-";
};

// What is wrong with the payments needed shown, against the reference's
// word on them (`answers`, from --within=N with the payments offered):
// each repays its row within N years and a cent less does not; where none
// is offered, nothing is owed or the debt is infinite.
export function neededFaults(shown, answers, within, plan = {}, locale = "en-US") {
  const faults = [];
  answers.forEach((answer, i) => {
    const cell = shown[i].cells["payment-needed"];
    const where = `${answer.study_years} years of study: ${JSON.stringify(cell)}`;
    if (!answer.owed) {
      if (cell.data !== "0" || cell.text !== "none: nothing owed") faults.push(`${where}: nothing is owed`);
    } else if (answer.infinite) {
      if (cell.data !== "no_payment" || cell.text !== "none can: infinite debt") {
        faults.push(`${where}: the debt is infinite`);
      }
    } else if (!(answer.with >= 1 && answer.with <= within * perYearOf(plan) && answer.below === -1)) {
      faults.push(`${where}: repays in ${answer.with} periods, a cent less in ${answer.below}; within ${within} years`);
    } else if (cell.text !== grouped(cell.data, locale)) {
      faults.push(`${where}: the payment shown is not its data-value grouped`);
    }
  });
  return faults;
}

// What differs between the answer shown (helpers.mjs's shownAnswer) and a
// reference row: the debt and the totals as the table's, shown; the time in
// the answer's short words; what is still owed shown only where the debt is
// not repaid, and the line under the figures.
export function answerFaults(answer, row, plan = {}, locale = "en-US") {
  const found = [];
  const cells = expectedCells(row, plan, locale);
  const words = rowWords(row, plan, locale);
  for (const field of ["graduation-debt", "total-paid", "total-interest"]) {
    const figure = answer.figures[field];
    if (figure?.data !== cells[field].data || figure.text !== cells[field].text || !figure.shown) {
      found.push(`${field}: ${JSON.stringify(figure)} where ${JSON.stringify(cells[field])}`);
    }
  }
  const time = answer.figures["payment-years"];
  if (time?.data !== cells["payment-years"].data || time.text !== words.short) {
    found.push(`payment-years: ${JSON.stringify(time)} where ${cells["payment-years"].data}, ${words.short}`);
  }
  const still = answer.figures["still-owed"];
  const stillShown = notRepaid(row.outcome);
  if (still?.shown !== stillShown || (stillShown && still.data !== row.still_owed)) {
    found.push(`still-owed: ${JSON.stringify(still)}, shown only where not repaid: ${row.still_owed}`);
  }
  if (answer.why !== words.why)
    found.push(`the line under the answer: ${JSON.stringify(answer.why)} where ${words.why}`);
  return found;
}

// ---- The schedules

// A reference row's schedule as the page must show it, year by year (or
// period by period: `rows` are then the reference's period_rows), each
// amount grouped.
export const scheduleWanted = (rows, locale = "en-US") =>
  rows.map((y) => [
    String(y.year ?? y.period),
    grouped(y.balance, locale),
    y.loan ? grouped(y.loan, locale) : "",
    y.payment ? grouped(y.payment, locale) : "",
    grouped(y.interest, locale),
  ]);
// A table's rows (each a list of its cells' texts) without the columns that
// are empty in every row, which the page does not show; the first column,
// the year or the month, always kept.
export const withoutEmptyColumns = (rows) => {
  const filled = (rows[0] ?? []).map((_, c) => c === 0 || rows.some((row) => row[c] !== ""));
  return rows.map((row) => row.filter((_, c) => filled[c]));
};
// The first row where `found` differs from `wanted`, -1 where none does.
export const firstDifference = (found, wanted) =>
  found.length === wanted.length
    ? found.findIndex((row, i) => JSON.stringify(row) !== JSON.stringify(wanted[i]))
    : Math.min(found.length, wanted.length);

// The totals under a reference row's schedule, by their names.
export function totalsWanted(row, locale = "en-US") {
  const over = notRepaid(row.outcome) ? ` over ${cap} years` : "";
  const wanted = {
    "Total borrowed": grouped(row.total_borrowed, locale),
    [`Total paid${over}`]: grouped(row.total_paid, locale),
    [`Interest${over}`]: grouped(row.total_interest, locale),
  };
  if (row.outcome === "repaid") wanted["Last payment, only what was owed"] = grouped(row.last_payment, locale);
  else if (row.outcome === "nothing_owed") wanted["Balance at graduation"] = grouped(row.years.at(-1).balance, locale);
  else wanted[`Still owed after ${cap} years`] = grouped(row.still_owed, locale);
  return wanted;
}

// What differs between the schedule shown (helpers.mjs's scheduleShown)
// and a reference row's: its first year that differs, and its totals.
export function scheduleFaults(shown, row, locale = "en-US") {
  const faults = [];
  const wanted = withoutEmptyColumns(scheduleWanted(row.years, locale));
  const at = firstDifference(shown.years, wanted);
  if (at !== -1) faults.push(`year ${at + 1}: ${JSON.stringify(shown.years[at])} where ${JSON.stringify(wanted[at])}`);
  const totals = totalsWanted(row, locale);
  if (JSON.stringify(shown.totals) !== JSON.stringify(totals)) {
    faults.push(`the totals ${JSON.stringify(shown.totals)} where ${JSON.stringify(totals)}`);
  }
  return faults;
}

// ---- A comparison's changes

// The words a change is said in where it is no amount: the reference's
// exact difference of two equal figures ("0.00"), or of two infinities
// alike (no number); and the totals of two rows neither repaid, whose
// difference is that of the cap's years.
const changeWords = { "0.00": "no change", "+NAN": "not comparable", "-NAN": "not comparable" };
export const neitherRepaid = "not repaid either way";

// The change under an amount, from the reference's exact difference
// (--plan-difference, --subtract): its words, or the amount grouped with its
// sign, where the reference writes a gain without one.
export const changeWanted = (difference, locale = "en-US") =>
  changeWords[difference] ?? grouped(/^[-+]/.test(difference) ? difference : `+${difference}`, locale);

// The changes under a row's amounts, by the reference's keys, for a row
// `now` compared with a `pinned` one, from `difference`, the reference's
// row of --plan-difference: each its change, but the totals and what is
// still owed of two rows neither repaid; the debt at graduation is owed
// before any repayment and is compared either way.
export function amountChangesWanted(difference, now, pinned, locale = "en-US") {
  const neither = notRepaid(now.outcome) && notRepaid(pinned.outcome);
  return Object.fromEntries(
    ["graduation_debt", "total_paid", "total_interest", "still_owed"].map((key) => [
      key,
      neither && key !== "graduation_debt" ? neitherRepaid : changeWanted(difference[key], locale),
    ]),
  );
}

// The change under a row's repayment time, against the pinned row: the
// change of the time where both rows have one (in months where either plan
// is monthly), words where the cap stands in for a count.
export function timeChangeWanted(now, plan, pinned, pinnedPlan) {
  const [perNow, perPinned] = [perYearOf(plan), perYearOf(pinnedPlan)];
  const timed = (outcome) => outcome === "repaid" || outcome === "nothing_owed";
  if (timed(now.outcome) && timed(pinned.outcome)) {
    const finer = Math.max(perNow, perPinned);
    const months = (periods, perYear) => (perYear === 12 ? periods : 12 * periods);
    const difference =
      finer === 12 ? months(now.periods, perNow) - months(pinned.periods, perPinned) : now.periods - pinned.periods;
    return difference === 0 ? changeWords["0.00"] : `${difference > 0 ? "+" : ""}${timeWords(difference, finer)}`;
  }
  if (notRepaid(now.outcome) && notRepaid(pinned.outcome)) return neitherRepaid;
  return `pinned: ${rowWords(pinned, pinnedPlan).pinned}`;
}

// ---- The downloads

// A download's file name: what it holds, the rate, loan and payment in the
// link's plain form (`fields`, written so by the test), "monthly" for a
// monthly plan, and any words `more`.
export const csvFileName = (what, fields, plan = {}, ...more) =>
  `${["loan-projection", what, ...fields, ...(perYearOf(plan) === 12 ? ["monthly"] : []), ...more].join("-")}.csv`;

// An amount's text as the CSVs write it: an infinity in words, which a
// spreadsheet does not take for a formula.
export const csvWords = (text) => ({ "+INF": "infinite", "-INF": "negative infinite" })[text] ?? text;

// The results' CSV: its header, and a reference row's figures as its
// columns after the inputs and the plan's options.
export const resultsCsvHeader =
  "Interest rate (%),Loan amount,Payment amount,Payments a year,Interest from,Grace periods,Study lengths from,Study years," +
  "Graduation debt,Repayment periods,Outcome,Total borrowed,Total paid,Total interest,Still owed," +
  "Repaid within (years),Payment needed,Repayment periods with it";
export const resultsCsvFigures = (row) => [
  row.study_years,
  row.graduation_debt,
  row.periods,
  row.outcome,
  row.total_borrowed,
  row.total_paid,
  row.total_interest,
  row.still_owed,
];

// ---- Numbers as students write them

const nbsp = "\u00a0";
const narrow = "\u202f";
const readAs = (plain) => `read as ${plain}`;
// For each locale, sets of forms typed one at a time into the fields of a
// plan `base` [rate, loan, payment]: each form as [the field, what is
// written, the number it means as a link writes it, the line under the
// field once it is left (its hint, or what the page read where that is not
// as written)].
export const writtenForms = {
  "en-US": [
    {
      base: ["5", "1000", "500"],
      forms: [
        ["rate", "5%", "5", readAs("5")],
        ["rate", "5 %", "5", readAs("5")],
        ["rate", " 5 ", "5", hints.rate],
        ["loan", "1,000", "1000", readAs("1000")],
        ["loan", "$1000", "1000", readAs("1000")],
        ["loan", "$1,000.00", "1000", readAs("1000.00")],
        ["loan", "US$1,000", "1000", readAs("1000")],
        ["loan", "1000 USD", "1000", readAs("1000")],
        ["loan", "1 000", "1000", readAs("1000")],
        ["loan", "1’000", "1000", readAs("1000")],
        ["loan", "€1,000", "1000", readAs("1000")],
        ["payment", "500.00", "500", hints.payment],
        ["payment", "$500", "500", readAs("500")],
      ],
    },
    {
      base: ["4.5", "12345.67", "2500"],
      forms: [
        ["rate", "4.5", "4.5", hints.rate],
        ["rate", "4.5%", "4.5", readAs("4.5")],
        ["rate", " 4.5 % ", "4.5", readAs("4.5")],
        ["loan", "12,345.67", "12345.67", readAs("12345.67")],
        ["loan", "$12,345.67", "12345.67", readAs("12345.67")],
        ["loan", "12 345.67", "12345.67", readAs("12345.67")],
        ["loan", "12345.67 USD", "12345.67", readAs("12345.67")],
        ["loan", "US$12,345.67", "12345.67", readAs("12345.67")],
        ["loan", "1,234,567", "1234567", readAs("1234567")],
        ["payment", "2,500", "2500", readAs("2500")],
        ["payment", "$2,500.00", "2500.00", readAs("2500.00")],
      ],
    },
  ],
  "de-DE": [
    {
      base: ["4.5", "1000", "500"],
      forms: [
        ["rate", "4,5", "4.5", hints.rate],
        ["rate", "4,5 %", "4.5", readAs("4,5")],
        ["loan", "1.000", "1000", readAs("1000")],
        ["loan", "1.000,00 €", "1000", readAs("1000,00")],
        ["loan", "1 000", "1000", readAs("1000")],
        ["loan", "EUR 1.000", "1000", readAs("1000")],
        ["payment", "500,00", "500", hints.payment],
        ["payment", "500 €", "500", readAs("500")],
      ],
    },
    {
      base: ["4.5", "12345.67", "2500"],
      forms: [
        ["rate", "4,5", "4.5", hints.rate],
        ["rate", "4,5 %", "4.5", readAs("4,5")],
        ["loan", "12.345,67", "12345.67", readAs("12345,67")],
        ["loan", "12345,67", "12345.67", hints.loan],
        ["loan", "12 345,67", "12345.67", readAs("12345,67")],
        ["loan", "12.345,67 €", "12345.67", readAs("12345,67")],
        ["loan", "12345,67 EUR", "12345.67", readAs("12345,67")],
        ["loan", "1.234.567", "1234567", readAs("1234567")],
        ["payment", "2.500", "2500", readAs("2500")],
        ["payment", "2.500,00 €", "2500.00", readAs("2500,00")],
      ],
    },
  ],
  "fr-FR": [
    {
      base: ["4.5", "1000", "500"],
      forms: [
        ["rate", "4,5", "4.5", hints.rate],
        ["rate", `4,5${nbsp}%`, "4.5", readAs("4,5")],
        ["loan", `1${narrow}000`, "1000", readAs("1000")],
        ["loan", `1${nbsp}000`, "1000", readAs("1000")],
        ["loan", "1 000", "1000", readAs("1000")],
        ["loan", `1${narrow}000,00${nbsp}€`, "1000", readAs("1000,00")],
        ["payment", "500,00", "500", hints.payment],
      ],
    },
    {
      base: ["4.5", "12345.67", "2500"],
      forms: [
        ["rate", "4,5", "4.5", hints.rate],
        ["rate", "4,5 %", "4.5", readAs("4,5")],
        ["loan", "12 345,67", "12345.67", readAs("12345,67")],
        ["loan", `12${narrow}345,67`, "12345.67", readAs("12345,67")],
        ["loan", `12${nbsp}345,67`, "12345.67", readAs("12345,67")],
        ["loan", "12 345,67 €", "12345.67", readAs("12345,67")],
        ["loan", "1 234 567", "1234567", readAs("1234567")],
        ["payment", "2 500", "2500", readAs("2500")],
        ["payment", "2500,00 €", "2500.00", readAs("2500,00")],
      ],
    },
  ],
  "en-IN": [
    {
      base: ["5", "100000", "20000"],
      forms: [
        ["rate", "5%", "5", readAs("5")],
        ["loan", "1,00,000", "100000", readAs("100000")],
        ["loan", "₹1,00,000", "100000", readAs("100000")],
        ["loan", "1,00,000.00 INR", "100000", readAs("100000.00")],
        ["payment", "20,000", "20000", readAs("20000")],
      ],
    },
    {
      base: ["4.5", "12345.67", "2500"],
      forms: [
        ["rate", "4.5%", "4.5", readAs("4.5")],
        ["loan", "12,345.67", "12345.67", readAs("12345.67")],
        ["loan", "₹12,345.67", "12345.67", readAs("12345.67")],
        ["loan", "12345.67 INR", "12345.67", readAs("12345.67")],
        ["loan", "1,23,456.78", "123456.78", readAs("123456.78")],
        ["loan", "₹1,23,45,678", "12345678", readAs("12345678")],
        ["payment", "2,500", "2500", readAs("2500")],
      ],
    },
  ],
};

// Each form of `sets` (by default all of the locale's writtenForms) typed,
// each a subtest of `t`, in the page of `driver`, a browser started in that
// locale (the driver's language, else en-US, the browser's own here;
// navigator.language must be it), at the size it has: into a field of the
// set's plan, opened once, then the field left, and the plan typed back.
// Each form gives the figures of the number it means typed plainly (every
// cell of the rows and the answer), those the reference's figures, each
// shown as the locale writes it, and the line under the field is the one
// given, not marked. And on each set's plan, Use puts the payment that
// repays the last row within 10 years in the field as the reader writes
// it, read back as that payment. `reference` is helpers.mjs's referenceOf.
export async function checkWrittenForms(t, driver, reference, sets = writtenForms[driver.language ?? "en-US"]) {
  const locale = driver.language ?? "en-US";
  const language = await driver.evaluate("navigator.language");
  check(language === locale, `the page's navigator.language is ${locale}`, language);
  const keys = ["rate", "loan", "payment"];
  // The figures after `text` is typed into field `key` and the field left,
  // and its line.
  const typed = async (key, text) => {
    await driver.evaluate(`document.getElementById("${key}").focus()`);
    await driver.clearField();
    await driver.typeKeys(text);
    await driver.tab();
    return driver.json(`({rows: ${shownRows}, answer: ${shownAnswer}.figures,
      line: document.getElementById("${key}-message").textContent,
      wrong: document.getElementById("${key}-message").classList.contains("wrong"),
      invalid: document.getElementById("${key}").getAttribute("aria-invalid")})`);
  };
  for (const { base, forms } of sets) {
    await driver.open(planQuery(base));
    // What each number meant gives typed plainly, and the reference's rows
    // for it, asked once.
    const plainly = new Map();
    for (const [key, written, plain, line] of forms) {
      await t.test(`${locale}, ${base.join(" ")}: ${key} ${JSON.stringify(written)}`, async () => {
        const fields = base.map((value, i) => (keys[i] === key ? plain : value));
        if (!plainly.has(fields.join())) {
          plainly.set(fields.join(), { shown: await typed(key, plain), rows: reference.plan(fields) });
        }
        const expected = plainly.get(fields.join());
        const found = await typed(key, written);
        await typed(key, base[keys.indexOf(key)]);
        check(
          !found.wrong && found.invalid === null && found.line === line,
          `accepted, the line under the field: ${line}`,
          `${JSON.stringify(found.line)}${found.wrong ? ", marked wrong" : ""}`,
        );
        check(
          JSON.stringify(found.rows) === JSON.stringify(expected.shown.rows) &&
            JSON.stringify(found.answer) === JSON.stringify(expected.shown.answer),
          `the same figures as ${plain} typed`,
          `first debt ${found.rows[0]?.cells["graduation-debt"].data}, ${plain}'s ` +
            `${expected.shown.rows[0]?.cells["graduation-debt"].data}`,
        );
        const faults = rowFaults(found.rows, expected.rows, {}, locale);
        check(faults.length === 0, `the reference's figures, written as ${locale} writes them`, faults.join("\n    "));
      });
    }
    await t.test(`${locale}, ${base.join(" ")}: Use writes its payment as the reader does`, async () => {
      const last = (await driver.json(shownRows)).at(-1);
      const payment = last.cells["payment-needed"].data;
      await driver.tap(`#projection tr[data-years="${last.years}"] button.use`);
      const field = await driver.evaluate("document.getElementById('payment').value");
      const used = (await driver.json(shownRows)).find((row) => row.years === last.years);
      check(
        field === grouped(payment, locale) &&
          Number(used.cells["payment-years"].data) <= 10 &&
          (await driver.evaluate("document.getElementById('payment-message').classList.contains('wrong')")) === false,
        `Use writes ${payment} in the payment field as the reader does, and it repays within 10 years`,
        `${JSON.stringify(field)}, repaid in ${used.cells["payment-years"].data}`,
      );
    });
  }
}
