// @ts-check
// The results table: a row for each length of study with a cell for each of
// the layout's columns shown on the page, each cell shown as its column's
// kind says (an amount, the repayment years, the payment that repays within
// the years asked with its Use button) and, while comparing, its change
// from the pinned inputs'; above it, the line that says which inputs the
// results are for and the comparison's line. Using a row's payment, pinning
// and unpinning are set up here too. The rows keep their height whatever
// they hold, so that nothing below moves as the fields are typed in.
import { element, escapeXml, sayDone, setColumnWidths, setText, showScrollCue } from "./dom.js";
import { resultIsCurrent } from "./state.js";
import {
  actionWords,
  changeWords,
  columnWords,
  comparisonWords,
  neededWords,
  pinnedWords,
  resultFor,
  resultsCaption,
  studyYearsHeading,
  usedWords,
  useWords,
  wideTableCue,
  yearsChange,
  yearsWords,
} from "./words.js";

/** @typedef {import("./contract").PageColumnKey} PageColumnKey */
/** @typedef {import("./contract").ResultsColumn} ResultsColumn */
/** @typedef {import("./contract").Row} Row */
/** @typedef {import("./state").PageState} PageState */

const studyYearsWidth = 5;
// Room for the Use button beside a payment, in ch.
const buttonWidth = 6;

/**
 * @typedef {object} CellTexts
 * @property {string} value
 * @property {string | undefined} change undefined unless comparing
 * @property {number} room the room in ch its amounts need, 0 for words
 */

/**
 * A cell's texts as its column's kind shows them.
 * @param {ResultsColumn & {key: PageColumnKey}} column
 * @param {Row} row
 * @param {number} cap
 * @param {boolean} comparing
 * @returns {CellTexts}
 */
function cellTexts(column, row, cap, comparing) {
  const change = comparing ? row.change : undefined;
  const difference = change?.cells[column.key];
  /** @param {string} value @param {string} below */
  const amounts = (value, below = "") => Math.max(value.length, below.length) + 1;
  switch (column.kind) {
    case "periods":
      return { value: yearsWords(row, cap), change: change && yearsChange({ ...row, change }), room: 0 };
    case "payment": {
      const found = row.needed.outcome === "payment";
      const below = change && (difference === undefined ? "" : changeWords(difference));
      const value = found ? row.cells[column.key] : neededWords(row.needed.outcome);
      return { value, change: below, room: found ? amounts(value, below) + buttonWidth : 0 };
    }
    default: {
      const value = row.cells[column.key];
      const below = change && (difference === undefined ? "" : changeWords(difference));
      return { value, change: below, room: column.kind === "amount" ? amounts(value, below) : 0 };
    }
  }
}

/**
 * The layout's columns the page shows.
 * @param {PageState} state
 */
const pageColumns = (state) =>
  /** @type {(ResultsColumn & {key: PageColumnKey})[]} */ (state.layout.tables.results.filter((c) => c.on_page));

/**
 * Each column as wide as its longest amount, and at least the room its words
 * keep: only amounts longer than everyday ones widen a column. `rows` are
 * the rows' cell texts.
 * @param {PageState} state
 * @param {CellTexts[][]} rows
 */
function setColumns(state, rows) {
  const widths = [
    studyYearsWidth,
    ...pageColumns(state).map((column, i) => Math.max(columnWords[column.key].room, ...rows.map((cells) => cells[i].room))),
  ];
  setColumnWidths(/** @type {HTMLTableElement} */ (element("projection")), element("projection-columns"), widths);
}

/**
 * The heading and the rows, made once: each figure's cell holds its value,
 * the change under it, and in a payment's column the Use button; an edit
 * only sets their texts, so that the rows are laid out again cheaply and a
 * focused button keeps its focus.
 * @param {PageState} state
 */
function makeTable(state) {
  const { layout } = state;
  const columns = pageColumns(state);
  const within = state.resultTexts.within;
  element("projection-heading").innerHTML =
    `<th scope="col">${escapeXml(studyYearsHeading)}</th>` +
    columns
      .map(
        ({ key }) =>
          `<th scope="col" id="${key.replaceAll("_", "-")}-heading">${escapeXml(columnWords[key].heading(within))}</th>`,
      )
      .join("");
  let rows = "";
  for (let years = layout.first_study_years, index = 0; years <= layout.last_study_years; ++years, ++index) {
    const cells = columns.map(({ key, kind }) => {
      const use =
        kind === "payment" ? ` <button type="button" class="use" data-row="${index}" hidden>Use</button>` : "";
      const field = key.replaceAll("_", "-");
      return `<td data-field="${field}"><span class="value"></span>${use}<span class="change" hidden></span></td>`;
    });
    rows += `<tr><th scope="row" data-field="study-years">${years}</th>${cells.join("")}</tr>`;
  }
  /** @type {HTMLTableElement} */ (element("projection")).tBodies[0].innerHTML = rows;
}

/**
 * @param {HTMLTableRowElement} tr
 * @param {Row | null} row
 * @param {CellTexts[]} cells
 */
function fillRow(tr, row, cells) {
  cells.forEach(({ value, change }, column) => {
    const cell = tr.cells[column + 1];
    setText(/** @type {Node} */ (cell.firstChild), value);
    const below = /** @type {HTMLElement} */ (cell.lastChild);
    below.hidden = change === undefined;
    setText(below, change ?? "");
  });
  const use = tr.querySelector("button.use");
  if (!use) return;
  const needed = row?.needed;
  /** @type {HTMLButtonElement} */ (use).hidden = needed?.outcome !== "payment";
  if (row && needed?.payment !== undefined) use.setAttribute("aria-label", useWords(needed.payment, row.study_years));
}

/** @param {PageState} state */
function show(state) {
  const { result, layout } = state;
  const table = /** @type {HTMLTableElement} */ (element("projection"));
  const comparing = Boolean(state.pinned && result.pinned?.ready);
  table.classList.toggle("comparing", comparing);
  element("comparison").hidden = !state.pinned;
  const trs = [...table.tBodies[0].rows];
  const columns = pageColumns(state);
  if (!result.ready) {
    setColumns(state, []);
    const empty = columns.map(() => ({ value: "", change: undefined, room: 0 }));
    trs.forEach((tr) => fillRow(tr, null, empty));
    setText(element("result-for"), "");
    return;
  }
  const cap = layout.max_payment_years;
  const current = resultIsCurrent(state);
  element("results").classList.toggle("kept", !current);
  element("result-for").classList.toggle("kept", !current);
  setText(element("result-for"), resultFor(result, state.example, !current));
  if (state.pinned && result.pinned) setText(element("comparison-words"), comparisonWords(result.pinned));
  const { within } = result.inputs;
  setText(element("projection-caption"), resultsCaption(within));
  for (const { key } of columns) setText(element(`${key.replaceAll("_", "-")}-heading`), columnWords[key].heading(within));
  const cells = result.rows.map((row) => columns.map((column) => cellTexts(column, row, cap, comparing)));
  setColumns(state, cells);
  trs.forEach((tr, i) => fillRow(tr, result.rows[i], cells[i]));
}

/**
 * Sets the table up; `changed.field()` shows the page again after a field
 * changed, `changed.pinned()` after the pinned inputs did. Returns the
 * table's showing.
 * @param {PageState} state
 * @param {{field: () => void, pinned: () => void}} changed
 */
export function setUpResults(state, changed) {
  let cueFrame = 0;
  makeTable(state);
  element("projection").addEventListener("click", (event) => {
    const button = /** @type {HTMLElement} */ (event.target).closest("button.use");
    const { result } = state;
    if (!(button instanceof HTMLButtonElement) || !result.ready) return;
    const payment = result.rows[Number(button.dataset.row)].needed.payment;
    if (payment === undefined) return;
    /** @type {HTMLInputElement} */ (element("payment")).value = payment;
    state.example = false;
    changed.field();
    sayDone(usedWords(payment));
  });
  element("compare").addEventListener("click", () => {
    const { result } = state;
    if (!result.ready) {
      sayDone(actionWords.noPin);
      return;
    }
    state.pinned = state.resultTexts;
    changed.pinned();
    sayDone(pinnedWords(result));
  });
  element("unpin").addEventListener("click", () => {
    state.pinned = null;
    changed.pinned();
    sayDone(actionWords.unpinned);
    element("compare").focus();
  });
  return () => {
    show(state);
    cancelAnimationFrame(cueFrame);
    cueFrame = requestAnimationFrame(() =>
      showScrollCue("results", "results-scroll-cue", state.result.ready ? wideTableCue : ""),
    );
  };
}
