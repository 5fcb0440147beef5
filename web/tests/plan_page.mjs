// What the browser tests of the page's plans share: a plan's address and its
// arguments to the exact plan reference (schedule_reference --plan), the
// results table and the answer as the page shows them (each figure's
// data-value, its text, the line below it and its change), each row's
// figures as the reference says the page must show them, and an amount as
// a locale writes it, by a regular expression of the tests' own rather than
// the page's function. The page's words for the outcomes are written out
// here as a student must read them. What the page computes is never asked
// of the page's own scripts.
import { spawnSync } from "node:child_process";

// The page's default plan: the console's (yearly, interest from the first
// loan, no grace, rows from 4 years of study).
export const defaultPlan = { per_year: "1", interest_from: "loan", grace: "0", from: "4" };
export const planOf = (plan = {}) => ({
  ...defaultPlan,
  ...Object.fromEntries(Object.entries(plan).map(([key, value]) => [key, String(value)])),
});
export const monthly = (plan) => planOf(plan).per_year === "12";

// The page's address for fields [rate, loan, payment] and the plan's
// options given (the others the default's), then `extra`.
export function planQuery([rate, loan, payment], plan = {}, extra = "") {
  const query = new URLSearchParams({ rate, loan, payment });
  for (const [key, value] of Object.entries(plan)) query.set(key, String(value));
  return `?${query}${extra}`;
}

// The plan's arguments to schedule_reference --plan.
export const planArgs = (plan) => {
  const { per_year: perYear, interest_from: from, grace, from: first } = planOf(plan);
  return [perYear, from, grace, first];
};

// The reference program at `program`, asked with arguments: its JSON.
export const referenceOf = (program) => (args) => {
  const run = spawnSync(program, args.map(String), { maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`schedule_reference ${args.join(" ")} failed: ${run.stderr}`);
  return JSON.parse(run.stdout.toString());
};

// How four locales write 1234567.5, as the page must group its amounts.
export const localeStyles = {
  "en-US": { group: ",", decimal: ".", indian: false },
  "de-DE": { group: ".", decimal: ",", indian: false },
  "fr-FR": { group: "\u202f", decimal: ",", indian: false },
  "en-IN": { group: ",", decimal: ".", indian: true },
};

// An amount as the core writes it ("-4525.63") in a locale's style
// ("-4,525.63"); amounts of 10^19 and more, infinities and words as they
// are.
export function grouped(text, style = localeStyles["en-US"]) {
  const parts = /^([-+]?)(\d+)\.(\d\d)$/.exec(text);
  if (!parts || parts[2].length > 19) return text;
  const cuts = style.indian ? /\B(?=(?:\d\d)*\d{3}$)/g : /\B(?=(?:\d{3})+$)/g;
  return `${parts[1]}${parts[2].replace(cuts, style.group)}${style.decimal}${parts[3]}`;
}

// A difference under a figure: the reference's text with its sign, grouped,
// or words.
export function changeText(difference, style) {
  if (difference.includes("NAN")) return "not comparable";
  if (/^-?0(\.00)?$/.test(difference)) return "no change";
  const shown = grouped(difference, style);
  return /^[-+]/.test(shown) ? shown : `+${shown}`;
}

const counted = (n, one) => `${n} ${one}${n === 1 ? "" : "s"}`;
// A repayment time of `periods` in words: years, or years and months.
export function timeText(periods, perYear) {
  if (Number(perYear) !== 12) return counted(periods, "year");
  const [years, months] = [Math.floor(Math.abs(periods) / 12), Math.abs(periods) % 12];
  const words = [years ? counted(years, "year") : "", months || !years ? counted(months, "month") : ""];
  return `${periods < 0 ? "-" : ""}${words.filter(Boolean).join(" ")}`;
}

export const notRepaid = (outcome) => ["never_falls", "not_repaid", "infinite"].includes(outcome);

// The results table's rows shown (those of the plan's range), an expression
// for the driver's json: each figure by its data-field, with its
// data-value, its text, the line below it and its change (null unless
// comparing).
export const shownRows = `[...document.querySelectorAll("#projection tbody tr:not([hidden])")].map((tr) =>
  Object.fromEntries([...tr.querySelectorAll("[data-field]")].map((cell) => [cell.dataset.field, {
    data: cell.dataset.value ?? null,
    value: (cell.querySelector(".value") ?? cell.firstChild).textContent,
    detail: cell.querySelector(".detail")?.textContent ?? "",
    change: cell.querySelector(".change:not([hidden])")?.textContent ?? null}])))`;

// The answer as shown: its heading, the study length chosen, each figure
// as the table's with its label and whether it shows, the line under the
// figures and the line that Use writes.
export const shownAnswer = `({
  heading: document.getElementById("answer-heading").textContent,
  years: document.getElementById("years").value,
  figures: Object.fromEntries([...document.querySelectorAll("#answer-figures [data-field]")].map((cell) =>
    [cell.dataset.field, {
      data: cell.dataset.value ?? null,
      value: cell.querySelector(".value").textContent,
      label: cell.closest(".figure").querySelector("dt").textContent,
      shown: !cell.closest(".figure").hidden,
      change: cell.querySelector(".change:not([hidden])")?.textContent ?? null}])),
  why: document.getElementById("answer-why").textContent,
  status: document.getElementById("use-status").textContent})`;

// The figures of a row of the plan reference as the page must show them in
// the results table (all but the payment needed, which rowFaults leaves to
// neededFaults): data-value, text and the line below, in a locale's style.
export function expectedCells(row, plan, style) {
  const perYear = monthly(plan) ? 12 : 1;
  const capped = row.outcome === "never_falls" || row.outcome === "not_repaid";
  const amount = (text, detail = "") => ({ data: text, value: grouped(text, style), detail });
  const worth = capped ? "100 years’ worth" : "";
  const time = {
    repaid: perYear === 12 ? timeText(row.periods, 12) : String(row.periods),
    nothing_owed: "none: nothing owed",
    never_falls: "not within 100 years",
    not_repaid: "not within 100 years",
    infinite: "never: infinite debt",
  }[row.outcome];
  const why = {
    never_falls: `the payment is no more than the first ${perYear === 12 ? "month" : "year"}’s interest, ${grouped(row.first_interest ?? "", style)}`,
    not_repaid: "it falls too slowly to be repaid in 100 years",
  }[row.outcome];
  return {
    "study-years": { data: String(row.study_years) },
    "graduation-debt": amount(row.graduation_debt),
    "payment-years": { data: String(row.periods), value: time, detail: why ?? "" },
    "total-paid": amount(row.total_paid, worth),
    "total-interest": amount(row.total_interest, worth),
    "still-owed":
      row.outcome === "nothing_owed" ? { data: "0", value: "none: nothing owed", detail: "" } : amount(row.still_owed),
  };
}

// What differs between the rows shown and the reference's rows: a line for
// each figure.
export function rowFaults(shown, rows, plan, style) {
  const faults = [];
  if (shown.length !== rows.length) faults.push(`${shown.length} rows shown, the plan has ${rows.length}`);
  rows.forEach((row, i) => {
    for (const [field, expected] of Object.entries(expectedCells(row, plan, style))) {
      for (const [part, value] of Object.entries(expected)) {
        const found = shown[i]?.[field]?.[part];
        if (found !== value) faults.push(`${row.study_years} years of study, ${field} ${part}: ${found}, not ${value}`);
      }
    }
  });
  return faults;
}

// A payment needed as the page offers it (its data-value), or "-" where it
// offers none (nothing owed, an infinite debt).
export const offered = (row) => {
  const data = row["payment-needed"].data ?? "";
  return /^[0-9]/.test(data) && data !== "0" ? data : "-";
};

// What is wrong with the payments needed shown, against the reference's
// word on them (`answers`, from --within=N with the payments offered):
// each repays its row within N years and a cent less does not; where none
// is offered, nothing is owed or the debt is infinite.
export function neededFaults(shown, answers, within, plan, style) {
  const perYear = monthly(plan) ? 12 : 1;
  const faults = [];
  answers.forEach((answer, i) => {
    const cell = shown[i]["payment-needed"];
    const where = `${answer.study_years} years of study: ${JSON.stringify(cell)}`;
    if (!answer.owed) {
      if (cell.data !== "0" || cell.value !== "none: nothing owed") faults.push(`${where}: nothing is owed`);
    } else if (answer.infinite) {
      if (cell.data !== "no_payment" || cell.value !== "none can: infinite debt") {
        faults.push(`${where}: the debt is infinite`);
      }
    } else if (!(answer.with >= 1 && answer.with <= within * perYear && answer.below === -1)) {
      faults.push(`${where}: repays in ${answer.with} periods, a cent less in ${answer.below}; within ${within} years`);
    } else if (cell.value !== grouped(cell.data, style)) {
      faults.push(`${where}: the payment shown is not its data-value grouped`);
    }
  });
  return faults;
}
