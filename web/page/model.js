// @ts-check
// The model told with the numbers of the result shown: its first study year
// and first repayment year, from the schedule of the chosen length of study,
// under the introduction, below the answer and the results. Its room is kept
// whatever it says; where long amounts overflow it, it scrolls and can be
// reached with Tab to scroll it.
import { element, setText } from "./dom.js";
import { modelWords, noModel } from "./words.js";

/** @typedef {import("./state").PageState} PageState */

/** @param {PageState} state */
export function setUpModel(state) {
  const box = element("model-text");
  let frame = 0;
  return () => {
    const { result } = state;
    const sentences = result.ready ? modelWords(result, state.layout.max_payment_years, state.style) : [noModel];
    while (box.children.length < sentences.length) box.append(document.createElement("p"));
    [...box.children].forEach((p, i) => {
      setText(p, sentences[i] ?? "");
      /** @type {HTMLElement} */ (p).hidden = i >= sentences.length;
    });
    // Measured after the next layout, which the browser makes anyway.
    cancelAnimationFrame(frame);
    frame = requestAnimationFrame(() => {
      if (box.scrollHeight > box.clientHeight + 1) box.tabIndex = 0;
      else box.removeAttribute("tabindex");
    });
  };
}
