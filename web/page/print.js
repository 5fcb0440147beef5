// @ts-check
// The header of the printed page: the inputs and the plan of the result
// shown, and the date, so that a printout says what it is for and when. It
// shows only on paper (the style's).
import { element, setText } from "./dom.js";
import { printHeader } from "./words.js";

/** @typedef {import("./state").PageState} PageState */

/**
 * Returns the header's showing, for each result.
 * @param {PageState} state
 */
export function setUpPrint(state) {
  return () => {
    const { result, layout } = state;
    const shortest = layout.fields.find((f) => f.key === "from")?.default ?? "";
    const date = new Date().toLocaleDateString(navigator.language, { dateStyle: "long" });
    setText(element("print-header"), result.ready ? printHeader(result, date, state.style, shortest) : "");
  };
}
