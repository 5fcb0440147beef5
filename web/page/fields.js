// @ts-check
// The input fields, built from the layout's list with their words: their
// texts, and each one's message shown beside it once the field is left with
// something typed in it, when the result is asked for, or when the address
// gave the fields; its message goes as soon as it holds a number.
import { element, escapeXml, setText } from "./dom.js";
import { fieldWords } from "./words.js";
import { waitingFields } from "./state.js";

/** @typedef {import("./contract").Layout} Layout */
/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./contract").FieldDefinition} FieldDefinition */
/** @typedef {import("./state").PageState} PageState */

/**
 * A value for every field of the layout, by its key.
 * @template T
 * @param {Layout} layout
 * @param {(field: FieldDefinition) => T} valueOf
 * @returns {Record<FieldKey, T>}
 */
export const byField = (layout, valueOf) =>
  /** @type {Record<FieldKey, T>} */ (Object.fromEntries(layout.fields.map((field) => [field.key, valueOf(field)])));

const input = (/** @type {FieldKey} */ key) => /** @type {HTMLInputElement} */ (element(key));

/** @param {Layout} layout */
export const fieldTexts = (layout) => byField(layout, (field) => input(field.key).value);

/**
 * A field's markup: its label with the hint, the input and the line for its
 * message, which describes it.
 * @param {FieldDefinition} field
 */
function fieldMarkup(field) {
  const { key } = field;
  const words = fieldWords[key];
  const mode = field.kind === "whole" ? "numeric" : "decimal";
  return (
    `<div class="field"><label for="${key}">${escapeXml(words.label)} <span class="hint">${escapeXml(words.hint)}` +
    `</span></label><input id="${key}" name="${key}" type="text" inputmode="${mode}" spellcheck="false" ` +
    `aria-describedby="${key}-message" /><p class="message" id="${key}-message"></p></div>`
  );
}

/** @param {PageState} state */
export function showMessages(state) {
  for (const { key } of state.layout.fields) {
    const { message } = state.judgement[key];
    const shown = state.messagesShown.has(key) && message !== "";
    setText(element(`${key}-message`), shown ? message : "");
    if (shown) input(key).setAttribute("aria-invalid", "true");
    else input(key).removeAttribute("aria-invalid");
  }
}

/**
 * Builds the fields with the texts of the result shown. Each keystroke
 * computes the result again (`recompute`), shows it with the summary a
 * moment later (`showWhileTyping`) and keeps the address a moment later;
 * leaving a field or asking for the result shows it with the summary at
 * once (`showNow`). Any edit ends the example.
 * @param {PageState} state
 * @param {{recompute: () => void, showNow: () => void, showWhileTyping: () => void, keepAddressSoon: () => void}} actions
 */
export function setUpFields(state, { recompute, showNow, showWhileTyping, keepAddressSoon }) {
  const { fields } = state.layout;
  element("fields").innerHTML = fields.map(fieldMarkup).join("");
  for (const field of fields) {
    const { key } = field;
    input(key).value = state.resultTexts[key];
    // While a field is typed in, its message may go as soon as it holds a
    // number, but a new one waits until the field is left.
    input(key).addEventListener("input", () => {
      state.example = false;
      if (field.group !== "loan") state.changed.add(key);
      recompute();
      if (state.judgement[key].message === "") state.messagesShown.delete(key);
      showWhileTyping();
      keepAddressSoon();
    });
    input(key).addEventListener("change", () => {
      state.messagesShown.add(key);
      showNow();
    });
  }
  element("inputs").addEventListener("submit", (event) => {
    event.preventDefault();
    for (const { key } of fields) state.messagesShown.add(key);
    showNow();
    const [wrong] = waitingFields(state);
    if (wrong) input(wrong).focus();
  });
}
