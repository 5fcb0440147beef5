// The schedule of one length of study, year by year, with its totals, and
// the picker of the length. Laid out only when on screen (content-visibility
// in the style), so it is measured for its scroll cue only then.
import { element, escapeXml, replaceIfChanged, setText, showScrollCue } from "./dom.js";
import { noSchedule, rowWords, scrollCue, totals } from "./words.js";

function showCue(state) {
  showScrollCue("schedule-frame", "schedule-scroll-cue", state.result?.ready ? scrollCue("schedule") : "");
}

function rowsMarkup(schedule) {
  let rows = "";
  schedule.years.forEach(([year, balance, borrowed, repaid, interest], index) => {
    const first = index === schedule.study_years && index > 0 ? ` class="first-repayment"` : "";
    rows +=
      `<tr${first}><th scope="row">${year}</th><td>${balance}</td><td>${borrowed}</td><td>${repaid}</td>` +
      `<td>${interest}</td></tr>`;
  });
  return rows;
}

// Columns as wide as their longest text, so that the table is laid out in
// one pass (table-layout: fixed) however many years it has; in ch.
function columnWidths(headings, schedule) {
  return headings.map(
    (heading, column) => Math.max(heading.length * 1.05, ...schedule.years.map((row) => row[column].length)) + 1.2,
  );
}

function show(state, headings, onScreen) {
  const result = state.result;
  const table = element("schedule");
  const body = table.tBodies[0];
  if (!result?.ready) {
    replaceIfChanged(body, "");
    replaceIfChanged(element("totals"), "");
    setText(element("schedule-scroll-cue"), "");
    setText(element("schedule-caption"), noSchedule);
    return;
  }
  const schedule = result.schedule;
  const row = result.rows.find((r) => r.study_years === schedule.study_years);
  setText(element("schedule-caption"), rowWords(row, state.layout.max_payment_years));
  replaceIfChanged(body, rowsMarkup(schedule));
  const widths = columnWidths(headings, schedule);
  // Set through the style's object model: the page's policy refuses style
  // attributes written in markup.
  const columns = element("schedule-columns");
  if (columns.children.length !== widths.length) {
    columns.replaceChildren(...widths.map(() => document.createElement("col")));
  }
  widths.forEach((w, i) => (columns.children[i].style.width = `${w}ch`));
  table.style.width = `${widths.reduce((a, b) => a + b, 0)}ch`;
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

// Fills the picker with the study lengths, the chosen one picked;
// `picked` runs when another is picked. Returns the schedule's showing.
export function setUpSchedule(state, picked) {
  const { first_study_years: first, last_study_years: last } = state.layout;
  const picker = element("years");
  for (let years = first; years <= last; ++years) picker.add(new Option(String(years), String(years)));
  picker.value = String(state.studyYears);
  picker.addEventListener("change", () => {
    state.studyYears = Number(picker.value);
    state.yearsChosen = true;
    picked();
  });
  let onScreen = false;
  element("schedule-section").addEventListener("contentvisibilityautostatechange", (event) => {
    onScreen = !event.skipped;
    if (onScreen) showCue(state);
  });
  const headings = [...element("schedule").tHead.rows[0].cells].map((cell) => cell.textContent);
  return () => show(state, headings, onScreen);
}
