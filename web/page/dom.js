// Small helpers for writing into the document: each change is made only
// when it changes something, since an edit often leaves most of the page as
// it was and rewriting it would cost layout.

export const element = (id) => document.getElementById(id);

export const escapeXml = (text) => String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

export function setText(target, text) {
  if (target.textContent !== text) target.textContent = text;
}

// Markup replaced only when it differs from the markup last put there.
export function replaceIfChanged(target, markup) {
  if (target.dataset.markup === markup) return;
  target.dataset.markup = markup;
  target.innerHTML = markup;
}

// A line under a frame saying that it scrolls sideways (`words`), shown
// only while its content is wider than it is; `words` is empty when there
// is nothing to scroll to.
export function showScrollCue(frameId, cueId, words) {
  const frame = element(frameId);
  setText(element(cueId), words && frame.scrollWidth > frame.clientWidth + 1 ? words : "");
}
