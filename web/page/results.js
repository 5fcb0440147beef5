// @ts-check
// The results table: a row for each length of study of the plan's range
// with a cell for each of the layout's columns shown on the page (cells.js
// says what each shows) and, while comparing, its change from the pinned
// inputs'; above it, the line that says which inputs the results are for and
// what they are compared with. Using a row's payment, pinning and unpinning
// are set up here too. The rows keep their height whatever they hold, so
// that nothing below moves as the fields are typed in; on a phone's width
// each row is a card (the style's), still one table to a screen reader.
import { cellOf } from "./cells.js";
import { element, escapeXml, onResize, sayDone, setColumnWidths, setText, showScrollCue } from "./dom.js";
import { setFigure } from "./figure_markup.js";
import { shownAmount } from "./number_style.js";
import { resultIsCurrent } from "./state.js";
import {
  actionWords,
  columnWords,
  pinnedWords,
  resultFor,
  resultsCaption,
  studyWords,
  studyYearsHeading,
  useWords,
  wideTableCue,
} from "./words.js";

/** @typedef {import("./contract").PageColumnKey} PageColumnKey */
/** @typedef {import("./contract").ResultsColumn} ResultsColumn */
/** @typedef {import("./contract").Row} Row */
/** @typedef {import("./cells").Cell} Cell */
/** @typedef {import("./cells").PageColumn} PageColumn */
/** @typedef {import("./state").PageState} PageState */

const studyYearsWidth = 5;

/**
 * The layout's columns the page shows.
 * @param {PageState} state
 */
export const pageColumns = (state) =>
  /** @type {PageColumn[]} */ (state.layout.tables.results.filter((c) => c.on_page));

/** @param {PageColumnKey} key */
export const dataField = (key) => key.replaceAll("_", "-");

/**
 * Each column as wide as its longest amount, and at least the room its words
 * keep: only amounts longer than everyday ones widen a column. `rows` are
 * the rows' cells.
 * @param {PageState} state
 * @param {Cell[][]} rows
 */
function setColumns(state, rows) {
  const widths = [
    studyYearsWidth,
    ...pageColumns(state).map((column, i) =>
      Math.max(columnWords[column.key].room, ...rows.map((cells) => cells[i].room)),
    ),
  ];
  setColumnWidths(/** @type {HTMLTableElement} */ (element("projection")), element("projection-columns"), widths);
}

/**
 * A cell's markup: its value, the line below it, in a payment's column the
 * Use button, and the change; each figure's data-field names its column.
 * @param {PageColumn} column
 * @param {string} tag
 * @param {string} use the Use button's markup, for a payment's column
 */
export const cellMarkup = ({ key }, tag, use) =>
  `<${tag}${tag === "td" ? ' role="cell"' : ""} data-field="${dataField(key)}"><span class="value"></span>${use}` +
  `<span class="detail"></span><span class="change" hidden></span></${tag}>`;

/**
 * Fills a cell made by cellMarkup.
 * @param {HTMLElement} cell
 * @param {Cell | null} texts
 */
export function fillCell(cell, texts) {
  const [value, detail, change] = /** @type {HTMLElement[]} */ ([...cell.querySelectorAll(":scope > span")]);
  setFigure(value, texts?.value ?? "");
  // Amounts of 10^19 and more may break on paper rather than run off it;
  // from 24 characters an amount is too wide for the answer's bold type at
  // a phone's narrowest.
  const length = texts?.value.length ?? 0;
  value.classList.toggle("long", length > 26);
  value.classList.toggle("wide", length > 23);
  setFigure(detail, texts?.detail ?? "");
  change.hidden = texts?.change === undefined;
  setFigure(change, texts?.change ?? "");
  if (texts && texts.dataValue !== "") cell.dataset.value = texts.dataValue;
  else delete cell.dataset.value;
}

/**
 * The heading and a row for every length of study the plans reach, made
 * once: an edit only sets their texts and shows the rows of the plan's
 * range, so that the rows are laid out again cheaply and a focused button
 * keeps its focus.
 * @param {PageState} state
 */
function makeTable(state) {
  const { layout } = state;
  const columns = pageColumns(state);
  // The roles are written out so that the phone's cards, which the style
  // lays out as blocks, stay a table to a screen reader.
  const table = /** @type {HTMLTableElement} */ (element("projection"));
  table.setAttribute("role", "table");
  for (const group of [table.tHead, table.tBodies[0]]) group?.setAttribute("role", "rowgroup");
  element("projection-heading").setAttribute("role", "row");
  element("projection-heading").innerHTML =
    `<th scope="col" role="columnheader">${escapeXml(studyYearsHeading)}</th>` +
    columns.map(({ key }) => `<th scope="col" role="columnheader" id="${dataField(key)}-heading"></th>`).join("");
  let rows = "";
  for (let years = 1; years <= layout.last_study_years; ++years) {
    const cells = columns.map((column) =>
      cellMarkup(
        column,
        "td",
        column.kind === "payment" ? ` <button type="button" class="use" data-years="${years}" hidden>Use</button>` : "",
      ),
    );
    rows +=
      `<tr role="row" data-years="${years}"><th scope="row" role="rowheader" data-field="study-years" ` +
      `data-value="${years}">${years}<span class="card-words">${escapeXml(studyWords(years).slice(String(years).length))}` +
      `</span></th>${cells.join("")}</tr>`;
  }
  /** @type {HTMLTableElement} */ (element("projection")).tBodies[0].innerHTML = rows;
}

/**
 * The Use button of a cell, shown with its payment, which its label names
 * as the cell shows it.
 * @param {HTMLElement} cell
 * @param {Row | null} row
 * @param {import("./number_style").NumberStyle} style
 */
export function showUse(cell, row, style) {
  const use = cell.querySelector("button.use");
  if (!(use instanceof HTMLButtonElement)) return;
  const payment = row?.needed.payment;
  use.hidden = payment === undefined;
  if (row && payment !== undefined) {
    use.setAttribute("aria-label", useWords(shownAmount(payment, style), row.study_years));
  }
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
    for (const tr of trs) {
      [...tr.cells].slice(1).forEach((cell) => fillCell(cell, null));
      tr.hidden = Number(tr.dataset.years) < Number(state.resultTexts.from || 4);
      showUse(tr.cells[tr.cells.length - 1], null, state.style);
    }
    setText(element("result-for"), "");
    return;
  }
  const current = resultIsCurrent(state);
  element("results").classList.toggle("kept", !current);
  element("result-for").classList.toggle("kept", !current);
  element("result-for").classList.toggle("comparing", comparing);
  const shortest = layout.fields.find((f) => f.key === "from")?.default ?? "";
  setText(
    element("result-for"),
    resultFor(result, { example: state.example, kept: !current, style: state.style, shortest }),
  );
  const { inputs } = result;
  setText(element("projection-caption"), resultsCaption(inputs.within));
  for (const { key } of columns) setText(element(`${dataField(key)}-heading`), columnWords[key].heading(inputs));
  const context = { cap: layout.max_payment_years, texts: inputs, comparing, style: state.style };
  const cells = result.rows.map((row) => columns.map((column) => cellOf(column, row, context)));
  setColumns(state, cells);
  for (const tr of trs) {
    const index = result.rows.findIndex((row) => row.study_years === Number(tr.dataset.years));
    tr.hidden = index < 0;
    if (index < 0) continue;
    columns.forEach((column, c) => {
      const cell = tr.cells[c + 1];
      fillCell(cell, cells[index][c]);
      cell.dataset.label = columnWords[column.key].heading(inputs);
    });
    showUse(tr.cells[tr.cells.length - 1], result.rows[index], state.style);
  }
}

/**
 * Sets the table up; `use(payment, studyYears)` puts a payment in its
 * field and chooses its length of study, `changed.pinned()` shows the page
 * again after the pinned inputs changed. Returns the table's showing.
 * @param {PageState} state
 * @param {{use: (button: HTMLButtonElement) => void, pinned: () => void}} actions
 */
export function setUpResults(state, actions) {
  let cueFrame = 0;
  makeTable(state);
  element("projection").addEventListener("click", (event) => {
    const button = /** @type {HTMLElement} */ (event.target).closest("button.use");
    if (button instanceof HTMLButtonElement) actions.use(button);
  });
  element("compare").addEventListener("click", () => {
    const { result } = state;
    if (!result.ready) {
      sayDone(actionWords.noPin);
      return;
    }
    state.pinned = state.resultTexts;
    actions.pinned();
    const shortest = state.layout.fields.find((f) => f.key === "from")?.default ?? "";
    sayDone(pinnedWords(result, state.style, shortest));
  });
  element("unpin").addEventListener("click", () => {
    state.pinned = null;
    actions.pinned();
    sayDone(actionWords.unpinned);
    element("compare").focus();
  });
  const showCue = () => showScrollCue("results", "results-scroll-cue", state.result.ready ? wideTableCue : "");
  // Again whenever the frame changes size: a window resized, a phone turned.
  onResize([element("results")], showCue);
  return () => {
    show(state);
    cancelAnimationFrame(cueFrame);
    cueFrame = requestAnimationFrame(showCue);
  };
}
