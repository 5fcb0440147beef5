// @ts-check
// The page's start: the core from the module embedded in the page, the
// starting point read from the address, the page's text that names the
// layout's numbers, every part set up, and the first result shown. The
// table comes first, on its own; the chart and the schedule once it is on
// the screen, so that their work does not hold the table's first frame back.
import { setUpActions } from "./clipboard.js";
import { keepAddress, readAddress } from "./address.js";
import { setUpChart } from "./chart.js";
import { moduleLayout, unpackCore } from "./core.js";
import { element, setText } from "./dom.js";
import { fieldTexts, setUpFields, showMessages } from "./fields.js";
import { setUpModel } from "./model.js";
import { setUpResults } from "./results.js";
import { setUpSchedule } from "./schedule.js";
import { createState, recompute } from "./state.js";
import { setUpSummary } from "./summary.js";
import { setUpTable } from "./table.js";
import { chartCaption, introduction } from "./words.js";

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

async function start() {
  const core = await unpackCore(compressedCore());
  const layout = moduleLayout(core);
  const state = createState(core, layout, readAddress(layout, location.search));
  setText(element("intro"), introduction(layout));
  setText(element("chart-caption"), chartCaption(layout.max_payment_years));

  const showTable = setUpTable(state);
  const showModel = setUpModel(state);
  const summary = setUpSummary(state);
  const address = keepAddress(state);
  const drawChart = setUpChart(state);
  const showResults = setUpResults(state, {
    field: () => changedElsewhere(false),
    pinned: () => changedElsewhere(true),
  });
  const showSchedule = setUpSchedule(state, () => changedElsewhere(true));
  // Everything shown again for the result as it stands; the chart and the
  // schedule once the first result has been shown in full.
  function showAll() {
    showMessages(state);
    showResults();
    showModel();
    showTable();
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
  // After a change other than typing: a field set by a button, or
  // (`remakeKept`) the pinned inputs or the study length, which a result
  // kept while a field is wrong must follow.
  /** @param {boolean} remakeKept */
  function changedElsewhere(remakeKept) {
    recompute(state, fieldTexts(layout), remakeKept);
    showNow();
    address.now();
  }
  setUpFields(state, {
    recompute: () => recompute(state, fieldTexts(layout)),
    showNow,
    showWhileTyping,
    keepAddressSoon: address.soon,
  });
  setUpActions(state);

  showNow();
  afterFirstPaint(state, () => {
    if (state.shownInFull) return;
    state.shownInFull = true;
    drawChart();
    showSchedule();
    document.body.dataset.ready = "true";
  });
}

start();
