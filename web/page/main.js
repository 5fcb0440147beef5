// The page's start: the core from the module embedded in the page, the state
// read from the address, every part set up, and the first result shown. The
// table comes first, on its own; the chart and the schedule once it is on
// the screen, so that their work does not hold the table's first frame back.
import { setUpActions } from "./clipboard.js";
import { keepAddress, readAddress } from "./address.js";
import { setUpChart } from "./chart.js";
import { moduleLayout, instantiateCore } from "./core.js";
import { element } from "./dom.js";
import { fieldTexts, setUpFields, showMessages } from "./fields.js";
import { setUpModel } from "./model.js";
import { setUpResults } from "./results.js";
import { setUpSchedule } from "./schedule.js";
import { createState, recompute } from "./state.js";
import { setUpSummary } from "./summary.js";
import { setUpTable } from "./table.js";

// The core's WebAssembly module, embedded in the page as base64.
function coreBytes() {
  const base64 = element("core-module").textContent.trim();
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// The rest after the table: once the table's text is painted (as the
// Element Timing API reports it), or a frame later where that cannot be
// known.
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

function start() {
  const core = instantiateCore(coreBytes());
  const state = createState(core, moduleLayout(core));
  readAddress(state, location.search);

  const showTable = setUpTable(state);
  const showResults = setUpResults(state, update);
  const showModel = setUpModel(state);
  const announce = setUpSummary(state);
  const remember = keepAddress(state);
  const drawChart = setUpChart(state);
  const showSchedule = setUpSchedule(state, () => update("again"));
  const computeAgain = () => recompute(state, fieldTexts());
  // The result as it stands, with the summary "now" or "later"; the chart
  // and the schedule too unless `chartToo` is false.
  function show(announcement, chartToo = true) {
    showMessages(state);
    showResults();
    showModel();
    showTable();
    if (chartToo) {
      drawChart();
      showSchedule();
    }
    announce(announcement);
  }
  // After a change other than typing: "edit" when a field was changed, or
  // "again" when the pinned inputs or the study length were, which makes a
  // result kept while a field is wrong again for them.
  function update(how) {
    recompute(state, fieldTexts(), how === "again");
    show("now");
    remember();
  }
  setUpFields(state, { recompute: computeAgain, show, remember });
  setUpActions(state);

  computeAgain();
  show("now", false);
  afterFirstPaint(state, () => {
    if (state.shown) return;
    state.shown = true;
    drawChart();
    showSchedule();
    document.body.dataset.ready = "true";
  });
}

start();
