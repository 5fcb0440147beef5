// @ts-check
// Small helpers for writing into the document. Texts and markup that an
// edit rewrites are written only where they change something, since an edit
// often leaves most of the page as it was and rewriting it would cost
// layout; styles, which the browser itself compares, are set as they come,
// and what a button did is written every time, so that it is read out
// again.

/**
 * The element of an id the page's markup or script made; a missing one is a
 * fault of the page.
 * @param {string} id
 * @returns {HTMLElement}
 */
export function element(id) {
  const found = document.getElementById(id);
  if (!found) throw new Error(`the page has no #${id}`);
  return found;
}

/** @param {string | number} text */
export const escapeXml = (text) => String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

/**
 * @param {Node} target
 * @param {string} text
 */
export function setText(target, text) {
  if (target.textContent !== text) target.textContent = text;
}

/**
 * Markup replaced only when it differs from the markup last put there.
 * @param {HTMLElement} target
 * @param {string} markup
 */
export function replaceIfChanged(target, markup) {
  if (target.dataset.markup === markup) return;
  target.dataset.markup = markup;
  target.innerHTML = markup;
}

/**
 * A line under a frame saying that it scrolls sideways (`words`), shown only
 * while its content is wider than it is; `words` is empty when there is
 * nothing to scroll to.
 * @param {string} frameId
 * @param {string} cueId
 * @param {string} words
 */
export function showScrollCue(frameId, cueId, words) {
  const frame = element(frameId);
  setText(element(cueId), words && frame.scrollWidth > frame.clientWidth + 1 ? words : "");
}

/**
 * `show` run whenever one of `targets` changes size (the window resized, a
 * phone turned, a table written afresh), after the layout that changed it:
 * a frame's scroll cue kept true without measuring it while typing.
 * @param {Element[]} targets
 * @param {() => void} show
 */
export function onResize(targets, show) {
  const observer = new ResizeObserver(() => show());
  for (const target of targets) observer.observe(target);
}

/**
 * A table's columns `widths` wide, in ch, each with the style's `padding`
 * (a length, such as a custom property) added where one is given, and the
 * table as wide as they are together, so that it is laid out in one pass
 * (table-layout: fixed). Set through the style's object model: the page's
 * policy refuses style attributes written in markup.
 * @param {HTMLTableElement} table
 * @param {HTMLElement} columns the table's colgroup
 * @param {number[]} widths
 * @param {string} [padding]
 */
export function setColumnWidths(table, columns, widths, padding) {
  if (columns.children.length !== widths.length) {
    columns.replaceChildren(...widths.map(() => document.createElement("col")));
  }
  const width = (/** @type {number} */ w, count = 1) => (padding ? `calc(${w}ch + ${count} * ${padding})` : `${w}ch`);
  widths.forEach((w, i) => /** @type {HTMLElement} */ (columns.children[i]).style.setProperty("width", width(w)));
  table.style.width = width(
    widths.reduce((a, b) => a + b, 0),
    widths.length,
  );
}

/**
 * `run` at once, or `delay` ms after the last of a burst of calls (while
 * typing): the returned `now` and `soon`; either cancels a call waiting.
 * @param {() => void} run
 * @param {number} delay
 */
export function debounced(run, delay) {
  let timer = 0;
  return {
    now() {
      clearTimeout(timer);
      run();
    },
    soon() {
      clearTimeout(timer);
      timer = window.setTimeout(run, delay);
    },
  };
}

/** How long typing pauses before what waits for it is done, in ms. */
export const typingPause = 600;

/**
 * A part of the page that `draw` draws, drawn only where it can be seen:
 * at once while `target` is near the screen (within a screen's height of
 * it), else when it comes near it, when the page is printed, or once typing
 * pauses, so that typing does not draw it on every key while it is off the
 * screen. `show()` draws it so, `now()` at once wherever it is;
 * `waiting(true)` is called when it is left to draw later, `waiting(false)`
 * once drawn.
 * @param {Element} target
 * @param {() => void} draw
 * @param {(waits: boolean) => void} waiting
 */
export function drawnWhenNear(target, draw, waiting) {
  let near = false;
  let waits = false;
  let timer = 0;
  function now() {
    clearTimeout(timer);
    if (waits) {
      waits = false;
      waiting(false);
    }
    draw();
  }
  const drawWaiting = () => waits && now();
  new IntersectionObserver(
    (entries) => {
      near = entries[entries.length - 1].isIntersecting;
      if (near) drawWaiting();
    },
    { rootMargin: "100% 0px" },
  ).observe(target);
  addEventListener("beforeprint", drawWaiting);
  // Print media emulated, or a browser that changes it before its event.
  matchMedia("print").addEventListener("change", (event) => event.matches && drawWaiting());
  return {
    now,
    show() {
      if (near) {
        now();
        return;
      }
      if (!waits) {
        waits = true;
        waiting(true);
      }
      clearTimeout(timer);
      timer = window.setTimeout(drawWaiting, typingPause);
    },
  };
}

/**
 * What a button did, in the line beside the buttons, which a screen reader
 * reads out: written even when it says the same again, as after a second
 * click, so that it is read out again.
 * @param {string} words
 */
export function sayDone(words) {
  element("action-status").textContent = words;
}
