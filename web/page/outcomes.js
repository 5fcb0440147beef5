// How a row ends, by the names the module gives in its layout's `outcomes`
// (web/module/results.hpp says what each means); the page and the chart
// compare with these and spell none of them. The module's test holds this
// list to the layout's.
export const outcomes = Object.freeze({
  repaid: "repaid",
  nothingOwed: "nothing_owed",
  neverFalls: "never_falls",
  notRepaid: "not_repaid",
  infinite: "infinite",
});

// How the search for the payment that repays within the years asked ends,
// by the names in the layout's `needed_outcomes`: a payment, nothing owed,
// or no payment that can (an infinite debt).
export const neededOutcomes = Object.freeze({
  payment: "payment",
  nothingOwed: "nothing_owed",
  noPayment: "no_payment",
});
