// The model told with the numbers of the result shown: its first study year
// and first repayment year, from the schedule of the chosen length of study,
// under the introduction. Its room is kept whatever it says, so that the
// fields below it never move.
import { element, escapeXml, replaceIfChanged } from "./dom.js";
import { modelWords } from "./words.js";

export function setUpModel(state) {
  // On a phone's width the fields come first; the model is a tap away.
  if (matchMedia("(max-width: 40rem)").matches) element("model").open = false;
  return () => {
    const result = state.result;
    const said = result.ready ? modelWords(result, state.layout.max_payment_years) : [];
    replaceIfChanged(element("model-text"), said.map((text) => `<p>${escapeXml(text)}</p>`).join(""));
  };
}
