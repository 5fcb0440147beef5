// The four fields (the rate, the loan, the payment and the years to repay
// within): their texts, and each one's message shown beside it once the
// field is judged. A field is judged when it is left with something typed
// in it, when the result is asked for, or when the address gave the fields;
// its message goes as soon as it holds a number.
import { element } from "./dom.js";

// The fields' ids, in the order the core takes them.
export const fieldIds = ["rate", "loan", "payment", "within"];

export const fieldTexts = () => fieldIds.map((id) => element(id).value);

export function showMessages(state) {
  fieldIds.forEach((id, i) => {
    const { message } = state.fields[i];
    const shown = state.judged.has(id) && message !== "";
    element(`${id}-message`).textContent = shown ? message : "";
    if (shown) element(id).setAttribute("aria-invalid", "true");
    else element(id).removeAttribute("aria-invalid");
  });
}

// The ids of the fields that do not hold a number, in order.
export const waitingFields = (state) => fieldIds.filter((id, i) => state.fields[i].message !== "");

// Each keystroke computes the result again (`recompute`), shows it with the
// summary a moment later and keeps the address a moment later; leaving a
// field or asking for the result shows it with the summary at once (`show`
// and `remember` take "now" or "later"). Any edit ends the example.
export function setUpFields(state, { recompute, show, remember }) {
  for (const id of fieldIds) {
    const input = element(id);
    // While a field is typed in, its message may go as soon as it holds a
    // number, but a new one waits until the field is left.
    input.addEventListener("input", () => {
      state.example = false;
      if (id === "within") state.withinAsked = true;
      recompute();
      if (state.fields[fieldIds.indexOf(id)].message === "") state.judged.delete(id);
      show("later");
      remember("later");
    });
    input.addEventListener("change", () => {
      state.judged.add(id);
      show("now");
    });
  }
  element("inputs").addEventListener("submit", (event) => {
    event.preventDefault();
    fieldIds.forEach((id) => state.judged.add(id));
    show("now");
    const [wrong] = waitingFields(state);
    if (wrong) element(wrong).focus();
  });
}
