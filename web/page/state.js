// What the page shows follows from this one value: the core and its layout,
// the fields judged so far (whose messages show), the study length whose
// schedule is shown and whether it was chosen (only then is it part of the
// link), the core's result for the fields as they stand, and whether the
// first result has been shown in full. The parts of the page keep their own
// small state (the chart's plan, timers) to themselves.
import { compute } from "./core.js";

export function createState(core, layout) {
  return {
    core,
    layout,
    judged: new Set(),
    studyYears: layout.first_study_years,
    yearsChosen: false,
    result: null,
    shown: false,
  };
}

// The result for the field texts [rate, loan, payment].
export function recompute(state, texts) {
  state.result = compute(state.core, state.layout, texts, state.studyYears);
}
