// @ts-check
// The live summary above the table: at once after a finished field or a
// request, a moment after typing stops otherwise, so that a screen reader
// does not read typing out key by key.
import { debounced, element, setText, typingPause } from "./dom.js";
import { resultIsCurrent, waitingFields } from "./state.js";
import { firstPrompt, summary, waitingSummary } from "./words.js";

/** @typedef {import("./state").PageState} PageState */

/** @param {PageState} state */
function summaryText(state) {
  const { result, layout } = state;
  if (result.ready && resultIsCurrent(state)) return summary(result, layout.max_payment_years, state.style);
  const loanFields = layout.fields.filter((field) => field.group === "loan");
  if (!result.ready && loanFields.every((field) => state.judgement[field.key].state === "empty")) return firstPrompt;
  const waiting = waitingFields(state);
  return waitingSummary(
    waiting,
    waiting.filter((key) => state.messagesShown.has(key)),
    result.ready,
  );
}

/**
 * The summary's announcing, `now` or `soon`.
 * @param {PageState} state
 */
export const setUpSummary = (state) => debounced(() => setText(element("summary"), summaryText(state)), typingPause);
