// @ts-check
// The page's start: the core from the module embedded in the page, the
// reader's number style, the starting point read from the address (each
// text as its field then holds it), the page's text that names the layout's
// numbers, every part set up, and the first result shown: the fields and
// the answer alone before the first paint, the other parts each in a task
// of its own after it, so that their work does not hold the answer back;
// the chart and the schedule, below the first screen, drawn while typing
// only where they can be seen. Every change goes through the state (state.js) and
// is kept in the history (address.js): typed, in the current entry; made by
// a button, a choice or the length picker, in an entry of its own; Back and
// Forward bring an entry's state back.
import { setUpAnswer, setUpUse } from "./answer.js";
import { setUpActions } from "./clipboard.js";
import { keepHistory, readAddress } from "./address.js";
import { setUpChart } from "./chart.js";
import { decompressed, instantiateCore, moduleLayout } from "./core.js";
import { drawnWhenNear, element, setText } from "./dom.js";
import { buildFields, fieldTexts, putInFields, setUpFields, showMessages, showTexts } from "./fields.js";
import { setUpModel } from "./model.js";
import { numberStyleOf } from "./number_style.js";
import { setUpPrint } from "./print.js";
import { setUpResults } from "./results.js";
import { setUpPicker, setUpSchedule } from "./schedule.js";
import { createState, recompute, restore } from "./state.js";
import { setUpSummary } from "./summary.js";
import { setUpTable } from "./table.js";
import { chartCaption, introduction } from "./words.js";

/** @typedef {import("./contract").FieldKey} FieldKey */
/** @typedef {import("./state").PageState} PageState */

// The bytes of a data block of the page (the core's WebAssembly module, the
// style sheet), each embedded gzip-compressed as base64: decoded by the
// platform where it can (Uint8Array.fromBase64), else character by
// character.
/** @param {string} id */
function embedded(id) {
  const base64 = (element(id).textContent ?? "").trim();
  const decode = /** @type {{fromBase64?: (text: string) => Uint8Array}} */ (Uint8Array).fromBase64;
  if (decode) return decode.call(Uint8Array, base64);
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// The page's style sheet, unpacked; put in a <style> of its own, which the
// page's policy names by its hash, once the answer is made.
async function styleSheet() {
  const style = document.createElement("style");
  style.textContent = new TextDecoder().decode(await decompressed(embedded("page-style")));
  return style;
}

/**
 * A part of the page: `setUp` sets it up (its markup, its listeners) and
 * returns its showing of the state's result, which is told whether it is
 * shown while typing; `first` where the first result shows it before the
 * first paint; `prepare` what its first showing may work out in a task
 * ahead of its own, where that showing would be long.
 * @typedef {object} Part
 * @property {() => (typing: boolean) => void} setUp
 * @property {boolean} [first]
 * @property {() => void} [prepare]
 */

/**
 * A promise kept once the page has been painted with what is in it now: a
 * task after the next frame (the callbacks before a frame run ahead of its
 * painting), or a moment later where frames are not drawn, as in a tab
 * not shown.
 */
const afterPaint = () =>
  new Promise((resolve) => {
    requestAnimationFrame(() => setTimeout(resolve));
    setTimeout(resolve, 100);
  });

/** A promise kept in a task of its own, after what is waiting to run. */
const nextTask = () => new Promise((resolve) => setTimeout(resolve));

async function start() {
  const sheet = styleSheet();
  // The module is compiled away from the page's thread; meanwhile the
  // reader's number style, whose first Intl.NumberFormat takes
  // milliseconds to load the locale's data, is read.
  const compiling = instantiateCore(await decompressed(embedded("core-module")));
  // Each in a task of its own (the bytes in hand are unpacked within the
  // task that read them, and the module may be compiled by the time the
  // style is read), so that no task of the start is long: at a phone's
  // fourfold slowdown, one of over 12 ms is a long task, as Lighthouse
  // counts it.
  await nextTask();
  const style = numberStyleOf(navigator.language);
  await nextTask();
  const core = await compiling;
  // The script stands in the page's head, so that the module is unpacked
  // while the markup is read: the markup is whole by now, or soon.
  if (document.readyState === "loading") await new Promise((resolve) => addEventListener("DOMContentLoaded", resolve));
  const layout = moduleLayout(core);
  buildFields(layout);
  /** @param {import("./state").Entry} entry */
  const asShown = (entry) => ({ ...entry, texts: showTexts(layout, entry.texts) });
  const opened = readAddress(layout, location.search);
  const state = createState(core, layout, { ...asShown(opened), messagesShown: opened.messagesShown }, style);
  const steps = keepHistory(state);
  // Set up before the first layout, so that the chart's frame gives its
  // width to the chart's first drawing.
  const chart = setUpChart(state);
  const use = setUpUse(state, changedElsewhere);

  // Whether the page shows all of its result, for a test to wait for: once
  // the first result is shown in full, and while no part waits to be drawn.
  /** @type {Set<string>} */
  const waitingParts = new Set();
  const showReady = () => {
    document.body.dataset.ready = String(state.shownInFull && waitingParts.size === 0);
  };
  /**
   * A part drawn while typing only where it can be seen (dom.js's
   * drawnWhenNear).
   * @param {string} id the part's element
   * @param {() => void} draw
   */
  const whenNear = (id, draw) => {
    const drawn = drawnWhenNear(element(id), draw, (waits) => {
      if (waits) waitingParts.add(id);
      else waitingParts.delete(id);
      showReady();
    });
    return (/** @type {boolean} */ typing) => (typing ? drawn.show() : drawn.now());
  };

  // The page's parts in the order they are shown, each shown again for
  // every result: the fields, the picker, the answer and the summary under
  // it first, before the first paint; the summary a moment after typing
  // stops, so that a screen reader does not read typing out key by key.
  /** @type {Part[]} */
  const parts = [
    { setUp: () => () => showMessages(state), first: true },
    { setUp: () => setUpPicker(state, () => changedElsewhere()), first: true },
    { setUp: () => setUpAnswer(state), first: true },
    {
      setUp: () => {
        const summary = setUpSummary(state);
        return (typing) => (typing ? summary.soon() : summary.now());
      },
      first: true,
    },
    { setUp: () => setUpResults(state, { use, pinned: () => changedElsewhere() }) },
    { setUp: () => setUpTable(state) },
    { setUp: () => whenNear("chart-figure", chart.draw), prepare: chart.plan },
    { setUp: () => whenNear("schedule-section", setUpSchedule(state)) },
    { setUp: () => setUpModel(state) },
    { setUp: () => setUpPrint(state) },
  ];
  /** @type {Map<Part, (typing: boolean) => void>} */
  const shows = new Map();
  /** @param {Part} part */
  const showingOf = (part) => {
    if (!shows.has(part)) shows.set(part, part.setUp());
    return /** @type {(typing: boolean) => void} */ (shows.get(part));
  };
  /** @param {boolean} typing */
  function showAll(typing) {
    for (const part of parts) showingOf(part)(typing);
  }
  const showNow = () => showAll(false);
  // After a change other than typing, a step of its own in the history:
  // the pinned inputs or the length of study, which a result kept while a
  // field is wrong must follow, or a field set by a button.
  /** @param {() => void} [change] the change to the state, else the pinned inputs or the length */
  function changedElsewhere(change) {
    if (change) change();
    else putInFields(state, recompute(state, fieldTexts(layout), true));
    showNow();
    steps.pushed();
  }
  // Back or Forward: the entry's state, its texts in the fields (an entry
  // the page did not make, as a link opened, read from its address).
  addEventListener("popstate", (event) => {
    steps.returned();
    const entry = event.state ?? readAddress(layout, location.search);
    restore(state, asShown(entry));
    showNow();
  });
  setUpFields(state, {
    recompute: () => putInFields(state, recompute(state, fieldTexts(layout))),
    showNow,
    showWhileTyping: () => showAll(true),
    typed: steps.typed,
    chosen: steps.pushed,
  });

  // The first result: the first parts shown at once, styled, together
  // rather than moving in as they are made (until then the page's own
  // <style> keeps them out of the layout), then painted; each other part
  // set up and shown in a task of its own after the paint, so that none
  // holds the page up long.
  for (const part of parts) if (part.first) showingOf(part)(false);
  steps.started();
  document.head.append(await sheet);
  document.documentElement.classList.add("shown");
  await afterPaint();
  setUpActions(state);
  setText(element("intro"), introduction(layout));
  setText(element("chart-caption"), chartCaption(layout.max_payment_years));
  for (const part of parts) {
    if (part.first) continue;
    if (part.prepare) {
      await nextTask();
      part.prepare();
    }
    await nextTask();
    showingOf(part)(false);
  }
  state.shownInFull = true;
  showReady();
}

start();
