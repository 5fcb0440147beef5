// The buttons under the summary: copy the table, copy the link, download
// every schedule or the results table as CSV, all of the result shown (kept
// while a field does not hold a number). Each says what it did in the line
// beside them.
import { csvText } from "./core.js";
import { element } from "./dom.js";
import { actionWords } from "./words.js";
import { linkAddress } from "./address.js";

const say = (words) => {
  element("action-status").textContent = words;
};

// The clipboard's own interface where the browser allows it, else a
// selection copied the old way (pages opened from disk may not have it).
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
  say(done);
}

// `which` is "schedules" or "results".
function downloadCsv(state, which, name, done) {
  const csv = state.result?.ready ? csvText(state.core, state.layout, state.resultTexts, which) : "";
  if (!csv) {
    say(actionWords.noCsv);
    return;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([csv], { type: "text/csv;charset=utf-8" }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  say(done);
}

export function setUpActions(state) {
  element("copy-table").addEventListener("click", () => {
    if (state.result?.ready) copyText(state.result.table, actionWords.copiedTable);
    else say(actionWords.noTable);
  });
  element("copy-link").addEventListener("click", () => copyText(linkAddress(state), actionWords.copiedLink));
  element("download").addEventListener("click", () =>
    downloadCsv(state, "schedules", "loan-projection.csv", actionWords.downloaded),
  );
  element("download-results").addEventListener("click", () =>
    downloadCsv(state, "results", "loan-projection-results.csv", actionWords.downloadedResults),
  );
}
