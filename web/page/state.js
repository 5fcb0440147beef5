// What the page shows follows from this one value: the core and its layout,
// the fields judged so far (whose messages show) and the core's judgement of
// the fields as they stand, the study length whose schedule is shown and
// whether it was chosen, whether the years to repay within were asked for
// (only what was chosen or asked for is part of the link), the pinned
// inputs compared with, the result shown and the field texts it is for,
// whether those are the example, and whether the first result has been
// shown in full. The parts of the page keep their own small state (the
// chart's plan, timers) to themselves.
import { compute } from "./core.js";

export function createState(core, layout) {
  return {
    core,
    layout,
    judged: new Set(),
    studyYears: layout.first_study_years,
    yearsChosen: false,
    withinAsked: false,
    pinned: null,
    fields: null,
    // The result shown: the last one for fields that all held numbers, kept
    // while a field does not; before any, the judgement of the fields alone.
    result: null,
    resultTexts: null,
    example: false,
    shown: false,
  };
}

// The fields as they stand give the result shown.
export const resultIsCurrent = (state) => state.fields.every((field) => field.message === "");

// Judges the field texts [rate, loan, payment, within] and, when they all
// hold numbers, makes their result the one shown; otherwise the result shown
// stays, made again for `resultTexts` when `again` (the pinned inputs or the
// study length changed).
export function recompute(state, texts, again = false) {
  const answer = compute(state.core, state.layout, texts, state.studyYears, state.pinned);
  state.fields = answer.fields;
  if (answer.ready || !state.result?.ready) {
    state.result = answer;
    state.resultTexts = texts;
  } else if (again) {
    state.result = compute(state.core, state.layout, state.resultTexts, state.studyYears, state.pinned);
  }
}
