// The page's address holds the fields and, once chosen, the study length
// of the schedule (`?rate=5&loan=1000&payment=500&years=6`), so that a
// result is a link to share: read once at the start, written as the fields
// change.
import { element } from "./dom.js";
import { fieldIds, fieldTexts } from "./fields.js";

// Fills the fields and the study length from the address. Fields that come
// with the address are asked for: all three are judged.
export function readAddress(state, search) {
  const query = new URLSearchParams(search);
  const { first_study_years: first, last_study_years: last } = state.layout;
  const wanted = Number(query.get("years"));
  state.yearsChosen = Number.isInteger(wanted) && wanted >= first && wanted <= last;
  state.studyYears = state.yearsChosen ? wanted : first;
  for (const id of fieldIds) element(id).value = query.get(id) ?? "";
  if (fieldIds.some((id) => query.has(id))) fieldIds.forEach((id) => state.judged.add(id));
}

function linkQuery(state) {
  const texts = fieldTexts();
  const query = new URLSearchParams(fieldIds.map((id, i) => [id, texts[i]]));
  if (state.yearsChosen) query.set("years", String(state.studyYears));
  return query;
}

// The address of the result shown.
export const linkAddress = (state) => `${location.href.split(/[?#]/)[0]}?${linkQuery(state)}`;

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
      history.replaceState(null, "", `${location.pathname}?${linkQuery(state)}`);
    } catch {
      // Some browsers refuse this for pages opened from disk; the page works on.
    }
  };
}
