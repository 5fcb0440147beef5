// The live summary above the table: at once after a finished field or a
// request, a moment after typing stops otherwise, so that a screen reader
// does not read typing out key by key.
import { element, setText } from "./dom.js";
import { waitingFields } from "./fields.js";
import { resultIsCurrent } from "./state.js";
import { firstPrompt, summary, waitingSummary } from "./words.js";

function summaryText(state) {
  const result = state.result;
  if (resultIsCurrent(state)) return summary(result, state.layout.max_payment_years);
  if (!result.ready && state.fields.slice(0, 3).every((f) => f.state === "empty")) return firstPrompt;
  const waiting = waitingFields(state);
  return waitingSummary(
    waiting,
    waiting.filter((id) => state.judged.has(id)),
    result.ready,
  );
}

// Returns the announcement, for "now" or "later".
export function setUpSummary(state) {
  let timer = 0;
  return function announce(when) {
    clearTimeout(timer);
    const say = () => setText(element("summary"), summaryText(state));
    if (when === "later") timer = setTimeout(say, 600);
    else say();
  };
}
