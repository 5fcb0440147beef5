// @ts-check
// The page's address holds the fields and, once changed, those beyond the
// loan's, the study length of the schedule and the pinned inputs
// (`?rate=5&loan=1000&payment=500&within=12&years=6&pin_rate=4&pin_loan=1000
// &pin_payment=500&pin_within=12`), each field by the address key the
// layout gives it, so that a result and a comparison are links to share:
// read once at the start, written as the fields change.
import { debounced } from "./dom.js";
import { byField, fieldTexts } from "./fields.js";

/** @typedef {import("./contract").Layout} Layout */
/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./contract").FieldTexts} FieldTexts */
/** @typedef {import("./state").PageState} PageState */
/** @typedef {import("./state").StartingPoint} StartingPoint */

const pinnedAddress = (/** @type {string} */ address) => `pin_${address}`;

/**
 * The page's starting point from its address: the fields, the study length
 * and the pinned inputs. Fields that come with the address are asked for:
 * all of them show their messages, unless every one given is empty. An
 * address without fields brings the first visit's example.
 * @param {Layout} layout
 * @param {string} search
 * @returns {StartingPoint}
 */
export function readAddress(layout, search) {
  const query = new URLSearchParams(search);
  const { last_study_years: last, fields } = layout;
  const wanted = Number(query.get("years"));
  const yearsChosen = Number.isInteger(wanted) && wanted >= 1 && wanted <= last;
  const example = !fields.some((field) => query.has(field.address));
  const texts = byField(layout, (field) => query.get(field.address) ?? (example ? field.example : field.default));
  const keys = fields.map((field) => field.key);
  const asked = fields.some((field) => query.get(field.address));
  const pinned = fields.some((field) => query.has(pinnedAddress(field.address)))
    ? byField(layout, (field) => query.get(pinnedAddress(field.address)) ?? field.default)
    : null;
  return {
    texts,
    studyYears: yearsChosen ? wanted : Number(texts.from) || 1,
    yearsChosen,
    pinned,
    example,
    messagesShown: new Set(asked ? keys : []),
    changed: new Set(fields.filter((field) => field.group !== "loan" && query.has(field.address)).map((f) => f.key)),
  };
}

/**
 * The address's query for the field texts: the loan's fields always, the
 * others once changed, the chosen study length, every pinned field.
 * @param {PageState} state
 * @param {FieldTexts} texts
 */
function linkQuery(state, texts) {
  const query = new URLSearchParams();
  for (const field of state.layout.fields) {
    if (field.group === "loan" || state.changed.has(field.key)) query.set(field.address, texts[field.key]);
  }
  if (state.yearsChosen) query.set("years", String(state.studyYears));
  const { pinned } = state;
  if (pinned) for (const field of state.layout.fields) query.set(pinnedAddress(field.address), pinned[field.key]);
  return query;
}

/**
 * The address of the result shown: while a field does not hold a number,
 * that of the result kept.
 * @param {PageState} state
 */
export const linkAddress = (state) =>
  `${location.href.split(/[?#]/)[0]}?${linkQuery(state, state.result.ready ? state.resultTexts : fieldTexts(state.layout))}`;

/**
 * The keeping of the address, `now` or `soon`: the browser takes its time
 * over every change of the address, so while typing it is changed once
 * typing pauses.
 * @param {PageState} state
 */
export function keepAddress(state) {
  return debounced(() => {
    try {
      history.replaceState(null, "", `${location.pathname}?${linkQuery(state, fieldTexts(state.layout))}`);
    } catch {
      // Some browsers refuse this for pages opened from disk; the page works on.
    }
  }, 300);
}
