// @ts-check
// A row's figures as the results table and the answer show them, one cell
// a column of the layout's: its value in words and the reader's style, the
// exact text the core wrote (data-value: amounts ungrouped, the repayment
// as its count of periods, 0 where nothing is owed), a line below it where
// a figure needs one (why a debt is not repaid, that a total covers the
// capped years), and, while comparing, its change from the pinned row.
import { shownAmount } from "./number_style.js";
import { capWorth, changeWords, neededWords, neitherRepaid, notRepaid, repaymentWords, timeChange } from "./words.js";

/** @typedef {import("./contract").PageColumnKey} PageColumnKey */
/** @typedef {import("./contract").ResultsColumn} ResultsColumn */
/** @typedef {import("./contract").FieldTexts} FieldTexts */
/** @typedef {import("./contract").Row} Row */
/** @typedef {import("./number_style").NumberStyle} NumberStyle */

/**
 * @typedef {object} Cell
 * @property {string} value as shown
 * @property {string} dataValue the core's exact text
 * @property {string} detail the line below it, or ""
 * @property {string | undefined} change undefined unless comparing
 * @property {number} room the room in ch its amounts need, 0 for words
 */

/**
 * @typedef {object} CellContext
 * @property {number} cap
 * @property {FieldTexts} texts the inputs of the result, as the core names them
 * @property {boolean} comparing
 * @property {NumberStyle} style
 */

/** @typedef {ResultsColumn & {key: PageColumnKey}} PageColumn */

/**
 * @param {string} value
 * @param {string | undefined} below
 */
const amountsRoom = (value, below = "") => Math.max(value.length, below.length) + 1;

/**
 * A cell of a row, as its column's kind shows it.
 * @param {PageColumn} column
 * @param {Row} row
 * @param {CellContext} context
 * @returns {Cell}
 */
export function cellOf(column, row, { cap, texts, comparing, style }) {
  const change = comparing ? row.change : undefined;
  const exact = row.cells[column.key];
  const difference = change?.cells[column.key];
  // Totals of two debts not repaid are the capped years' and say little
  // side by side; the debt at graduation is owed before any repayment.
  const neither =
    change !== undefined &&
    column.key !== "graduation_debt" &&
    notRepaid(row.outcome) &&
    notRepaid(change.pinned_outcome);
  const nothingOwed = row.outcome === "nothing_owed";
  switch (column.kind) {
    case "periods": {
      const { value, why } = repaymentWords(row, texts, cap, style);
      return {
        value,
        dataValue: nothingOwed ? "0" : exact,
        detail: why,
        change: change && timeChange({ outcome: row.outcome, change }),
        room: 0,
      };
    }
    case "payment": {
      const found = row.needed.outcome === "payment";
      const below = change && (difference === undefined ? "" : changeWords(difference, style));
      const value = found ? shownAmount(exact, style) : neededWords(row.needed.outcome);
      return {
        value,
        dataValue: found ? exact : row.needed.outcome === "nothing_owed" ? "0" : exact,
        detail: "",
        change: below,
        room: found ? amountsRoom(value, below) + 6 : 0,
      };
    }
    default: {
      const below =
        change && (neither ? neitherRepaid : difference === undefined ? "" : changeWords(difference, style));
      const still = column.key === "still_owed";
      const value = still && nothingOwed ? "none: nothing owed" : shownAmount(exact, style);
      // A total of a debt not repaid covers the capped years, not a cost.
      const detail =
        notRepaid(row.outcome) && row.outcome !== "infinite" && !still && column.key !== "graduation_debt"
          ? capWorth(cap)
          : "";
      return {
        value,
        dataValue: still && nothingOwed ? "0" : exact,
        detail,
        change: below,
        room: column.kind === "amount" ? amountsRoom(value, below) : 0,
      };
    }
  }
}
