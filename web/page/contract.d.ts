// The page's contract with the module, as TypeScript checks it in the page's
// scripts (tsc --checkJs): the layout the module publishes once, the result
// of a computation, and the module's exports. The names it is made of (the
// fields, the columns, the outcomes) are the layout's own, written into
// layout_keys.d.ts from the module by web/tests/contract_test.mjs, which also
// holds the module's results to these types. A key spelt otherwise than here
// fails the check.
import type * as Keys from "./layout_keys";

export type * from "./layout_keys";

// ---- the layout

export interface FieldDefinition {
  key: Keys.FieldKey;
  // Its parameter in the page's address; a pinned field's is "pin_" before it.
  address: string;
  kind: Keys.FieldKind;
  group: Keys.FieldGroup;
  // What the field holds when the address leaves it out, and in the first
  // visit's example.
  default: string;
  example: string;
  // Its limits, where it has them.
  least?: number;
  most?: number;
  // A choice field's texts.
  choices?: string[];
  // Where another field's choice sets the most: that field, and the most
  // and the unit for each of its choices. The field's text may end with one
  // of the units ("6 months"): its number is then counted in that unit, and
  // counted again in the choice's where that is whole.
  most_set_by?: { field: Keys.FieldKey; limits: Record<string, number>; units: Record<string, string> };
}

export interface ResultsColumn {
  key: Keys.ResultsColumnKey;
  csv: string;
  kind: Keys.ColumnKind;
  on_page: boolean;
}

export interface ScheduleColumn {
  key: Keys.ScheduleColumnKey;
  csv: string;
}

export interface Layout {
  last_study_years: number;
  max_payment_years: number;
  fields: FieldDefinition[];
  tables: { results: ResultsColumn[]; schedule: ScheduleColumn[] };
  outcomes: Keys.Outcome[];
  needed_outcomes: Keys.NeededOutcome[];
  field_states: Keys.FieldState[];
  // Where a field's text is passed, and where a result's parts lie, in bytes.
  field_span: { size: number; text: number; length: number };
  result: { text_length: number; text: number; balance_count: number; balances: number };
}

// ---- a result

// A text for every field, by its key.
export type FieldTexts = Record<Keys.FieldKey, string>;

export interface FieldJudgement {
  state: Keys.FieldState;
  // Empty for a number.
  message: string;
  // For a number: the plain decimal text the core read (a count written in
  // another unit, counted in the field's own), and its form that reads the
  // same in every locale, which the address and links carry (a choice's
  // too).
  read?: string;
  link?: string;
}

// The inputs as the module names them back: each field's value as the
// results write it (the rate as typed, amounts to the cent, whole numbers).
export interface InputsJson {
  inputs: Record<Keys.FieldKey, string>;
  loan_negative: boolean;
  payment_negative: boolean;
  // One payment a year, interest from the first loan and no grace: the
  // console's own plan.
  console_plan: boolean;
}

// The pinned inputs' judgement too, for their forms in the address.
export type PinnedJson = { fields: Record<Keys.FieldKey, FieldJudgement> } & (
  { ready: false } | ({ ready: true } & InputsJson)
);

// The payment that repays the row within the years asked, or why none does.
export interface Needed {
  outcome: Keys.NeededOutcome;
  // With the outcome "payment": the payment's text, and the repayment
  // periods it takes.
  payment?: string;
  periods?: number;
}

// A row's change from the pinned inputs' row of the same study years: each
// compared cell's difference (the repayment time's in periods of
// `time_per_year`, the finer of the two plans'), and that row's outcome,
// periods and payments a year.
export interface Change {
  cells: Partial<Record<Keys.PageColumnKey, string>>;
  pinned_outcome: Keys.Outcome;
  pinned_periods: number;
  pinned_per_year: number;
  time_per_year: number;
}

export interface RowJson {
  study_years: number;
  // Its repayment periods: up to the cap's.
  periods: number;
  // The years of its timeline, each with its balance: study, grace and
  // repayment.
  years: number;
  outcome: Keys.Outcome;
  // The first repayment period's interest, where one ran from a finite balance.
  first_interest?: string;
  // Where the row is repaid: whether its last payment, only what was owed,
  // is a whole payment all the same.
  whole_last_payment?: boolean;
  // The page's columns by their keys: the exact text of each cell.
  cells: Record<Keys.PageColumnKey, string>;
  needed: Needed;
  change?: Change;
}

export type ScheduleRow = Record<Keys.ScheduleColumnKey, string>;

export interface Schedule {
  study_years: number;
  outcome: Keys.Outcome;
  rows: ScheduleRow[];
  // The last payment where the row is repaid.
  totals: { borrowed: string; paid: string; interest: string; still_owed: string; last_payment?: string };
}

// The chosen row's first study year, the balance where repayment starts
// after grace, and its first repayment period.
export interface Model {
  study_years: number;
  // The first period that charges interest: the balance it finds, its
  // interest, and that balance with it.
  first_period?: { balance: string; interest: string; with_interest: string };
  interest: string;
  balance: string;
  graduation_debt: string;
  repayment_start?: string;
  repayment?: { interest: string; with_interest: string; paid: string; balance: string };
}

// A row's schedule period by period after graduation, and the exact totals
// of its summed columns (empty where no period has a figure in one).
export type Periods =
  { study_years: number; rows: ScheduleRow[]; totals: Partial<ScheduleRow> } | Record<string, never>;

interface Judged {
  fields: Record<Keys.FieldKey, FieldJudgement>;
  pinned?: PinnedJson;
}

// The module's JSON for one computation.
export type ResultJson =
  | (Judged & { ready: false })
  | (Judged & InputsJson & { ready: true; table: string; rows: RowJson[]; schedule: Schedule; model: Model });

// A row as the page holds it: with its balances year by year beside it.
export interface Row extends RowJson {
  balances: Float64Array;
}

type Computed = { texts: FieldTexts };

// A result as the page holds it: the module's JSON with each row's
// balances, and the texts it was computed for.
export type Result =
  | (Judged & Computed & { ready: false })
  | (Judged & Computed & InputsJson & { ready: true; table: string; rows: Row[]; schedule: Schedule; model: Model });

export type ReadyResult = Extract<Result, { ready: true }>;

// ---- the module's exports

export interface Core {
  memory: WebAssembly.Memory;
  _initialize(): void;
  page_layout(): number;
  page_allocate(size: number): number;
  page_release(address: number): void;
  page_compute(spans: number, scenarios: number, studyYears: number, indian: number): number;
  page_csv(spans: number, indian: number): number;
  page_results_csv(spans: number, indian: number): number;
  page_periods(spans: number, studyYears: number, csv: number, indian: number): number;
  page_release_result(result: number): void;
}
