// @ts-check
// The schedule of the chosen length of study, year by year, with its
// totals; for a monthly plan, the same period by period after graduation
// under a disclosure, asked of the core when opened, with the periods' exact
// totals below them; and the picker of the length, in the answer. Its
// columns are the layout's, but for those empty in every line shown (the
// loans after graduation, the payments where nothing is owed). Laid out only
// when on screen (content-visibility in the style), so it is measured for
// its scroll cue only then, and again whenever its frame changes size.
import { periodsText } from "./core.js";
import { element, escapeXml, onResize, replaceIfChanged, setColumnWidths, setText, showScrollCue } from "./dom.js";
import { figureMarkup } from "./figure_markup.js";
import { shownAmount } from "./number_style.js";
import {
  noSchedule,
  periodsCaption,
  periodsTotal,
  rowWords,
  scheduleHeading,
  scrollCue,
  totals,
  wideTableCue,
} from "./words.js";

/** @typedef {import("./contract").ScheduleRow} ScheduleRow */
/** @typedef {import("./contract").ScheduleColumn} ScheduleColumn */
/** @typedef {import("./contract").Periods} Periods */
/** @typedef {import("./number_style").NumberStyle} NumberStyle */
/** @typedef {import("./state").PageState} PageState */

/** @param {PageState} state */
function showCue(state) {
  showScrollCue("schedule-frame", "schedule-scroll-cue", state.result.ready ? scrollCue("schedule") : "");
}

/** @param {PageState} state */
function showPeriodsCue(state) {
  const periods = /** @type {HTMLDetailsElement} */ (element("periods"));
  showScrollCue("periods-frame", "periods-scroll-cue", state.result.ready && periods.open ? wideTableCue : "");
}

/**
 * The columns that have a figure in one of the lines at least, and the
 * first (the year or the month) always.
 * @param {ScheduleColumn[]} columns
 * @param {ScheduleRow[]} lines
 */
const filledColumns = (columns, lines) =>
  columns.filter(({ key }, i) => i === 0 || lines.some((line) => line[key] !== ""));

/**
 * A table's headings, for its columns shown.
 * @param {HTMLElement} row the heading's row
 * @param {ScheduleColumn[]} columns
 * @param {"year" | "month"} line
 */
const showHeadings = (row, columns, line) =>
  replaceIfChanged(
    row,
    columns.map(({ key }) => `<th scope="col">${escapeXml(scheduleHeading(key, line))}</th>`).join(""),
  );

/**
 * The lines of a schedule, each figure in the reader's style.
 * @param {ScheduleColumn[]} columns
 * @param {ScheduleRow[]} lines
 * @param {NumberStyle} style
 * @param {number} marked the index of the line that begins repayment, or -1
 */
function rowsMarkup(columns, lines, style, marked) {
  const [first, ...rest] = columns;
  let rows = "";
  lines.forEach((line, index) => {
    const mark = index === marked && index > 0 ? ` class="first-repayment"` : "";
    rows +=
      `<tr${mark}><th scope="row">${escapeXml(line[first.key])}</th>` +
      `${rest.map(({ key }) => `<td>${figureMarkup(shownAmount(line[key], style))}</td>`).join("")}</tr>`;
  });
  return rows;
}

/**
 * A text's width in ch, in the schedule's type: a digit is 1 ch (tabular),
 * a separator or a point half of one, any other character (a sign, the
 * exponent's "e+", "INF") one and a half, no narrower than they are in the
 * common fonts.
 * @param {string} text
 */
const figureWidth = (text) =>
  text.replace(/[^0-9]/g, "").length +
  0.5 * text.replace(/[^.,'’\s]/g, "").length +
  1.5 * text.replace(/[0-9.,'’\s]/g, "").length;

/**
 * Columns as wide as their longest text, so that the table is laid out in
 * one pass however many years it has; in ch, without the cells' padding,
 * which the style adds (--cell-padding). A heading's letters, in the
 * heading's regular weight, about 1 ch each.
 * @param {ScheduleColumn[]} columns
 * @param {ScheduleRow[]} lines
 * @param {NumberStyle} style
 */
const columnWidths = (columns, lines, style) =>
  columns.map(({ key }) =>
    Math.max(scheduleHeading(key).length, ...lines.map((line) => figureWidth(shownAmount(line[key], style)))),
  );

/**
 * @param {PageState} state
 * @param {boolean} onScreen
 */
function show(state, onScreen) {
  const { result, layout, style } = state;
  const table = /** @type {HTMLTableElement} */ (element("schedule"));
  const body = table.tBodies[0];
  if (!result.ready) {
    replaceIfChanged(body, "");
    replaceIfChanged(element("totals"), "");
    setText(element("schedule-scroll-cue"), "");
    setText(element("schedule-caption"), noSchedule);
    return;
  }
  const { schedule, inputs } = result;
  const columns = layout.tables.schedule;
  const row = result.rows.find((r) => r.study_years === schedule.study_years) ?? result.rows[0];
  const cap = layout.max_payment_years;
  setText(element("schedule-caption"), rowWords(row, inputs, cap));
  const firstPayment = schedule.rows.findIndex((line) => line.payment !== "");
  const shown = filledColumns(columns, schedule.rows);
  showHeadings(element("schedule-heading-row"), shown, "year");
  replaceIfChanged(body, rowsMarkup(shown, schedule.rows, style, firstPayment));
  setColumnWidths(table, element("schedule-columns"), columnWidths(shown, schedule.rows, style), "var(--cell-padding)");
  replaceIfChanged(
    element("totals"),
    totals(schedule, cap, style)
      .map(([name, value]) => `<div><dt>${escapeXml(name)}</dt><dd>${figureMarkup(value)}</dd></div>`)
      .join(""),
  );
  // Measured only while on screen: off screen the schedule is not laid out,
  // and measuring it would lay it out on every edit. It is measured when it
  // comes into view.
  if (onScreen) requestAnimationFrame(() => showCue(state));
}

/**
 * The schedule period by period, while its disclosure is open: asked of the
 * core for the result shown.
 * @param {PageState} state
 */
function showPeriods(state) {
  const { result, layout, style } = state;
  const periods = /** @type {HTMLDetailsElement} */ (element("periods"));
  const monthly = result.ready && result.inputs.per_year === "12";
  periods.hidden = !monthly;
  const body = /** @type {HTMLTableElement} */ (element("periods-table")).tBodies[0];
  const totalsRow = element("periods-totals");
  if (!monthly || !periods.open) {
    replaceIfChanged(body, "");
    replaceIfChanged(totalsRow, "");
    return;
  }
  /** @type {Periods} */
  const answer = JSON.parse(
    periodsText(state.core, layout, state.resultTexts, result.schedule.study_years, "json", style),
  );
  const lines = "rows" in answer ? answer.rows : [];
  setText(element("periods-caption"), periodsCaption(result.schedule.study_years));
  const shown = filledColumns(layout.tables.schedule, lines);
  showHeadings(element("periods-heading-row"), shown, "month");
  replaceIfChanged(body, rowsMarkup(shown, lines, style, -1));
  // The months' exact totals, each shown column's that has them.
  const sums = "totals" in answer ? answer.totals : {};
  replaceIfChanged(
    totalsRow,
    `<th scope="row">${escapeXml(periodsTotal)}</th>` +
      shown
        .slice(1)
        .map(({ key }) => `<td>${figureMarkup(shownAmount(sums[key] ?? "", style))}</td>`)
        .join(""),
  );
}

/**
 * The picker's lengths of study: those of the result shown, the chosen one
 * picked.
 * @param {PageState} state
 */
function fillPicker(state) {
  const picker = /** @type {HTMLSelectElement} */ (element("years"));
  const { result } = state;
  const first = result.ready ? result.rows[0].study_years : Number(state.resultTexts.from) || 1;
  const last = state.layout.last_study_years;
  const wanted = Array.from({ length: last - first + 1 }, (_, i) => String(first + i));
  if ([...picker.options].map((o) => o.value).join() !== wanted.join()) {
    picker.replaceChildren(...wanted.map((years) => new Option(years, years)));
  }
  picker.value = String(state.studyYears);
}

/**
 * Sets the picker up; `picked` runs when another length is picked. Returns
 * the picker's showing.
 * @param {PageState} state
 * @param {() => void} picked
 */
export function setUpPicker(state, picked) {
  const picker = /** @type {HTMLSelectElement} */ (element("years"));
  picker.addEventListener("change", () => {
    state.studyYears = Number(picker.value);
    picked();
  });
  return () => fillPicker(state);
}

/**
 * Writes the headings and sets the schedule up. Returns its showing.
 * @param {PageState} state
 */
export function setUpSchedule(state) {
  showHeadings(element("schedule-heading-row"), state.layout.tables.schedule, "year");
  showHeadings(element("periods-heading-row"), state.layout.tables.schedule, "month");
  element("periods").addEventListener("toggle", () => showPeriods(state));
  onResize([element("schedule-frame"), element("schedule")], () => showCue(state));
  onResize([element("periods-frame"), element("periods-table")], () => showPeriodsCue(state));
  let onScreen = false;
  element("schedule-section").addEventListener("contentvisibilityautostatechange", (event) => {
    onScreen = !(/** @type {ContentVisibilityAutoStateChangeEvent} */ (event).skipped);
    if (onScreen) showCue(state);
  });
  return () => {
    show(state, onScreen);
    showPeriods(state);
  };
}
