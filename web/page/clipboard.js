// @ts-check
// The buttons under the summary: copy the table, copy the link, download
// every schedule or the results table as CSV, all of the result shown (kept
// while a field does not hold a number). Each says what it did in the line
// beside them.
import { csvText, periodsText } from "./core.js";
import { element, sayDone } from "./dom.js";
import { actionWords } from "./words.js";
import { linkAddress } from "./address.js";

/** @typedef {import("./state").PageState} PageState */

/**
 * The clipboard's own interface where the browser allows it, else a
 * selection copied the old way (pages opened from disk may not have it).
 * @param {string} text
 * @param {string} done
 */
async function copyText(text, done) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    const area = document.createElement("textarea");
    area.value = text;
    document.body.append(area);
    area.select();
    document.execCommand("copy");
    area.remove();
  }
  sayDone(done);
}

/**
 * @param {string} csv
 * @param {string} name
 * @param {string} done
 */
function download(csv, name, done) {
  if (!csv) {
    sayDone(actionWords.noCsv);
    return;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([csv], { type: "text/csv;charset=utf-8" }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  sayDone(done);
}

/** @param {PageState} state */
export function setUpActions(state) {
  element("copy-table").addEventListener("click", () => {
    const { result } = state;
    if (result.ready) copyText(result.table, actionWords.copiedTable);
    else sayDone(actionWords.noTable);
  });
  element("copy-link").addEventListener("click", () => copyText(linkAddress(state), actionWords.copiedLink));
  /** @param {"schedules" | "results"} which */
  const csv = (which) =>
    state.result.ready ? csvText(state.core, state.layout, state.resultTexts, which, state.style) : "";
  element("download").addEventListener("click", () =>
    download(csv("schedules"), "loan-projection.csv", actionWords.downloaded),
  );
  element("download-results").addEventListener("click", () =>
    download(csv("results"), "loan-projection-results.csv", actionWords.downloadedResults),
  );
  element("download-periods").addEventListener("click", () => {
    const { result } = state;
    const periods = result.ready
      ? periodsText(state.core, state.layout, state.resultTexts, result.schedule.study_years, "csv", state.style)
      : "";
    download(periods, "loan-projection-months.csv", actionWords.downloadedPeriods);
  });
}
