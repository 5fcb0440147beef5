// The results table: a row for each length of study with its figures, the
// payment that repays it within the years asked and, while comparing, each
// figure's change from the pinned inputs'; above it, the line that says which
// inputs the results are for and the comparison's line. Using a row's
// payment, pinning and unpinning are set up here too. The rows keep their
// height whatever they hold, so that nothing below moves as the fields are
// typed in.
import { element, setText, showScrollCue } from "./dom.js";
import { neededOutcomes } from "./outcomes.js";
import { resultIsCurrent } from "./state.js";
import {
  actionWords,
  changeWords,
  comparisonWords,
  neededHeading,
  neededWords,
  pinnedWords,
  resultFor,
  resultsCaption,
  usedWords,
  useWords,
  wideTableCue,
  yearsChange,
  yearsWords,
} from "./words.js";

const say = (words) => setText(element("action-status"), words);

// The columns by their data-field, with the width each has at least, in
// ch: room for everyday amounts and for the words of a row at the cap, so
// that the columns keep their widths as the fields are typed in. Only
// amounts longer than everyday ones widen a column.
const columns = [
  ["graduation-debt", 12],
  ["payment-years", 23],
  ["total-paid", 12],
  ["total-interest", 14],
  ["payment-needed", 20],
];
const studyYearsWidth = 5;
// Room for the Use button beside a payment, in ch.
const buttonWidth = 6;

// A row's cells as [value, change, room]: the texts (the change undefined
// unless comparing) and the room in ch their amounts need (0 for words).
function rowTexts(row, cap, comparing) {
  const change = comparing ? row.change : undefined;
  const needed = row.needed;
  const found = needed.outcome === neededOutcomes.payment;
  const amounts = (value, below = "") => Math.max(value.length, below.length) + 1;
  const paid = change && changeWords(change.paid);
  const interest = change && changeWords(change.interest);
  const neededChange = change && (change.needed === undefined ? "" : changeWords(change.needed));
  return [
    [row.graduation_debt, change && "", amounts(row.graduation_debt)],
    [yearsWords(row.outcome, row.payment_years, cap), change && yearsChange(row), 0],
    [row.paid, paid, amounts(row.paid, paid)],
    [row.interest, interest, amounts(row.interest, interest)],
    [
      found ? needed.payment : neededWords(needed.outcome),
      neededChange,
      found ? amounts(needed.payment, neededChange) + buttonWidth : 0,
    ],
  ];
}

// Each column as wide as its longest amount, and at least its everyday
// width; `rows` are the rows' texts as rowTexts gives them.
function setColumns(table, rows) {
  const widths = [
    studyYearsWidth,
    ...columns.map(([, least], column) => Math.max(least, ...rows.map((texts) => texts[column][2]))),
  ];
  // Through the style's object model: the page's policy refuses style
  // attributes.
  const cols = element("projection-columns");
  if (cols.children.length !== widths.length) cols.replaceChildren(...widths.map(() => document.createElement("col")));
  widths.forEach((w, i) => (cols.children[i].style.width = `${w}ch`));
  table.style.width = `${widths.reduce((a, b) => a + b, 0)}ch`;
}

// The rows, made once: each figure's cell holds its value, the change
// under it, and in the last column the Use button; an edit only sets their
// texts, so that the rows are laid out again cheaply and a focused button
// keeps its focus.
function makeRows(table, layout) {
  let rows = "";
  for (let years = layout.first_study_years, index = 0; years <= layout.last_study_years; ++years, ++index) {
    const cells = columns.map(([field], column) => {
      const use =
        column === columns.length - 1
          ? ` <button type="button" class="use" data-row="${index}" hidden>Use</button>`
          : "";
      return `<td data-field="${field}"><span class="value"></span>${use}<span class="change" hidden></span></td>`;
    });
    rows += `<tr><th scope="row" data-field="study-years">${years}</th>${cells.join("")}</tr>`;
  }
  table.tBodies[0].innerHTML = rows;
}

function fillRow(tr, row, texts) {
  texts.forEach(([value, change], column) => {
    const cell = tr.cells[column + 1];
    setText(cell.firstChild, value);
    const below = cell.lastChild;
    below.hidden = change === undefined;
    setText(below, change ?? "");
  });
  const use = tr.querySelector("button.use");
  use.hidden = row?.needed.outcome !== neededOutcomes.payment;
  if (!use.hidden) use.setAttribute("aria-label", useWords(row.needed.payment, row.study_years));
}

function show(state) {
  const result = state.result;
  const table = element("projection");
  const comparing = Boolean(state.pinned && result.pinned?.ready);
  table.classList.toggle("comparing", comparing);
  element("comparison").hidden = !state.pinned;
  const rows = [...table.tBodies[0].rows];
  if (!result.ready) {
    setColumns(table, []);
    rows.forEach((tr) =>
      fillRow(
        tr,
        null,
        columns.map(() => [""]),
      ),
    );
    setText(element("result-for"), "");
    return;
  }
  const cap = state.layout.max_payment_years;
  const current = resultIsCurrent(state);
  element("results").classList.toggle("kept", !current);
  element("result-for").classList.toggle("kept", !current);
  setText(element("result-for"), resultFor(result, state.example, !current));
  if (state.pinned) setText(element("comparison-words"), comparisonWords(result.pinned));
  setText(element("projection-caption"), resultsCaption(result.within));
  setText(element("needed-heading"), neededHeading(result.within));
  const texts = result.rows.map((row) => rowTexts(row, cap, comparing));
  setColumns(table, texts);
  rows.forEach((tr, i) => fillRow(tr, result.rows[i], texts[i]));
}

// Sets the table up; `update(how)` shows the page again after its inputs
// changed: "edit" when a field changed, "again" when only the pinned inputs
// did. Returns the table's showing.
export function setUpResults(state, update) {
  let cueFrame = 0;
  makeRows(element("projection"), state.layout);
  element("projection").addEventListener("click", (event) => {
    const button = event.target.closest("button.use");
    if (!button || !state.result.ready) return;
    const payment = state.result.rows[Number(button.dataset.row)].needed.payment;
    element("payment").value = payment;
    state.example = false;
    update("edit");
    say(usedWords(payment));
  });
  element("compare").addEventListener("click", () => {
    if (!state.result.ready) {
      say(actionWords.noPin);
      return;
    }
    state.pinned = state.resultTexts;
    update("again");
    say(pinnedWords(state.result));
  });
  element("unpin").addEventListener("click", () => {
    state.pinned = null;
    update("again");
    say(actionWords.unpinned);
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
