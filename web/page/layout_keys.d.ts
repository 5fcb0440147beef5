// The names of the module's layout, written by web/tests/contract_test.mjs
// --write from the module itself; the test fails while they differ.

// the input fields, in the layout's order
export type FieldKey = "rate" | "loan" | "payment" | "within" | "per_year" | "interest_from" | "grace" | "from";

// how a field is read
export type FieldKind = "decimal" | "whole" | "choice";

// the parts of the form
export type FieldGroup = "loan" | "question" | "plan";

// the results' columns, in the CSV's order
export type ResultsColumnKey =
  | "study_years"
  | "graduation_debt"
  | "payment_years"
  | "outcome"
  | "total_borrowed"
  | "total_paid"
  | "total_interest"
  | "still_owed"
  | "payment_needed"
  | "payment_needed_periods";

// those the page's table shows
export type PageColumnKey =
  "graduation_debt" | "payment_years" | "total_paid" | "total_interest" | "still_owed" | "payment_needed";

// how a column's cells are shown and compared
export type ColumnKind = "text" | "amount" | "periods" | "payment";

// a schedule's columns
export type ScheduleColumnKey = "year" | "balance" | "loan" | "payment" | "interest";

// how a row ends
export type Outcome = "repaid" | "nothing_owed" | "never_falls" | "not_repaid" | "infinite";

// how the search for the payment that repays within the years asked ends
export type NeededOutcome = "payment" | "nothing_owed" | "no_payment";

// what a field holds
export type FieldState = "number" | "empty" | "invalid";
