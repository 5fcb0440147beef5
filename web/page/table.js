// The console's table, byte for byte, and the sentences under it; the line
// that says the table scrolls is set after the next layout, which the
// browser makes anyway to paint the table.
import { element, escapeXml, replaceIfChanged, setText, showScrollCue } from "./dom.js";
import { notes, scrollCue } from "./words.js";

export function setUpTable(state) {
  let cueFrame = 0;
  return function showTable() {
    const result = state.result;
    setText(element("table"), result.ready ? result.table : "");
    const said = result.ready ? notes(result, state.layout.max_payment_years) : [];
    replaceIfChanged(element("notes"), said.map((text) => `<p>${escapeXml(text)}</p>`).join(""));
    cancelAnimationFrame(cueFrame);
    cueFrame = requestAnimationFrame(() =>
      showScrollCue("table-frame", "scroll-cue", state.result.ready ? scrollCue("table") : ""),
    );
  };
}
