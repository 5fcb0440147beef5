// @ts-check
// The page's address holds the fields and, once changed, those beyond the
// loan's, the length of study shown, and the pinned inputs (`?rate=5&loan=1000&payment=500&within=12&years=6
// &pin_rate=4&pin_loan=1000&pin_payment=500&pin_within=12`), each field by
// the address key the layout gives it, so that a result and a comparison
// are links to share. Each number goes in the form the core gives for links,
// which reads the same in every locale ("5000", "4.5"), never as typed
// ("5.000" is five thousand to a German reader and five to an English one).
// The address is that of the result shown, as Copy link's is; a history
// entry holds the state that result is for (state.js's Entry), the texts as
// the student typed them. Typing replaces the current entry once it pauses;
// Use, Compare, Stop comparing, a length picked and a choice among options
// push one, so that Back and Forward return to the results before and
// after. Where the browser refuses history (some do for pages opened from
// disk), the page works on without it.
import { byField } from "./fields.js";
import { entryOf } from "./state.js";

/** @typedef {import("./contract").Layout} Layout */
/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./contract").FieldTexts} FieldTexts */
/** @typedef {import("./contract").FieldJudgement} FieldJudgement */
/** @typedef {import("./state").PageState} PageState */
/** @typedef {import("./state").Entry} Entry */
/** @typedef {import("./state").StartingPoint} StartingPoint */

const pinnedAddress = (/** @type {string} */ address) => `pin_${address}`;

/**
 * The page's starting point from its address: the fields, the length of
 * study and the pinned inputs. Fields that come with the address are asked
 * for: all of them show their messages, unless every one given is empty. An
 * address without fields brings the first visit's example. Without a length
 * of study, the table's first row, the shortest study, is shown.
 * @param {Layout} layout
 * @param {string} search
 * @returns {StartingPoint}
 */
export function readAddress(layout, search) {
  const query = new URLSearchParams(search);
  const { last_study_years: last, fields } = layout;
  const wanted = Number(query.get("years"));
  const example = !fields.some((field) => query.has(field.address));
  const texts = byField(layout, (field) => query.get(field.address) ?? (example ? field.example : field.default));
  const keys = fields.map((field) => field.key);
  const asked = fields.some((field) => query.get(field.address));
  const pinned = fields.some((field) => query.has(pinnedAddress(field.address)))
    ? byField(layout, (field) => query.get(pinnedAddress(field.address)) ?? field.default)
    : null;
  return {
    texts,
    studyYears: Number.isInteger(wanted) && wanted >= 1 && wanted <= last ? wanted : Number(texts.from) || 1,
    pinned,
    example,
    messagesShown: new Set(asked ? keys : []),
    changed: fields.filter((field) => field.group !== "loan" && query.has(field.address)).map((f) => f.key),
    fromAddress: fields.filter((field) => query.has(field.address)).map((f) => f.key),
  };
}

/**
 * Each field's text for a link: the core's link form of a number, the text
 * itself where it is none.
 * @param {Layout} layout
 * @param {Record<FieldKey, FieldJudgement> | undefined} judgement
 * @param {FieldTexts} texts
 */
const linkTexts = (layout, judgement, texts) =>
  byField(layout, (field) => judgement?.[field.key].link ?? texts[field.key]);

/**
 * The query of the result shown (while a field does not hold a number, the
 * kept one's; before any result, the fields'): the loan's fields always,
 * the others once changed, the length of study shown (always, so that a
 * link opens on it whatever the table's first row), every pinned field.
 * @param {PageState} state
 */
function linkQuery(state) {
  const { layout, result } = state;
  const texts = result.ready
    ? linkTexts(layout, result.fields, state.resultTexts)
    : linkTexts(layout, state.judgement, state.judged);
  const query = new URLSearchParams();
  for (const field of layout.fields) {
    if (field.group === "loan" || state.changed.has(field.key)) query.set(field.address, texts[field.key]);
  }
  query.set("years", String(state.studyYears));
  if (state.pinned) {
    const pinned = linkTexts(layout, result.pinned?.fields, state.pinned);
    for (const field of layout.fields) query.set(pinnedAddress(field.address), pinned[field.key]);
  }
  return query;
}

/**
 * The link of the result shown, as Copy link gives it.
 * @param {PageState} state
 */
export const linkAddress = (state) => `${location.href.split(/[?#]/)[0]}?${linkQuery(state)}`;

/**
 * The history's keeping: `typed()` after an edit typed (the current entry
 * replaced once typing pauses, since the browser takes its time over every
 * change of the address), `pushed()` after a change of its own (an entry
 * pushed, the typing before it kept in the entry it leaves), `started()`
 * once the first result is shown (its entry given the state; the address
 * left as it is for the example, which an address without fields brings),
 * and `returned()` once Back or Forward has brought an entry (typing not yet
 * kept is dropped: its entry is no longer the current one).
 * @param {PageState} state
 */
export function keepHistory(state) {
  /** @type {{entry: Entry, address: string} | null} */
  let waiting = null;
  let timer = 0;
  const current = () => ({ entry: entryOf(state), address: `${location.pathname}?${linkQuery(state)}` });
  /**
   * @param {"pushState" | "replaceState"} how
   * @param {{entry: Entry, address: string}} kept
   */
  function write(how, { entry, address }) {
    try {
      history[how](entry, "", address);
    } catch {
      // Some browsers refuse this for pages opened from disk; the page works on.
    }
  }
  function settle() {
    clearTimeout(timer);
    if (waiting) write("replaceState", waiting);
    waiting = null;
  }
  return {
    typed() {
      waiting = current();
      clearTimeout(timer);
      timer = window.setTimeout(settle, 300);
    },
    pushed() {
      settle();
      const now = current();
      // A change that leaves the state as it was adds no step to go back.
      const same = JSON.stringify(history.state) === JSON.stringify(now.entry);
      write(same ? "replaceState" : "pushState", now);
    },
    started() {
      const now = current();
      write("replaceState", state.example ? { entry: now.entry, address: location.href } : now);
    },
    returned() {
      clearTimeout(timer);
      waiting = null;
    },
  };
}
