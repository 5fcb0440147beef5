// @ts-check
// The console's table, byte for byte, under its disclosure, and the
// sentences under the results; the line that says the table scrolls is set
// after the next layout, which the browser makes anyway to paint the table,
// when the disclosure opens and when its frame changes size.
import { element, escapeXml, onResize, replaceIfChanged, setText, showScrollCue } from "./dom.js";
import { consolePlanNote, notes, scrollCue } from "./words.js";

/** @typedef {import("./state").PageState} PageState */

/** @param {PageState} state */
export function setUpTable(state) {
  let cueFrame = 0;
  const showCue = () => showScrollCue("table-frame", "scroll-cue", state.result.ready ? scrollCue("table") : "");
  element("console-table").addEventListener("toggle", showCue);
  onResize([element("table-frame")], showCue);
  return function showTable() {
    const { result } = state;
    setText(element("table"), result.ready ? result.table : "");
    const sentences = result.ready ? notes(result, state.layout.max_payment_years, state.style) : [];
    replaceIfChanged(element("notes"), sentences.map((text) => `<p>${escapeXml(text)}</p>`).join(""));
    setText(element("console-note"), result.ready ? consolePlanNote(result) : "");
    cancelAnimationFrame(cueFrame);
    cueFrame = requestAnimationFrame(showCue);
  };
}
