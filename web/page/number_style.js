// @ts-check
// How the reader writes numbers: the grouping and decimal separators of
// their locale, as the browser's Intl gives them, and whether groups of two
// stand before the last three (en-IN: 12,34,567). The core reads the fields
// by them (it is given them with every computation) and the page shows every
// amount by them, by inserting them into the core's own text: no amount
// passes through a JavaScript number. Amounts of 10^19 and more, and
// infinities, stay as the core writes them; the CSVs, data-value, the
// console's text and the plain form of the links and file names are never
// grouped.

/**
 * @typedef {object} NumberStyle
 * @property {string} group the grouping separator
 * @property {string} decimal the decimal separator
 * @property {boolean} indian groups of two before the last three
 */

/** Plain text, as the console writes it: what the Node.js tests and the CSVs use. @type {NumberStyle} */
export const plainStyle = { group: "", decimal: ".", indian: false };

/**
 * The style of a locale ("en-US", "de-DE", ...), from how Intl writes a
 * number with groups and decimals.
 * @param {string} locale
 * @returns {NumberStyle}
 */
export function numberStyleOf(locale) {
  let parts;
  try {
    parts = new Intl.NumberFormat(locale, { useGrouping: true }).formatToParts(1234567.5);
  } catch {
    parts = new Intl.NumberFormat("en-US", { useGrouping: true }).formatToParts(1234567.5);
  }
  const group = parts.find((p) => p.type === "group")?.value ?? "";
  const decimal = parts.find((p) => p.type === "decimal")?.value ?? ".";
  const integers = parts.filter((p) => p.type === "integer").map((p) => p.value.length);
  // 12,34,567: a group of two before the last three.
  const indian = integers.length > 2 && integers[integers.length - 2] === 2;
  return { group, decimal, indian };
}

/**
 * A whole number's digits with the style's grouping.
 * @param {string} digits
 * @param {NumberStyle} style
 */
export function groupedDigits(digits, style) {
  if (!style.group || digits.length <= 3) return digits;
  const last = digits.slice(-3);
  const rest = digits.slice(0, -3);
  const size = style.indian ? 2 : 3;
  const groups = [];
  for (let end = rest.length; end > 0; end -= size) groups.unshift(rest.slice(Math.max(0, end - size), end));
  return [...groups, last].join(style.group);
}

/**
 * An amount as the core writes it ("-4525.63", "0.00", "+INF",
 * "12345678901234567890000000.00") in the reader's style: its whole part
 * grouped and its decimal separator, below 10^19; else as written.
 * @param {string} text
 * @param {NumberStyle} style
 */
export function shownAmount(text, style) {
  const parts = /^([-+]?)(\d{1,19})\.(\d\d)$/.exec(text);
  if (!parts) return text;
  const [, sign, whole, cents] = parts;
  return `${sign}${groupedDigits(whole, style)}${style.decimal}${cents}`;
}

/**
 * A decimal text a person typed and the core read as `read` ("1000", "4.5"),
 * in the reader's style, for a field: Use puts a payment there in this form,
 * which the core reads back as the same number.
 * @param {string} read
 * @param {NumberStyle} style
 */
export function shownNumber(read, style) {
  const parts = /^([-+]?)(\d+)(?:\.(\d+))?$/.exec(read);
  if (!parts || parts[2].length > 19) return read;
  const [, sign, whole, fraction] = parts;
  return `${sign}${groupedDigits(whole, style)}${fraction === undefined ? "" : `${style.decimal}${fraction}`}`;
}
