// @ts-check
// The input fields, built from the layout's list with their words: the
// loan's and the question's in the form, the plan's in its disclosure, a
// choice as radio buttons. Their texts; each one's message shown in place
// of its hint once the field is left with something typed in it, when the
// result is asked for, or when the address gave the fields; its message
// goes as soon as it holds a number. Where the core read a number otherwise
// than it was written, the hint says what it read (for a text from the
// address, otherwise than a link writes it), and where a count was counted
// again in a new unit, from what. The hints and the plan's line follow the
// plan (a month's payment, months of grace).
import { element, escapeXml, setText } from "./dom.js";
import { choiceWords, countedAgainWords, fieldWords, planWords, readAs } from "./words.js";
import { typedIn, waitingFields } from "./state.js";

/** @typedef {import("./contract").Layout} Layout */
/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./contract").FieldTexts} FieldTexts */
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

/**
 * A choice field's radio buttons.
 * @param {FieldDefinition} field
 */
const radios = (field) => /** @type {NodeListOf<HTMLInputElement>} */ (document.getElementsByName(field.key));

/**
 * A field's text: a choice's checked value.
 * @param {FieldDefinition} field
 */
function fieldText(field) {
  if (field.kind !== "choice") return input(field.key).value;
  return [...radios(field)].find((radio) => radio.checked)?.value ?? "";
}

/**
 * @param {FieldDefinition} field
 * @param {string} text
 */
function setFieldText(field, text) {
  if (field.kind !== "choice") input(field.key).value = text;
  else for (const radio of radios(field)) radio.checked = radio.value === text;
}

/** @param {Layout} layout */
export const fieldTexts = (layout) => byField(layout, fieldText);

/**
 * The texts put in the fields, and read back as the fields then hold them:
 * a text field drops line breaks, and a choice not offered checks none. What
 * the fields show is what is computed.
 * @param {Layout} layout
 * @param {FieldTexts} texts
 */
export function showTexts(layout, texts) {
  for (const field of layout.fields) setFieldText(field, texts[field.key]);
  return fieldTexts(layout);
}

/**
 * A field's markup: its label, the line under it for its hint or its
 * message, which describes it, and the input; a choice as a group of radio
 * buttons under its legend.
 * @param {FieldDefinition} field
 */
function fieldMarkup(field) {
  const { key } = field;
  const words = fieldWords[key];
  if (field.kind === "choice") {
    const choices = (field.choices ?? [])
      .map(
        (choice) =>
          `<label class="choice"><input type="radio" name="${key}" value="${escapeXml(choice)}" ` +
          `aria-describedby="${key}-message" /> ${escapeXml(choiceWords[key]?.[choice] ?? choice)}</label>`,
      )
      .join("");
    return (
      `<fieldset class="field choices" id="${key}-group"><legend>${escapeXml(words.label)}</legend>${choices}` +
      `<p class="message" id="${key}-message"></p></fieldset>`
    );
  }
  const mode = field.kind === "whole" ? "numeric" : "decimal";
  return (
    `<div class="field"><label for="${key}">${escapeXml(words.label)}</label>` +
    `<input id="${key}" name="${key}" type="text" inputmode="${mode}" spellcheck="false" ` +
    `aria-describedby="${key}-message" /><p class="message" id="${key}-message"></p></div>`
  );
}

/**
 * Whether the core read a number otherwise than it is written: through
 * grouping, a unit or a full stop taken either way, not merely the reader's
 * decimal separator (nor the zero the core adds where a full stop groups,
 * which leaves the value as it is).
 * @param {string} written
 * @param {string} read
 * @param {import("./number_style").NumberStyle} style
 */
function readOtherwise(written, read, style) {
  const plain = written.trim().replace(style.decimal, ".");
  return read !== plain && read !== `${plain}0`;
}

/**
 * Each field's line: its message where it shows one, else what the core
 * read where that differs from what was written, else its hint; and the
 * plan's line.
 * @param {PageState} state
 */
export function showMessages(state) {
  const texts = fieldTexts(state.layout);
  for (const { key, kind, group } of state.layout.fields) {
    const { message, read: token, link } = state.judgement[key];
    const shown = state.messagesShown.has(key) && message !== "";
    const line = element(`${key}-message`);
    // A plan field's new message opens the plan, where it can be read; one
    // already shown leaves the plan as the reader set it.
    if (shown && group === "plan" && !line.classList.contains("wrong")) openPlan();
    const read = token !== undefined && state.fromAddress.has(key) ? link : token;
    const other = read !== undefined && readOtherwise(texts[key], read, state.style);
    const converted = state.converted[key];
    setText(
      line,
      shown
        ? message
        : converted
          ? countedAgainWords(converted)
          : other
            ? readAs(read.replace(".", state.style.decimal))
            : fieldWords[key].hint(texts),
    );
    line.classList.toggle("wrong", shown);
    const target = kind === "choice" ? element(`${key}-group`) : input(key);
    if (shown) target.setAttribute("aria-invalid", "true");
    else target.removeAttribute("aria-invalid");
  }
  // The plan in words names each number of it as read ("24 months" in a
  // yearly plan is 2 years' grace).
  const plan = byField(state.layout, ({ key }) => state.judgement[key].read ?? texts[key]);
  const shortest = state.layout.fields.find((f) => f.key === "from")?.default ?? "";
  setText(element("plan-line"), planWords(plan, shortest, state.writtenUnder));
}

function openPlan() {
  /** @type {HTMLDetailsElement} */ (element("plan")).open = true;
}

/**
 * Builds the fields from the layout, empty.
 * @param {Layout} layout
 */
export function buildFields({ fields }) {
  element("fields").innerHTML = fields
    .filter((field) => field.group !== "plan")
    .map(fieldMarkup)
    .join("");
  element("plan-fields").innerHTML = fields
    .filter((field) => field.group === "plan")
    .map(fieldMarkup)
    .join("");
}

/**
 * Sets the fields up. Each edit computes the result again (`recompute`) and
 * shows it with the summary a moment later (`showWhileTyping`); typed, it
 * keeps the address a moment later (`typed`), and a choice among options
 * makes a step of the history (`chosen`); leaving a field or asking for the
 * result shows it with the summary at once (`showNow`). Any edit ends the
 * example. A plan option that differs from its default opens the plan's
 * disclosure.
 * @param {PageState} state
 * @param {{recompute: () => void, showNow: () => void, showWhileTyping: () => void, typed: () => void, chosen: () => void}} actions
 */
export function setUpFields(state, { recompute, showNow, showWhileTyping, typed, chosen }) {
  const { fields } = state.layout;
  for (const field of fields) {
    const { key } = field;
    const targets = field.kind === "choice" ? [...radios(field)] : [input(key)];
    for (const target of targets) {
      // While a field is typed in, its message may go as soon as it holds a
      // number, but a new one waits until the field is left.
      target.addEventListener("input", () => {
        state.example = false;
        if (field.group !== "loan") state.changed.add(key);
        typedIn(state, key);
        recompute();
        if (state.judgement[key].message === "") state.messagesShown.delete(key);
        showWhileTyping();
        if (field.kind === "choice") chosen();
        else typed();
      });
      target.addEventListener("change", () => {
        state.messagesShown.add(key);
        showNow();
      });
    }
  }
  element("inputs").addEventListener("submit", (event) => {
    event.preventDefault();
    for (const { key } of fields) state.messagesShown.add(key);
    showNow();
    const [wrong] = waitingFields(state);
    if (!wrong) return;
    const field = fields.find((f) => f.key === wrong);
    if (field?.group === "plan") openPlan();
    if (field?.kind === "choice") radios(field)[0]?.focus();
    else input(wrong).focus();
  });
}

/**
 * A field set by the page, as Use sets the payment.
 * @param {PageState} state
 * @param {FieldKey} key
 * @param {string} text
 */
export function putInField(state, key, text) {
  const field = state.layout.fields.find((f) => f.key === key);
  if (field) setFieldText(field, text);
}

/**
 * The counts the core counted again in a new unit, put in their fields.
 * @param {PageState} state
 * @param {Partial<FieldTexts>} written
 */
export function putInFields(state, written) {
  for (const [key, text] of Object.entries(written)) putInField(state, /** @type {FieldKey} */ (key), text ?? "");
}
