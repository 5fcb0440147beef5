// @ts-check
// The answer, right under the fields: for the chosen length of study, what
// it owes at graduation, when it is repaid, the totals paid and in
// interest, the balance still owed and why where it is not repaid, and the
// payment that repays it within the years asked, with its Use; with a
// comparison, each figure's change, as the table shows them. Each figure is
// a data-field cell with its data-value, as in the table. While a field does
// not hold a number, the answer says itself, in its heading and in the line
// under its figures (so that nothing moves and it stays in the first
// screen), that its figures are kept and for which value of that field, and
// its figures are marked so. Use, here and in the results table, puts a
// row's payment in its field.
import { cellOf } from "./cells.js";
import { element, setText } from "./dom.js";
import { fieldTexts, putInField, putInFields } from "./fields.js";
import { shownNumber } from "./number_style.js";
import { cellMarkup, dataField, fillCell, pageColumns, showUse } from "./results.js";
import { resultIsCurrent, setForRow, waitingFields } from "./state.js";
import {
  answerHeading,
  answerLabel,
  answerValues,
  answerWhy,
  keptAnswer,
  keptHeading,
  noAnswer,
  notRepaid,
  usedWords,
} from "./words.js";

/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./state").PageState} PageState */

/**
 * Builds the answer's figures, one a column of the table's, and returns its
 * showing.
 * @param {PageState} state
 */
export function setUpAnswer(state) {
  // The balance still owed in the place of the time to repay, which it
  // stands for where the debt is not repaid (the line below says why), so
  // that the answer has as many lines whatever the result.
  const columns = pageColumns(state).filter((c) => c.key !== "still_owed");
  const still = pageColumns(state).find((c) => c.key === "still_owed");
  if (still) columns.splice(columns.findIndex((c) => c.key === "payment_years") + 1, 0, still);
  element("answer-figures").innerHTML = columns
    .map(
      (column) =>
        `<div class="figure" data-figure="${dataField(column.key)}"><dt></dt>` +
        cellMarkup(column, "dd", column.kind === "payment" ? ' <button type="button" class="use">Use</button>' : "") +
        "</div>",
    )
    .join("");
  return function showAnswer() {
    const { result, layout } = state;
    const figures = /** @type {HTMLElement[]} */ ([...element("answer-figures").children]);
    const row = result.ready ? (result.rows.find((r) => r.study_years === state.studyYears) ?? result.rows[0]) : null;
    const kept = result.ready && !resultIsCurrent(state);
    element("answer").classList.toggle("kept", kept);
    if (!result.ready || !row) {
      setText(element("answer-heading"), noAnswer);
      setText(element("answer-why"), "");
      figures.forEach((figure) => {
        setText(/** @type {HTMLElement} */ (figure.firstElementChild), "");
        const cell = /** @type {HTMLElement} */ (figure.lastElementChild);
        fillCell(cell, null);
        // No Use where there is no payment to use; its room stays.
        showUse(cell, null, state.style);
        figure.hidden = figure.dataset.figure === dataField("still_owed");
      });
      return;
    }
    const { inputs } = result;
    const cap = layout.max_payment_years;
    const comparing = Boolean(state.pinned && result.pinned?.ready);
    const context = { cap, texts: inputs, comparing, style: state.style };
    setText(
      element("answer-heading"),
      kept ? keptHeading(row.study_years) : answerHeading(row.study_years, state.example),
    );
    columns.forEach((column, i) => {
      const figure = figures[i];
      const cell = /** @type {HTMLElement} */ (figure.lastElementChild);
      const texts = cellOf(column, row, context);
      texts.value = answerValues(row, inputs)[column.key] ?? texts.value;
      setText(/** @type {HTMLElement} */ (figure.firstElementChild), answerLabel(column.key, row, inputs, cap));
      // The labels name the capped years, and the reason stands below.
      fillCell(cell, { ...texts, detail: "" });
      // The balance still owed where the debt is not repaid, the time to
      // repay where it is.
      const unpaid = notRepaid(row.outcome);
      figure.hidden = column.key === (unpaid ? "payment_years" : "still_owed");
      const use = cell.querySelector("button.use");
      if (use instanceof HTMLButtonElement) use.dataset.years = String(row.study_years);
      showUse(cell, row, state.style);
    });
    const { schedule } = result;
    const lastPayment = schedule.study_years === row.study_years ? schedule.totals.last_payment : undefined;
    const values = Object.fromEntries(
      Object.entries(result.fields).map(([key, field]) => [key, shownNumber(field.link ?? "", state.style)]),
    );
    setText(
      element("answer-why"),
      kept
        ? keptAnswer(waitingFields(state), /** @type {Record<FieldKey, string>} */ (values), state.resultTexts)
        : answerWhy(row, inputs, cap, state.style, lastPayment),
    );
  };
}

/**
 * The answer brought into view and marked a moment, after Use.
 * @param {string} said
 */
function showAnswerUsed(said) {
  const answer = element("answer");
  answer.scrollIntoView({
    block: "nearest",
    behavior: matchMedia("(prefers-reduced-motion: reduce)").matches ? "auto" : "smooth",
  });
  answer.classList.remove("used");
  // A frame apart, so that the mark starts again on a second Use.
  requestAnimationFrame(() => answer.classList.add("used"));
  element("use-status").textContent = said;
}

/**
 * Sets Use up in the answer and returns it, for the results table's Use
 * too: a row's payment put in the payment field, in the reader's style, and
 * its length of study shown; the answer then shows it, and while the result
 * is kept, the kept result is made again with it, whole. `changed` makes
 * the change and shows the page again, in a step of the history of its own.
 * @param {PageState} state
 * @param {(change: () => void) => void} changed
 */
export function setUpUse(state, changed) {
  /** @param {HTMLButtonElement} button */
  function use(button) {
    const { result, layout } = state;
    const years = Number(button.dataset.years);
    const row = result.ready ? result.rows.find((r) => r.study_years === years) : undefined;
    const payment = row?.needed.payment;
    if (!row || payment === undefined) return;
    const written = shownNumber(payment, state.style);
    putInField(state, "payment", written);
    changed(() => putInFields(state, setForRow(state, fieldTexts(layout), "payment", years)));
    showAnswerUsed(usedWords(written, years));
  }
  element("answer").addEventListener("click", (event) => {
    const button = /** @type {HTMLElement} */ (event.target).closest("button.use");
    if (button instanceof HTMLButtonElement) use(button);
  });
  return use;
}
