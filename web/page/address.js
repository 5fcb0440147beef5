// The page's address holds the fields and, once asked for, the years to
// repay within, the study length of the schedule and the pinned inputs
// (`?rate=5&loan=1000&payment=500&within=12&years=6&pin_rate=4&pin_loan=1000
// &pin_payment=500&pin_within=12`), so that a result and a comparison are
// links to share: read once at the start, written as the fields change.
import { defaultWithin } from "./core.js";
import { element } from "./dom.js";
import { fieldIds, fieldTexts } from "./fields.js";

// The first visit's fields: an example, said to be one, until any edit.
const exampleTexts = { rate: "5", loan: "1000", payment: "500" };

// Fills the fields, the study length and the pinned inputs from the
// address. Fields that come with the address are asked for: all of them
// are judged, unless every one given is empty. An address without fields
// brings the example.
export function readAddress(state, search) {
  const query = new URLSearchParams(search);
  const { first_study_years: first, last_study_years: last } = state.layout;
  const wanted = Number(query.get("years"));
  state.yearsChosen = Number.isInteger(wanted) && wanted >= first && wanted <= last;
  state.studyYears = state.yearsChosen ? wanted : first;
  state.withinAsked = query.has("within");
  state.example = !fieldIds.some((id) => query.has(id));
  for (const id of fieldIds) {
    const fallback = id === "within" ? defaultWithin : state.example ? exampleTexts[id] : "";
    element(id).value = query.get(id) ?? fallback;
  }
  if (fieldIds.some((id) => query.get(id))) fieldIds.forEach((id) => state.judged.add(id));
  if (fieldIds.some((id) => query.has(`pin_${id}`))) {
    state.pinned = fieldIds.map((id) => query.get(`pin_${id}`) ?? (id === "within" ? defaultWithin : ""));
  }
}

function linkQuery(state, texts) {
  const query = new URLSearchParams();
  fieldIds.forEach((id, i) => {
    if (id !== "within" || state.withinAsked) query.set(id, texts[i]);
  });
  if (state.yearsChosen) query.set("years", String(state.studyYears));
  state.pinned?.forEach((text, i) => query.set(`pin_${fieldIds[i]}`, text));
  return query;
}

// The address of the result shown: while a field does not hold a number,
// that of the result kept.
export const linkAddress = (state) =>
  `${location.href.split(/[?#]/)[0]}?${linkQuery(state, state.result.ready ? state.resultTexts : fieldTexts())}`;

// Returns the keeping of the address, "now" or "later": the browser takes
// its time over every change of the address, so while typing it is changed
// once typing pauses.
export function keepAddress(state) {
  let timer = 0;
  return function remember(when) {
    clearTimeout(timer);
    if (when === "later") {
      timer = setTimeout(remember, 300);
      return;
    }
    try {
      history.replaceState(null, "", `${location.pathname}?${linkQuery(state, fieldTexts())}`);
    } catch {
      // Some browsers refuse this for pages opened from disk; the page works on.
    }
  };
}
