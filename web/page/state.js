// @ts-check
// What the page shows follows from this one value: the core and its layout,
// the fields whose messages show, the core's judgement of the fields as they
// stand, the study length whose schedule is shown and whether it was chosen,
// the fields beyond the loan's that were changed (only what was chosen or
// changed is part of the link), the pinned inputs compared with, the result
// shown and the field texts it is for, whether those are the example, and
// whether the first result has been shown in full. The parts of the page
// keep their own small state (the chart's plan, timers) to themselves.
import { compute } from "./core.js";

/** @typedef {import("./contract").Core} Core */
/** @typedef {import("./contract").Layout} Layout */
/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./contract").FieldTexts} FieldTexts */
/** @typedef {import("./contract").FieldJudgement} FieldJudgement */
/** @typedef {import("./contract").Result} Result */

/**
 * @typedef {object} PageState
 * @property {Core} core
 * @property {Layout} layout
 * @property {Set<FieldKey>} messagesShown the fields whose messages show: left, or asked for, once typed in
 * @property {Record<FieldKey, FieldJudgement>} judgement the core's judgement of the fields as they stand
 * @property {number} studyYears
 * @property {boolean} yearsChosen
 * @property {Set<FieldKey>} changed the fields outside the loan's group that were changed
 * @property {FieldTexts | null} pinned
 * @property {Result} result the last result of fields that all held numbers, kept while one does not; before any, the judgement alone
 * @property {FieldTexts} resultTexts the texts of the result shown
 * @property {boolean} example
 * @property {boolean} shownInFull whether the first result's chart and schedule are shown
 * @property {import("./number_style").NumberStyle} style how the reader writes numbers
 */

/**
 * Where the page starts, as its address gives it (address.js).
 * @typedef {object} StartingPoint
 * @property {FieldTexts} texts
 * @property {number} studyYears
 * @property {boolean} yearsChosen
 * @property {FieldTexts | null} pinned
 * @property {boolean} example
 * @property {Set<FieldKey>} messagesShown
 * @property {Set<FieldKey>} changed
 */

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
  const result = compute(core, layout, start.texts, start.studyYears, start.pinned, style);
  return {
    core,
    layout,
    messagesShown: start.messagesShown,
    judgement: result.fields,
    studyYears: start.studyYears,
    yearsChosen: start.yearsChosen,
    changed: start.changed,
    pinned: start.pinned,
    result,
    resultTexts: start.texts,
    example: start.example,
    shownInFull: false,
    style,
  };
}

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
 * Judges the field texts and, when they all hold numbers, makes their result
 * the one shown; otherwise the result shown stays, and is made again for its
 * own texts when `remakeKept` (the pinned inputs or the study length
 * changed, which it must follow).
 * @param {PageState} state
 * @param {FieldTexts} texts
 * @param {boolean} remakeKept
 */
export function recompute(state, texts, remakeKept = false) {
  const answer = compute(state.core, state.layout, texts, state.studyYears, state.pinned, state.style);
  state.judgement = answer.fields;
  if (answer.ready || !state.result.ready) {
    state.result = answer;
    state.resultTexts = texts;
  } else if (remakeKept) {
    state.result = compute(state.core, state.layout, state.resultTexts, state.studyYears, state.pinned, state.style);
  }
}
