// @ts-check
// Where a figure's text may break across lines, as markup: nowhere in an
// amount below 10^19 or a count, which hold no break opportunity of their
// own (the style gives them none either); in a longer amount only between
// its groups of three digits, counted from the point (it is shown ungrouped,
// as the core writes it), and in the exponent form between the groups after
// the point; in a time only between its count-and-unit pairs ("10 months"
// kept whole). The same in a line of words that holds figures. The text
// itself is not changed: a <wbr> marks a break and a span keeps a pair
// together, so that what is read, copied or compared is the text as
// written.
import { escapeXml } from "./dom.js";

/**
 * `digits` with a break opportunity before each group of three counted from
 * its start (`fromStart`) or from its end.
 * @param {string} digits
 * @param {boolean} fromStart
 */
function groups(digits, fromStart) {
  const first = fromStart ? Math.min(3, digits.length) : digits.length % 3 || 3;
  const parts = [digits.slice(0, first)];
  for (let at = first; at < digits.length; at += 3) parts.push(digits.slice(at, at + 3));
  return parts.join("<wbr>");
}

/**
 * A figure's text, or a line of words with figures in it, as markup with its
 * break opportunities.
 * @param {string} text
 */
export const figureMarkup = (text) =>
  escapeXml(text)
    .replace(/(\d\.)(\d+)(e[-+]\d+)|(\d{20,})/g, (_, point, fraction, power, whole) =>
      whole ? groups(whole, false) : `${point}${groups(fraction, true)}${power}`,
    )
    .replace(/[-+]?\d+ (?:years?|months?)\b/g, (pair) => `<span class="pair">${pair}</span>`);

/**
 * Sets a figure's element to the text, its markup replaced only when it
 * changes; plain text where it has nothing to mark.
 * @param {HTMLElement} target
 * @param {string} text
 */
export function setFigure(target, text) {
  const markup = figureMarkup(text);
  if (markup === escapeXml(text)) {
    if (target.textContent !== text || target.childElementCount > 0) target.textContent = text;
  } else if (target.innerHTML !== markup) target.innerHTML = markup;
}
