// @ts-check
// The page's start: the core from the module embedded in the page, the
// reader's number style, the starting point read from the address (each
// text as its field then holds it), the page's text that names the layout's
// numbers, every part set up, and the first result shown. The fields and
// the answer come first, with the table, on their own; the chart and the
// schedule once they are on the screen, so that their work does not hold
// the first frame back. Every change goes through the state (state.js) and
// is kept in the history (address.js): typed, in the current entry; made by
// a button, a choice or the length picker, in an entry of its own; Back and
// Forward bring an entry's state back.
import { setUpAnswer } from "./answer.js";
import { setUpActions } from "./clipboard.js";
import { keepHistory, readAddress } from "./address.js";
import { setUpChart } from "./chart.js";
import { moduleLayout, unpackCore } from "./core.js";
import { element, setText } from "./dom.js";
import { buildFields, fieldTexts, putInField, setUpFields, showMessages, showTexts } from "./fields.js";
import { setUpModel } from "./model.js";
import { numberStyleOf, shownNumber } from "./number_style.js";
import { setUpPrint } from "./print.js";
import { setUpResults } from "./results.js";
import { setUpSchedule } from "./schedule.js";
import { createState, recompute, restore, setForRow } from "./state.js";
import { setUpSummary } from "./summary.js";
import { setUpTable } from "./table.js";
import { chartCaption, introduction, usedWords } from "./words.js";

/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./state").PageState} PageState */

// The core's WebAssembly module, embedded in the page gzip-compressed, as
// base64.
function compressedCore() {
  const base64 = (element("core-module").textContent ?? "").trim();
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

/**
 * The rest after the table: once the table's text is painted (as the
 * Element Timing API reports it), or a frame later where that cannot be
 * known.
 * @param {PageState} state
 * @param {() => void} showRest
 */
function afterFirstPaint(state, showRest) {
  if (!state.result.ready || !PerformanceObserver.supportedEntryTypes?.includes("element")) {
    requestAnimationFrame(() => setTimeout(showRest));
    return;
  }
  new PerformanceObserver((entries, observer) => {
    observer.disconnect();
    setTimeout(showRest);
  }).observe({ type: "element", buffered: true });
  // Should the paint go unreported, the rest comes a moment later anyway.
  setTimeout(showRest, 500);
}

/** A promise kept in a task of its own, after what is waiting to run. */
const nextTask = () => new Promise((resolve) => setTimeout(resolve));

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

async function start() {
  const core = await unpackCore(compressedCore());
  const layout = moduleLayout(core);
  const style = numberStyleOf(navigator.language);
  buildFields(layout);
  /** @param {import("./state").Entry} entry */
  const asShown = (entry) => ({ ...entry, texts: showTexts(layout, entry.texts) });
  const opened = readAddress(layout, location.search);
  const state = createState(core, layout, { ...asShown(opened), messagesShown: opened.messagesShown }, style);
  setText(element("intro"), introduction(layout));
  setText(element("chart-caption"), chartCaption(layout.max_payment_years));

  const showTable = setUpTable(state);
  const showModel = setUpModel(state);
  const summary = setUpSummary(state);
  const steps = keepHistory(state);
  const drawChart = setUpChart(state);
  const showAnswer = setUpAnswer(state);
  const showResults = setUpResults(state, { use, pinned: () => changedElsewhere() });
  const { showSchedule, showPicker } = setUpSchedule(state, () => changedElsewhere());
  const showPrintHeader = setUpPrint(state);
  // Everything shown again for the result as it stands; the chart and the
  // schedule once the first result has been shown in full.
  function showAll() {
    showMessages(state);
    showPicker();
    showAnswer();
    showResults();
    showModel();
    showTable();
    showPrintHeader();
    if (state.shownInFull) {
      drawChart();
      showSchedule();
    }
  }
  function showNow() {
    showAll();
    summary.now();
  }
  function showWhileTyping() {
    showAll();
    summary.soon();
  }
  // The counts the core counted again in a new unit, put in their fields.
  /** @param {Partial<import("./contract").FieldTexts>} written */
  function putCounts(written) {
    for (const [key, text] of Object.entries(written)) putInField(state, /** @type {FieldKey} */ (key), text ?? "");
  }
  // After a change other than typing, a step of its own in the history:
  // the pinned inputs or the length of study, which a result kept while a
  // field is wrong must follow, or a field set by a button.
  /** @param {() => void} [change] the change to the state, else the pinned inputs or the length */
  function changedElsewhere(change) {
    if (change) change();
    else putCounts(recompute(state, fieldTexts(layout), true));
    showNow();
    steps.pushed();
  }
  // A row's payment put in the payment field, in the reader's style, and its
  // length of study shown: the answer then shows it, and while the result is
  // kept, the kept result is made again with it, whole.
  /** @param {HTMLButtonElement} button */
  function use(button) {
    const { result } = state;
    const years = Number(button.dataset.years);
    const row = result.ready ? result.rows.find((r) => r.study_years === years) : undefined;
    const payment = row?.needed.payment;
    if (!row || payment === undefined) return;
    const written = shownNumber(payment, state.style);
    putInField(state, "payment", written);
    changedElsewhere(() => putCounts(setForRow(state, fieldTexts(layout), "payment", years)));
    showAnswerUsed(usedWords(written, years));
  }
  // Back or Forward: the entry's state, its texts in the fields (an entry
  // the page did not make, as a link opened, read from its address).
  addEventListener("popstate", (event) => {
    steps.returned();
    const entry = event.state ?? readAddress(layout, location.search);
    restore(state, asShown(entry));
    showNow();
  });
  element("answer").addEventListener("click", (event) => {
    const button = /** @type {HTMLElement} */ (event.target).closest("button.use");
    if (button instanceof HTMLButtonElement) use(button);
  });
  setUpFields(state, {
    recompute: () => putCounts(recompute(state, fieldTexts(layout))),
    showNow,
    showWhileTyping,
    typed: steps.typed,
    chosen: steps.pushed,
  });
  setUpActions(state);

  // The first result in pieces, each a task of its own, so that none holds
  // the page up long: the fields and the answer first, shown at once rather
  // than moving in as they are made; the summary and the console's table,
  // the results table (whose rows keep their room) and the model each a
  // task later; the chart and the schedule once painted.
  showMessages(state);
  showPicker();
  showAnswer();
  steps.started();
  document.documentElement.classList.add("shown");
  await nextTask();
  showTable();
  summary.now();
  await nextTask();
  showResults();
  await nextTask();
  showModel();
  showPrintHeader();
  afterFirstPaint(state, () => {
    if (state.shownInFull) return;
    state.shownInFull = true;
    drawChart();
    setTimeout(() => {
      showSchedule();
      document.body.dataset.ready = "true";
    });
  });
}

start();
