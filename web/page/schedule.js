// @ts-check
// The schedule of one length of study, year by year, with its totals, and
// the picker of the length; its columns are the layout's. Laid out only
// when on screen (content-visibility in the style), so it is measured for
// its scroll cue only then.
import { element, escapeXml, replaceIfChanged, setColumnWidths, setText, showScrollCue } from "./dom.js";
import { noSchedule, rowWords, scheduleHeadings, scrollCue, totals } from "./words.js";

/** @typedef {import("./contract").Schedule} Schedule */
/** @typedef {import("./contract").ScheduleColumn} ScheduleColumn */
/** @typedef {import("./state").PageState} PageState */

/** @param {PageState} state */
function showCue(state) {
  showScrollCue("schedule-frame", "schedule-scroll-cue", state.result.ready ? scrollCue("schedule") : "");
}

/**
 * @param {ScheduleColumn[]} columns
 * @param {Schedule} schedule
 */
function rowsMarkup(columns, schedule) {
  const [first, ...rest] = columns;
  let rows = "";
  schedule.rows.forEach((year, index) => {
    const firstRepayment = index === schedule.study_years && index > 0 ? ` class="first-repayment"` : "";
    rows +=
      `<tr${firstRepayment}><th scope="row">${year[first.key]}</th>` +
      `${rest.map(({ key }) => `<td>${year[key]}</td>`).join("")}</tr>`;
  });
  return rows;
}

/**
 * Columns as wide as their longest text, so that the table is laid out in
 * one pass however many years it has; in ch.
 * @param {ScheduleColumn[]} columns
 * @param {Schedule} schedule
 */
const columnWidths = (columns, schedule) =>
  columns.map(
    ({ key }) => Math.max(scheduleHeadings[key].length * 1.05, ...schedule.rows.map((row) => row[key].length)) + 1.2,
  );

/**
 * @param {PageState} state
 * @param {boolean} onScreen
 */
function show(state, onScreen) {
  const { result } = state;
  const table = /** @type {HTMLTableElement} */ (element("schedule"));
  const body = table.tBodies[0];
  if (!result.ready) {
    replaceIfChanged(body, "");
    replaceIfChanged(element("totals"), "");
    setText(element("schedule-scroll-cue"), "");
    setText(element("schedule-caption"), noSchedule);
    return;
  }
  const { schedule } = result;
  const columns = state.layout.tables.schedule;
  const row = result.rows.find((r) => r.study_years === schedule.study_years) ?? result.rows[0];
  setText(element("schedule-caption"), rowWords(row, state.layout.max_payment_years));
  replaceIfChanged(body, rowsMarkup(columns, schedule));
  setColumnWidths(table, element("schedule-columns"), columnWidths(columns, schedule));
  replaceIfChanged(
    element("totals"),
    totals(schedule)
      .map(([name, value]) => `<dt>${escapeXml(name)}</dt><dd>${value}</dd>`)
      .join(""),
  );
  // Measured only while on screen: off screen the schedule is not laid out,
  // and measuring it would lay it out on every edit. It is measured when it
  // comes into view.
  if (onScreen) requestAnimationFrame(() => showCue(state));
}

/**
 * Writes the headings and fills the picker with the study lengths, the
 * chosen one picked; `picked` runs when another is picked. Returns the
 * schedule's showing.
 * @param {PageState} state
 * @param {() => void} picked
 */
export function setUpSchedule(state, picked) {
  const { first_study_years: first, last_study_years: last } = state.layout;
  element("schedule-heading-row").innerHTML = state.layout.tables.schedule
    .map(({ key }) => `<th scope="col">${escapeXml(scheduleHeadings[key])}</th>`)
    .join("");
  const picker = /** @type {HTMLSelectElement} */ (element("years"));
  for (let years = first; years <= last; ++years) picker.add(new Option(String(years), String(years)));
  picker.value = String(state.studyYears);
  picker.addEventListener("change", () => {
    state.studyYears = Number(picker.value);
    state.yearsChosen = true;
    picked();
  });
  let onScreen = false;
  element("schedule-section").addEventListener("contentvisibilityautostatechange", (event) => {
    onScreen = !(/** @type {ContentVisibilityAutoStateChangeEvent} */ (event).skipped);
    if (onScreen) showCue(state);
  });
  return () => show(state, onScreen);
}
