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
