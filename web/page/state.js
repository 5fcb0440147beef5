// @ts-check
// What the page shows follows from this one value: the core and its layout,
// the fields whose messages show, the core's judgement of the fields as they
// stand, the length of study shown (always one of the result's rows), the
// fields beyond the loan's that were changed (only what was changed is part
// of the link), the pinned inputs compared with, the result shown and the
// field texts it is for, whether those are the example, and whether the
// first result has been shown in full. A count whose unit a choice sets
// (the grace, in the plan's periods) keeps its own unit when the choice
// changes: the core counts it again in the new unit where that is whole, and
// refuses it where not, so that no result is made of a number in a unit the
// student did not enter. One result is shown at a time, whole: a change made
// while it is kept (Use, a length picked) makes the kept result again. The
// parts of the page keep their own small state (the chart's plan, timers) to
// themselves.
import { compute } from "./core.js";

/** @typedef {import("./contract").Core} Core */
/** @typedef {import("./contract").Layout} Layout */
/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./contract").FieldTexts} FieldTexts */
/** @typedef {import("./contract").FieldJudgement} FieldJudgement */
/** @typedef {import("./contract").Result} Result */

/**
 * A count counted again in a new choice's unit: its text and unit before,
 * and after ("12", "months", "1", "years").
 * @typedef {object} Conversion
 * @property {string} from
 * @property {string} fromUnit
 * @property {string} to
 * @property {string} toUnit
 */

/**
 * @typedef {object} PageState
 * @property {Core} core
 * @property {Layout} layout
 * @property {Set<FieldKey>} messagesShown the fields whose messages show: left, or asked for, once typed in
 * @property {Record<FieldKey, FieldJudgement>} judgement the core's judgement of the fields as they stand
 * @property {FieldTexts} judged the field texts judged last, as the fields hold them
 * @property {Partial<Record<FieldKey, string>>} writtenUnder for a count whose unit a choice sets, the choice it was written under, while that is not the choice now
 * @property {Partial<Record<FieldKey, Conversion>>} converted the counts counted again in a new unit, until typed in
 * @property {Set<FieldKey>} fromAddress the fields that hold the address's text, not typed in since
 * @property {number} studyYears the length of study shown
 * @property {Set<FieldKey>} changed the fields outside the loan's group that were changed
 * @property {FieldTexts | null} pinned
 * @property {Result} result the last result of fields that all held numbers, kept while one does not; before any, the judgement alone
 * @property {FieldTexts} resultTexts the texts of the result shown
 * @property {boolean} example
 * @property {boolean} shownInFull whether the first result has been shown in full, every part of the page drawn
 * @property {import("./number_style").NumberStyle} style how the reader writes numbers
 */

/**
 * A state to return to, as a history entry holds it and the address gives
 * it: the texts of the result shown (as typed), the length of study shown,
 * the pinned inputs, the fields beyond the loan's that were changed, whether
 * it is the example, and the fields that hold the address's own text.
 * @typedef {object} Entry
 * @property {FieldTexts} texts
 * @property {number} studyYears
 * @property {FieldTexts | null} pinned
 * @property {FieldKey[]} changed
 * @property {boolean} example
 * @property {FieldKey[]} fromAddress
 */

/**
 * Where the page starts, as its address gives it (address.js): an entry,
 * and the fields whose messages show.
 * @typedef {Entry & {messagesShown: Set<FieldKey>}} StartingPoint
 */

/**
 * The fields whose count another field's choice sets the unit of.
 * @param {Layout} layout
 */
const countFields = (layout) => layout.fields.filter((field) => field.most_set_by?.units);

/**
 * The length of study shown stays one of the result's rows: where the rows
 * no longer reach it, their first, which the core's schedule then shows too.
 * @param {PageState} state
 */
function keepLengthShown(state) {
  const { result } = state;
  if (result.ready && !result.rows.some((row) => row.study_years === state.studyYears)) {
    state.studyYears = result.rows[0].study_years;
  }
}

/**
 * The state made that of an entry, its result made again.
 * @param {PageState} state
 * @param {Entry} entry
 */
export function restore(state, entry) {
  state.studyYears = entry.studyYears;
  state.pinned = entry.pinned;
  state.changed = new Set(entry.changed);
  state.example = entry.example;
  state.fromAddress = new Set(entry.fromAddress);
  state.writtenUnder = {};
  state.converted = {};
  const result = compute(state.core, state.layout, entry.texts, state.studyYears, state.pinned, state.style);
  state.result = result;
  state.resultTexts = entry.texts;
  state.judged = entry.texts;
  state.judgement = result.fields;
  keepLengthShown(state);
}

/**
 * The state for the core and its layout, from the starting point, with its
 * first result.
 * @param {Core} core
 * @param {Layout} layout
 * @param {StartingPoint} start
 * @param {import("./number_style").NumberStyle} style
 * @returns {PageState}
 */
export function createState(core, layout, start, style) {
  const state = /** @type {PageState} */ ({
    core,
    layout,
    style,
    messagesShown: start.messagesShown,
    shownInFull: false,
  });
  restore(state, start);
  return state;
}

/**
 * The entry that returns to the state: its result's texts, or the fields'
 * before any result.
 * @param {PageState} state
 * @returns {Entry}
 */
export const entryOf = (state) => ({
  texts: state.result.ready ? state.resultTexts : state.judged,
  studyYears: state.studyYears,
  pinned: state.pinned,
  changed: [...state.changed],
  example: state.example,
  fromAddress: [...state.fromAddress],
});

/**
 * The fields as they stand give the result shown.
 * @param {PageState} state
 */
export const resultIsCurrent = (state) => Object.values(state.judgement).every((field) => field.message === "");

/**
 * The keys of the fields that do not hold a number, in the layout's order.
 * @param {PageState} state
 */
export const waitingFields = (state) =>
  state.layout.fields.map((field) => field.key).filter((key) => state.judgement[key].message !== "");

/**
 * A field typed in: its text is the student's, in the unit its label names.
 * @param {PageState} state
 * @param {FieldKey} key
 */
export function typedIn(state, key) {
  delete state.writtenUnder[key];
  delete state.converted[key];
  state.fromAddress.delete(key);
}

/**
 * Where a choice that sets a count's unit changed, the count keeps the unit
 * it was written in (where it holds a plain count: one written with its unit
 * carries it), until the choice returns to it.
 * @param {PageState} state
 * @param {FieldTexts} texts
 */
function noteChoices(state, texts) {
  for (const { key, most_set_by: by } of countFields(state.layout)) {
    const choice = by?.field;
    if (!choice || state.judged[choice] === texts[choice]) continue;
    delete state.converted[key];
    const before = state.judged[choice];
    const judged = state.judgement[key];
    if (state.writtenUnder[key] === texts[choice]) delete state.writtenUnder[key];
    else if (state.writtenUnder[key] === undefined && judged.state === "number" && judged.read === texts[key].trim()) {
      if (by.units[before]) state.writtenUnder[key] = before;
    }
  }
}

/**
 * The texts for the core: each count still in another unit than its
 * choice's with that unit after it ("6 months").
 * @param {PageState} state
 * @param {FieldTexts} texts
 */
function withUnits(state, texts) {
  const read = { ...texts };
  for (const { key, most_set_by: by } of countFields(state.layout)) {
    const under = state.writtenUnder[key];
    if (under !== undefined && by) read[key] = `${texts[key].trim()} ${by.units[under]}`;
  }
  return read;
}

/**
 * The counts the core counted again in their choice's unit, as the fields
 * must now hold them; one it refused keeps its number, and shows its message
 * at once, since the student did not type it.
 * @param {PageState} state
 * @param {FieldTexts} texts
 * @param {Result} answer
 * @returns {Partial<FieldTexts>}
 */
function countedAgain(state, texts, answer) {
  /** @type {Partial<FieldTexts>} */
  const written = {};
  for (const { key, most_set_by: by } of countFields(state.layout)) {
    const under = state.writtenUnder[key];
    if (under === undefined || !by) continue;
    const judged = answer.fields[key];
    if (judged.state !== "number" || judged.read === undefined) {
      state.messagesShown.add(key);
      continue;
    }
    delete state.writtenUnder[key];
    const from = texts[key].trim();
    if (judged.read === from) continue;
    written[key] = judged.read;
    state.converted[key] = { from, fromUnit: by.units[under], to: judged.read, toUnit: by.units[texts[by.field]] };
  }
  return written;
}

/**
 * Judges the field texts and, when they all hold numbers, makes their result
 * the one shown; otherwise the result shown stays, and is made again for its
 * own texts when `remakeKept` (the pinned inputs, the length of study or,
 * through Use, a field of it changed, which it must follow as a whole).
 * Returns the counts counted again in a new unit, for their fields.
 * @param {PageState} state
 * @param {FieldTexts} texts
 * @param {boolean} remakeKept
 */
export function recompute(state, texts, remakeKept = false) {
  noteChoices(state, texts);
  const answer = compute(
    state.core,
    state.layout,
    withUnits(state, texts),
    state.studyYears,
    state.pinned,
    state.style,
  );
  const written = countedAgain(state, texts, answer);
  const held = { ...texts, ...written };
  answer.texts = held;
  state.judged = held;
  state.judgement = answer.fields;
  if (answer.ready || !state.result.ready) {
    state.result = answer;
    state.resultTexts = held;
  } else if (remakeKept) {
    state.result = compute(state.core, state.layout, state.resultTexts, state.studyYears, state.pinned, state.style);
  }
  keepLengthShown(state);
  return written;
}

/**
 * A field set by a button for a row of the result shown, and that row's
 * length of study shown (Use: the payment that repays it): while the result
 * is kept, the kept result is made again with the field so set, so that the
 * answer, the schedule, its totals and the model stay one result, the one
 * the words say.
 * @param {PageState} state
 * @param {FieldTexts} texts the fields, the one set included
 * @param {FieldKey} key
 * @param {number} studyYears
 */
export function setForRow(state, texts, key, studyYears) {
  typedIn(state, key);
  state.example = false;
  state.studyYears = studyYears;
  if (state.result.ready && !resultIsCurrent(state)) state.resultTexts = { ...state.resultTexts, [key]: texts[key] };
  return recompute(state, texts, true);
}
