// @ts-check
// The chart's geometry, apart from the document so that the Node.js tests can
// hold it to its promises at every magnitude: every coordinate finite, no
// label over another or over a mark, ticks as far apart as their labels
// need and no further out than what is drawn, tick labels exact decimals in
// the reader's style. No figure of the projection is formatted here: the
// ticks are round decimals built from whole numbers, their digits grouped
// and their point written as the reader writes them, and balances are only
// placed, never written.
//
// Scaling never overflows: values are divided by a power of two near the
// largest of the range (exact), and tick values are placed through their
// decimal exponent, so nothing ever forms a number beyond the doubles.
//
// chartPlan takes five steps: the range of values, the ticks of both axes,
// each row's line clipped to the chart, the marks at the rows' ends, and the
// labels placed clear of one another and of the marks.
import { groupedDigits } from "./number_style.js";
import { chartWords, compact, infinityText, yearsText } from "./words.js";

/** @typedef {import("./number_style").NumberStyle} NumberStyle */

const chartFontSize = 12;
// A conservative width of one character of the chart's text, in em.
const characterWidth = 0.62;
const superscripts = "⁰¹²³⁴⁵⁶⁷⁸⁹";
const log10Of2 = Math.log10(2);
// The room above and below the plot and right of it, in pixels; the room
// on the left is the widest tick label's.
const topRoom = 28;
const bottomRoom = 40;
const rightRoom = 26;
// The least room between two ticks of the vertical axis, and the most
// intervals it is cut into; the least gap between two year labels.
const yTickSpacing = 24;
const maxYIntervals = 10;
const xTickGap = 24;
// On a logarithmic scale, the band below the first decade that holds the
// balances of zero or less, in pixels.
const zeroBand = 18;

// Every character of the chart's text (digits, superscripts, −, ×, ≤ and
// letters) is one UTF-16 unit.
function textWidth(text) {
  return text.length * characterWidth * chartFontSize;
}

function superscript(number) {
  return String(number)
    .replace("-", "⁻")
    .replace(/\d/g, (d) => superscripts[d]);
}

/**
 * The text of integer * 10^exponent, exactly, in the reader's `style`:
 * grouped digits and a decimal part, or d.dd × 10ⁿ when `scientific`.
 * @param {number} integer
 * @param {number} exponent
 * @param {boolean} scientific
 * @param {NumberStyle} style
 */
export function decimalText(integer, exponent, scientific, style) {
  if (integer === 0) return "0";
  const sign = integer < 0 ? "−" : "";
  let digits = String(Math.abs(integer));
  if (scientific) {
    const power = exponent + digits.length - 1;
    const rest = digits.slice(1).replace(/0+$/, "");
    return `${sign}${digits[0]}${rest ? style.decimal + rest : ""} × 10${superscript(power)}`;
  }
  if (exponent >= 0) return sign + groupedDigits(digits + "0".repeat(exponent), style);
  digits = digits.padStart(1 - exponent, "0");
  const point = digits.length + exponent;
  const fraction = digits.slice(point).replace(/0+$/, "");
  return sign + groupedDigits(digits.slice(0, point), style) + (fraction ? style.decimal + fraction : "");
}

export function boxesOverlap(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

export function labelBox(label) {
  const width = textWidth(label.text);
  const left = label.anchor === "end" ? label.x - width : label.anchor === "middle" ? label.x - width / 2 : label.x;
  // Text sits on its baseline; most of its height is above.
  return { left, right: left + width, top: label.y - chartFontSize * 0.95, bottom: label.y + chartFontSize * 0.3 };
}

const finiteOr = (value, fallback) => (Number.isFinite(value) ? value : fallback);
const pixel = (value) => Math.round(finiteOr(value, 0) * 10) / 10;

// ---- the range

// The values that set the vertical range. Linear: zero, every study year's
// balance and every balance of the rows that repay or fall; rows that never
// fall leave through the top. Logarithmic: every positive balance.
function rangeValues(rows, log) {
  const values = [];
  for (const row of rows) {
    const falls = row.outcome === "repaid" || row.outcome === "not_repaid" || row.outcome === "nothing_owed";
    row.balances.forEach((value, index) => {
      if (!Number.isFinite(value)) return;
      if (log ? value > 0 : falls || index < row.studyYears) values.push(value);
    });
  }
  return values;
}

// ---- the ticks

// Round steps for a linear axis over [low, high] (in units of 2^unitExponent):
// 1, 2, 2.5 or 5 times a power of ten, at most `maxIntervals` of them, the
// first tick at or below `low` and the last at or above `high`. Of the four
// smallest steps allowed, the one whose ticks cover the range most tightly,
// so that a small dip below zero costs the chart little of its height.
function linearTicks(low, high, unitExponent, maxIntervals) {
  // raw * 2^unitExponent = 10^logRaw, without forming it.
  const logRaw = Math.log10((high - low) / maxIntervals) + unitExponent * log10Of2;
  const candidates = [];
  for (let e = Math.floor(logRaw); candidates.length < 4; ++e) {
    for (const [m, shift] of [
      [1, 0],
      [2, 0],
      [25, -1],
      [5, 0],
    ]) {
      if (candidates.length < 4 && Math.log10(m) + shift + e >= logRaw - 1e-9) candidates.push([m, shift + e]);
    }
  }
  /** @type {{integer: number, exponent: number, step: number, first: number, last: number, span: number, fits: boolean} | null} */
  let best = null;
  for (const [integer, exponent] of candidates) {
    // The step in units of 2^unitExponent.
    const step = integer * Math.pow(10, exponent - unitExponent * log10Of2);
    const first = Math.floor(low / step + 1e-9);
    const last = Math.ceil(high / step - 1e-9);
    const span = (last - first) * step;
    const fits = last - first <= maxIntervals;
    // On a tie the smaller step stays: more ticks to read values by.
    if (!best || (fits && (!best.fits || span < best.span * (1 - 1e-9)))) {
      best = { integer, exponent, step, first, last, span, fits };
    }
  }
  // The first candidate is always taken, so there is a best.
  const chosen = /** @type {NonNullable<typeof best>} */ (best);
  const ticks = [];
  for (let j = chosen.first; j <= chosen.last; ++j) {
    ticks.push({ value: j * chosen.step, integer: j * chosen.integer, exponent: chosen.exponent });
  }
  return ticks;
}

// Decades 10^first .. 10^last for a logarithmic axis, every `stride`th one,
// at most `maxIntervals` intervals.
function logTicks(lowExponent, highExponent, maxIntervals) {
  const stride = [1, 2, 5, 10, 20, 50, 100, 200].find((s) => (highExponent - lowExponent) / s <= maxIntervals) ?? 500;
  const first = Math.floor(lowExponent / stride) * stride;
  let last = Math.ceil(highExponent / stride) * stride;
  if (last === first) last = first + stride;
  const ticks = [];
  for (let e = first; e <= last; e += stride) ticks.push({ value: e, integer: 1, exponent: e });
  return ticks;
}

// A linear axis over zero and the range's values: its ticks, their labels,
// and `place`, a value's position from 0 (bottom) to 1 (top), unbounded.
function linearAxis(values, maxIntervals, style) {
  let low = Math.min(0, ...values);
  let high = Math.max(0, ...values);
  const largest = Math.max(Math.abs(low), Math.abs(high));
  // value / 2^unitExponent is exact and below 2 in magnitude.
  const unitExponent = largest > 0 ? Math.max(-1074, Math.min(1023, Math.floor(Math.log2(largest)))) : 0;
  const unit = Math.pow(2, unitExponent);
  low /= unit;
  high /= unit;
  if (high === low) high = low + 1;
  const ticks = linearTicks(low, high, unitExponent, maxIntervals);
  const bottomValue = ticks[0].value;
  const span = ticks[ticks.length - 1].value - bottomValue;
  const magnitude = (t) => Math.abs(t.integer) * Math.pow(10, t.exponent);
  const widest = ticks.reduce((m, t) => Math.max(m, magnitude(t)), 0);
  const smallest = Math.min(...ticks.filter((t) => t.integer !== 0).map(magnitude));
  const scientific = widest >= 1e7 || smallest < 0.01;
  return {
    ticks,
    band: 0,
    place: (value) => finiteOr((value / unit - bottomValue) / span, value > 0 ? 1e9 : -1e9),
    label: (t) => decimalText(t.integer, t.exponent, scientific, style),
  };
}

// A logarithmic axis by decades over the range's values, above the band of
// zero or less (`band`, as a share of the plot's height).
function logAxis(values, maxIntervals, band, style) {
  const lowExponent = values.length ? Math.floor(Math.log10(Math.min(...values))) : 0;
  let highExponent = values.length ? Math.ceil(Math.log10(Math.max(...values))) : 1;
  if (highExponent <= lowExponent) highExponent = lowExponent + 1;
  const ticks = logTicks(lowExponent, highExponent, maxIntervals);
  const first = ticks[0].value;
  const span = ticks[ticks.length - 1].value - first;
  const scientific = ticks.some((t) => t.exponent > 6 || t.exponent < -2);
  return {
    ticks,
    band,
    place: (value) => (value > 0 ? band + ((1 - band) * (finiteOr(Math.log10(value), 1e9) - first)) / span : 0),
    label: (t) => (scientific ? `10${superscript(t.exponent)}` : decimalText(1, t.exponent, false, style)),
    bandLabel: chartWords.zeroOrLess,
  };
}

// The vertical axis's labels, each with its position from 0 to 1. The ticks
// are evenly spaced from the bottom of the range to its top (or of the
// decades, above the band) by construction; placing one by its value could
// form 10^e beyond the doubles.
function tickLabels(axis) {
  const labels = axis.ticks.map((t, i) => ({
    text: axis.label(t),
    at: axis.band + ((1 - axis.band) * i) / (axis.ticks.length - 1),
  }));
  if (axis.bandLabel) labels.unshift({ text: axis.bandLabel, at: 0 });
  return labels;
}

// Whole years, a round step apart, each label clear of the next by
// `xTickGap` at least; the last year drawn too where it has that room.
function yearTicks(left, right, lastYear) {
  const perYear = (right - left) / lastYear;
  const room = textWidth(String(lastYear)) + xTickGap;
  const yearStep = [1, 2, 5, 10, 20, 25, 50, 100].find((s) => s * perYear >= room) ?? lastYear;
  const years = [];
  for (let year = 0; year <= lastYear; year += yearStep) years.push(year);
  if ((lastYear - years[years.length - 1]) * perYear >= room) years.push(lastYear);
  return years;
}

// ---- the clipping

// A row's visible path in (year, place) before the years are scaled:
// segments clipped to [0, 1], and where the row first leaves. An infinite
// balance reaches the edge at its own year.
function clipRow(row, place) {
  const values = [0, ...row.balances];
  const pieces = [];
  let exit = null;
  let lastYear = 0;
  for (let year = 1; year < values.length; ++year) {
    const v0 = values[year - 1];
    const v1 = values[year];
    if (!Number.isFinite(v0) || Number.isNaN(v1)) continue;
    const y0 = place(v0);
    const y1 = Number.isFinite(v1) ? place(v1) : v1 > 0 ? 1 : 0;
    if ((y0 > 1 && y1 > 1) || (y0 < 0 && y1 < 0)) continue;
    const clip = (edge) => year - 1 + finiteOr((edge - y0) / (y1 - y0), 0);
    const start = y0 > 1 ? [clip(1), 1] : y0 < 0 ? [clip(0), 0] : [year - 1, y0];
    const end = y1 > 1 ? [clip(1), 1] : y1 < 0 ? [clip(0), 0] : [year, y1];
    pieces.push([start, end]);
    lastYear = Math.max(lastYear, end[0]);
    const leaves = y1 > 1 || y1 < 0 || !Number.isFinite(v1);
    if (!exit && leaves) exit = { year: end[0], at: end[1], up: end[1] === 1 };
  }
  return { row, pieces, exit, lastYear };
}

// A clipped row as an SVG path, and every year's point, kept to the chart's
// edges when off it.
function drawnLine(clipped, index, scales) {
  const { toX, toY, place } = scales;
  let d = "";
  let at = null;
  for (const [start, end] of clipped.pieces) {
    const from = [pixel(toX(start[0])), pixel(toY(start[1]))];
    const to = [pixel(toX(end[0])), pixel(toY(end[1]))];
    if (!at || at[0] !== from[0] || at[1] !== from[1]) d += `M${from[0]} ${from[1]}`;
    d += `L${to[0]} ${to[1]}`;
    at = to;
  }
  const points = Array.from(clipped.row.balances, (value, year) => {
    const position = Number.isNaN(value) ? 0 : value === Infinity ? 1 : value === -Infinity ? 0 : place(value);
    return {
      x: pixel(toX(year + 1)),
      y: pixel(toY(position)),
      year: year + 1,
      value,
      off: !(position >= 0 && position <= 1),
    };
  });
  return { index, d, points };
}

// ---- the marks

// Where a row ends: where it becomes infinite, where it leaves the chart, or
// its last year, repaid (a circle) or still owed (a square).
function endMark(clipped, place) {
  const { row, exit } = clipped;
  const last = row.balances.length - 1;
  if (row.outcome === "infinite") {
    const infinite = row.balances.findIndex((v) => !Number.isFinite(v));
    const up = row.balances[infinite] > 0;
    return { year: infinite + 1, at: up ? 1 : 0, shape: up ? "up" : "down", text: infinityText(up) };
  }
  if (exit) return { year: exit.year, at: exit.at, shape: exit.up ? "up" : "down", text: "" };
  const shape = row.outcome === "repaid" || row.outcome === "nothing_owed" ? "circle" : "square";
  return { year: last + 1, at: place(row.balances[last]), shape, text: "" };
}

// Every row's end mark in pixels; rows whose marks fall on one spot share
// one, which lists their indices in `rows`.
function endMarks(clipped, scales) {
  const marks = [];
  clipped.forEach((t, index) => {
    const mark = endMark(t, scales.place);
    mark.x = pixel(scales.toX(mark.year));
    mark.y = pixel(scales.toY(mark.at));
    const same = marks.find((m) => Math.abs(m.x - mark.x) < 1 && Math.abs(m.y - mark.y) < 1 && m.shape === mark.shape);
    if (same) {
      same.rows.push(index);
    } else {
      mark.rows = [index];
      marks.push(mark);
    }
  });
  return marks;
}

// ---- the labels

// Each end mark's shape as chart_markup.js draws it: how far it reaches
// from its point left, right, up and down, in pixels, before its rim.
export const markShapes = {
  circle: { left: 4.5, right: 4.5, up: 4.5, down: 4.5 },
  square: { left: 4, right: 4, up: 4, down: 4 },
  up: { left: 5, right: 5, up: 6, down: 3 },
  down: { left: 5, right: 5, up: 3, down: 6 },
};
// The rim (half the marks' stroke of 1 px in the style) and a pixel to
// spare, around every mark's shape.
const markRoom = 0.5 + 1;

// The room a mark takes.
function markBox(mark) {
  const shape = markShapes[mark.shape];
  return {
    left: mark.x - shape.left - markRoom,
    right: mark.x + shape.right + markRoom,
    top: mark.y - shape.up - markRoom,
    bottom: mark.y + shape.down + markRoom,
  };
}

// Where a mark's label is tried. Beside the mark, right then left, clear of
// its box by `besideGap`, level with it and at `besideSteps` heights above
// and below, `heightStep` apart; and centred above and below it, clear of it
// by about half a pixel, at `stackedSteps` heights and shifted sideways by
// each of `stackedShifts`. A step a little over half the text's height tries
// every placement a line could leave free without trying the same twice;
// eight steps (56 px) reach past the labels of the marks next to it, which
// end marks stacked at one year need.
const besideGap = 2;
const heightStep = 7;
const besideSteps = 8;
const stackedSteps = 6;
// Up to two characters' widths either way, so that a label over a mark at
// the right edge can still stand within the plot.
const stackedShifts = [0, -12, 12, -24, 24];
// The baseline of a label level with a point: its text (from 0.95 of the
// font above the baseline to 0.3 below, see labelBox) is then centred on it.
const baselineBelowMiddle = 4;
// Above a mark the baseline stands 4 px over its box, below it 12 px under
// it: either way the text's box clears the mark's by about half a pixel.
const baselineAbove = 4;
const baselineBelow = 12;
// A spot's distance from its mark counts the height half again: a label
// above or below a mark is sooner taken for another line's than one beside
// it. Spots not right of the mark count 2 px further, so that of two equal
// spots the label reads on from its mark.
const heightWeight = 1.5;
const notRightPenalty = 2;

// The spots tried for a mark's label, nearest first, each with its box.
function labelSpots(mark, text) {
  const around = markBox(mark);
  const spots = [];
  const add = (x, y, anchor) => {
    const box = labelBox({ x, y, text, anchor });
    const across = (box.left + box.right) / 2 - mark.x;
    const up = ((box.top + box.bottom) / 2 - mark.y) * heightWeight;
    spots.push({ x, y, anchor, box, distance: Math.hypot(across, up) + (anchor === "start" ? 0 : notRightPenalty) });
  };
  for (let k = -besideSteps; k <= besideSteps; ++k) {
    const y = mark.y + baselineBelowMiddle + k * heightStep;
    add(around.right + besideGap, y, "start");
    add(around.left - besideGap, y, "end");
  }
  for (let k = 0; k < stackedSteps; ++k) {
    for (const dx of stackedShifts) {
      add(mark.x + dx, around.top - baselineAbove - k * heightStep, "middle");
      add(mark.x + dx, around.bottom + baselineBelow + k * heightStep, "middle");
    }
  }
  return spots.sort((a, b) => a.distance - b.distance);
}

// Whether a segment of a line [x0, y0, x1, y1] crosses a box: it reaches
// the box's extent, and the box's corners do not all lie on one side of it.
function crosses([x0, y0, x1, y1], box) {
  if (Math.max(x0, x1) < box.left || Math.min(x0, x1) > box.right) return false;
  if (Math.max(y0, y1) < box.top || Math.min(y0, y1) > box.bottom) return false;
  const side = (x, y) => Math.sign((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0));
  const sum = side(box.left, box.top) + side(box.right, box.top) + side(box.left, box.bottom);
  return Math.abs(sum + side(box.right, box.bottom)) < 4;
}

// How far a point is from a box.
function boxDistance(box, { x, y }) {
  return Math.hypot(Math.max(box.left - x, 0, x - box.right), Math.max(box.top - y, 0, y - box.bottom));
}

// A label stands nearer its own mark than any other by this much, so that
// it is not read as the other's; and it may stand this much further than the
// nearest free spot to cross no line.
const nearerMargin = 2;
const detourAllowed = 20;

// Each mark's label, its study years (and +INF or -INF), at the nearest
// spot that stays inside the plot, overlaps neither a label placed before
// it nor any mark, and is nearer its own mark than any other; of the spots
// little further than that one, the first that crosses no line. Null when
// some mark has no such spot: then no mark is labelled, and the legend
// below the chart names the rows by line and mark. Marks are labelled in
// row order; when one finds no spot it goes first and all are placed again.
function markLabels(rows, marks, taken, inside, segments) {
  const texts = marks.map((mark) => {
    const years = yearsText(
      mark.rows.map((i) => rows[i].studyYears),
      compact,
    );
    return years + (mark.text ? `: ${mark.text}` : "");
  });
  const markBoxes = marks.map(markBox);
  const spots = marks.map((mark, i) => labelSpots(mark, texts[i]));
  let order = marks.map((mark, i) => i);
  for (let attempt = 0; attempt < marks.length; ++attempt) {
    const boxes = [...taken, ...markBoxes];
    const labels = [];
    const unplaced = order.find((i) => {
      const free = spots[i].filter(
        ({ box }) =>
          inside(box) &&
          !boxes.some((other) => boxesOverlap(box, other)) &&
          marks.every((other, j) => j === i || boxDistance(box, other) > boxDistance(box, marks[i]) + nearerMargin),
      );
      if (!free.length) return true;
      const spot =
        free.find(
          (s) => s.distance <= free[0].distance + detourAllowed && !segments.some((line) => crosses(line, s.box)),
        ) ?? free[0];
      const label = { x: pixel(spot.x), y: pixel(spot.y), text: texts[i], anchor: spot.anchor };
      labels.push({ ...label, kind: "mark", rows: marks[i].rows });
      boxes.push(labelBox(label));
      return false;
    });
    if (unplaced === undefined) return labels;
    order = [unplaced, ...order.filter((i) => i !== unplaced)];
  }
  return null;
}

// The axes' labels and titles where they belong, then the marks' labels.
function placeLabels(rows, marks, segments, axes) {
  const { yLabels, xTicks, left, right, bottom, width, height, toX, toY } = axes;
  const labels = [];
  yLabels.forEach((l) => labels.push({ x: left - 6, y: toY(l.at) + 4, text: l.text, anchor: "end", kind: "tick" }));
  xTicks.forEach((year) =>
    labels.push({ x: toX(year), y: bottom + 17, text: String(year), anchor: "middle", kind: "tick" }),
  );
  labels.push({ x: 4, y: 14, text: chartWords.balance, anchor: "start", kind: "title" });
  labels.push({ x: (left + right) / 2, y: height - 6, text: chartWords.year, anchor: "middle", kind: "title" });
  const fixed = labels.map((l) => ({ ...l, x: pixel(l.x), y: pixel(l.y) }));

  const inside = (box) => box.left >= left + 2 && box.right <= width && box.top >= 0 && box.bottom <= bottom;
  const onMarks = markLabels(rows, marks, fixed.map(labelBox), inside, segments);
  return { labels: [...fixed, ...(onMarks ?? [])], labelsInLegend: !onMarks };
}

// The chart's height for its width, so that its text is drawn at its own
// size on every screen.
export const chartHeight = (width) => Math.round(Math.min(420, Math.max(260, width * 0.62)));

/**
 * A row as the chart takes it.
 * @typedef {object} ChartRow
 * @property {number} studyYears
 * @property {import("./contract").Outcome} outcome
 * @property {ArrayLike<number>} balances every year's balance, study years first
 */

/**
 * A row's line: its path, and every year's point (`off` where the balance
 * lies off the chart and the point is kept to its edge).
 * @typedef {object} ChartLine
 * @property {number} index
 * @property {string} d
 * @property {{x: number, y: number, year: number, value: number, off: boolean}[]} points
 */

/**
 * A mark where rows end, shared by the rows ending on one spot.
 * @typedef {object} ChartMark
 * @property {number} x
 * @property {number} y
 * @property {"circle" | "square" | "up" | "down"} shape
 * @property {number[]} rows
 * @property {string} text
 */

/**
 * @typedef {object} ChartLabel
 * @property {number} x
 * @property {number} y
 * @property {string} text
 * @property {"start" | "middle" | "end"} anchor
 * @property {"tick" | "title" | "mark"} kind
 */

/**
 * @typedef {object} ChartPlan
 * @property {number} width
 * @property {number} height
 * @property {number} left
 * @property {number} right
 * @property {number} top
 * @property {number} bottom
 * @property {"linear" | "log"} scale
 * @property {number} lastYear
 * @property {number[]} yTicks
 * @property {number[]} xTicks
 * @property {ChartLine[]} lines
 * @property {ChartMark[]} marks
 * @property {ChartLabel[]} labels
 * @property {boolean} labelsInLegend
 */

/**
 * The plan of the chart for the rows at the given size and scale: ticks,
 * lines, end marks, labels and every year's point, in pixels of a viewBox
 * of width × height. `labelsInLegend` says that the marks could not all be
 * labelled clear of one another, and so none is.
 * @param {ChartRow[]} rows
 * @param {number} width
 * @param {number} height
 * @param {"linear" | "log"} scale
 * @param {NumberStyle} style how the reader writes numbers, for the tick labels
 * @returns {ChartPlan}
 */
export function chartPlan(rows, width, height, scale, style) {
  const log = scale === "log";
  const top = topRoom;
  const bottom = height - bottomRoom;
  const plotHeight = bottom - top;

  const values = rangeValues(rows, log);

  const axis = log
    ? logAxis(
        values,
        Math.min(maxYIntervals, Math.floor((plotHeight - zeroBand) / yTickSpacing)),
        zeroBand / plotHeight,
        style,
      )
    : linearAxis(values, Math.min(maxYIntervals, Math.floor(plotHeight / yTickSpacing)), style);
  const yLabels = tickLabels(axis);
  const left = Math.ceil(Math.max(...yLabels.map((l) => textWidth(l.text)))) + 12;
  const right = width - rightRoom;
  const toY = (at) => bottom - Math.max(0, Math.min(1, at)) * plotHeight;

  const clipped = rows.map((row) => clipRow(row, axis.place));
  const lastYear = Math.max(1, Math.ceil(Math.max(...clipped.map((t) => t.lastYear)) - 1e-9));
  const toX = (year) => left + ((right - left) * year) / lastYear;
  const xTicks = yearTicks(left, right, lastYear);
  const scales = { toX, toY, place: axis.place };

  const marks = endMarks(clipped, scales);
  const segments = clipped.flatMap((t) =>
    t.pieces.map(([start, end]) => [toX(start[0]), toY(start[1]), toX(end[0]), toY(end[1])]),
  );
  const { labels, labelsInLegend } = placeLabels(rows, marks, segments, {
    yLabels,
    xTicks,
    left,
    right,
    bottom,
    width,
    height,
    toX,
    toY,
  });

  return {
    width,
    height,
    left,
    right,
    top,
    bottom,
    scale: log ? "log" : "linear",
    lastYear,
    yTicks: yLabels.map((l) => pixel(toY(l.at))),
    xTicks: xTicks.map((year) => pixel(toX(year))),
    lines: clipped.map((t, index) => drawnLine(t, index, scales)),
    marks,
    labels,
    labelsInLegend,
  };
}
