// @ts-check
// The buttons under the summary: copy the results table, copy the link,
// download every schedule or the results table as CSV; under the console's
// table, copy that table; beside the months, download them. All of the
// result shown (kept while a field does not hold a number). Each says what
// it did in the line beside it. A file's name says which inputs it is for.
import { csvText, periodsText } from "./core.js";
import { cellOf } from "./cells.js";
import { element, sayDone } from "./dom.js";
import { pageColumns } from "./results.js";
import { actionWords, columnWords, consoleCopied, resultsLine, studyYearsHeading } from "./words.js";
import { linkAddress } from "./address.js";

/** @typedef {import("./state").PageState} PageState */
/** @typedef {import("./contract").ReadyResult} ReadyResult */

/**
 * The clipboard's own interface where the browser allows it, else a
 * selection copied the old way (pages opened from disk may not have it).
 * @param {string} text
 * @param {() => void} done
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
  done();
}

/**
 * The results table as the page shows it, for a spreadsheet or a message:
 * a line of the inputs and the plan, the headings, and each length of
 * study's figures in the reader's style, without a comparison's changes;
 * cells apart by tabs, lines by line feeds.
 * @param {PageState} state
 * @param {ReadyResult} result
 */
export function resultsCopy(state, result) {
  const { layout, style } = state;
  const columns = pageColumns(state);
  const { inputs } = result;
  const shortest = layout.fields.find((f) => f.key === "from")?.default ?? "";
  const context = { cap: layout.max_payment_years, texts: inputs, comparing: false, style };
  const lines = [
    [resultsLine(result, style, shortest)],
    [studyYearsHeading, ...columns.map(({ key }) => columnWords[key].heading(inputs))],
    ...result.rows.map((row) => [String(row.study_years), ...columns.map((c) => cellOf(c, row, context).value)]),
  ];
  return lines.map((cells) => cells.join("\t")).join("\n");
}

/**
 * A download's file name: what it holds, then the rate, the loan and the
 * payment in the form the core gives for links, "monthly" for a monthly plan, and any
 * words `more` (loan-projection-schedules-5-1000-500-monthly.csv).
 * @param {ReadyResult} result
 * @param {string} what
 * @param {string[]} more
 */
function fileName(result, what, ...more) {
  const { fields, inputs } = result;
  const plain = [fields.rate, fields.loan, fields.payment].map((field) => field.link ?? "");
  const monthly = inputs.per_year === "12" ? ["monthly"] : [];
  return `${["loan-projection", what, ...plain, ...monthly, ...more].join("-")}.csv`;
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
  element("copy-results").addEventListener("click", () => {
    const { result } = state;
    if (result.ready) copyText(resultsCopy(state, result), () => sayDone(actionWords.copiedResults));
    else sayDone(actionWords.noTable);
  });
  element("copy-console-table").addEventListener("click", () => {
    const { result, layout } = state;
    const status = element("console-status");
    // Written every time, so that a second copy is read out again.
    if (!result.ready) {
      status.textContent = actionWords.noTable;
      return;
    }
    const shortest = layout.fields.find((f) => f.key === "from")?.default ?? "";
    copyText(result.table, () => {
      status.textContent = consoleCopied(result, state.style, shortest, layout.last_study_years);
    });
  });
  element("copy-link").addEventListener("click", () =>
    copyText(linkAddress(state), () => sayDone(actionWords.copiedLink)),
  );
  /** @param {"schedules" | "results"} which */
  const csv = (which) => csvText(state.core, state.layout, state.resultTexts, which, state.style);
  /**
   * @param {"schedules" | "results"} which
   * @param {string} done
   */
  const downloadCsv = (which, done) => {
    const { result } = state;
    if (result.ready) download(csv(which), fileName(result, which), done);
    else sayDone(actionWords.noCsv);
  };
  element("download").addEventListener("click", () => downloadCsv("schedules", actionWords.downloaded));
  element("download-results").addEventListener("click", () => downloadCsv("results", actionWords.downloadedResults));
  element("download-periods").addEventListener("click", () => {
    const { result } = state;
    if (!result.ready) {
      sayDone(actionWords.noCsv);
      return;
    }
    const years = result.schedule.study_years;
    const periods = periodsText(state.core, state.layout, state.resultTexts, years, "csv", state.style);
    download(periods, fileName(result, "months", String(years), "years"), actionWords.downloadedPeriods);
  });
}
