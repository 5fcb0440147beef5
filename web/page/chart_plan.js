// The chart's geometry, apart from the document so that the Node.js tests can
// hold it to its promises at every magnitude: every coordinate finite, no two
// labels overlapping, tick labels exact decimals. No figure of the projection
// is formatted here: the ticks are round decimals built from whole numbers,
// and balances are only placed, never written.
//
// Scaling never overflows: values are divided by a power of two near the
// largest of the range (exact), and tick values are placed through their
// decimal exponent, so nothing ever forms a number beyond the doubles.
//
// chartPlan takes five steps: the range of values, the ticks of both axes,
// each row's line clipped to the chart, the marks at the rows' ends, and the
// labels placed clear of one another.
import { outcomes } from "./outcomes.js";
import { chartWords, compact, infinityText, yearsText } from "./words.js";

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
// On a logarithmic scale, the band below the first decade that holds the
// balances of zero or less, in pixels.
const zeroBand = 18;

function textWidth(text) {
  return [...text].length * characterWidth * chartFontSize;
}

// A whole number with a comma every three digits.
function groupedDigits(digits) {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, ",");
}

function superscript(number) {
  return String(number)
    .replace("-", "⁻")
    .replace(/\d/g, (d) => superscripts[d]);
}

// The text of integer * 10^exponent, exactly: grouped digits and a decimal
// part, or d.dd × 10ⁿ when `scientific`.
export function decimalText(integer, exponent, scientific) {
  if (integer === 0) return "0";
  const sign = integer < 0 ? "−" : "";
  let digits = String(Math.abs(integer));
  if (scientific) {
    const power = exponent + digits.length - 1;
    const rest = digits.slice(1).replace(/0+$/, "");
    return `${sign}${digits[0]}${rest ? "." + rest : ""} × 10${superscript(power)}`;
  }
  if (exponent >= 0) return sign + groupedDigits(digits + "0".repeat(exponent));
  digits = digits.padStart(1 - exponent, "0");
  const point = digits.length + exponent;
  const fraction = digits.slice(point).replace(/0+$/, "");
  return sign + groupedDigits(digits.slice(0, point)) + (fraction ? "." + fraction : "");
}

export function boxesOverlap(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

export function labelBox(label) {
  const width = textWidth(label.text);
  const left = label.anchor === "end" ? label.x - width : label.anchor === "middle" ? label.x - width / 2 : label.x;
  // Text sits on its baseline; most of its height is above.
  return { left, right: left + width, top: label.y - chartFontSize * 0.9, bottom: label.y + chartFontSize * 0.3 };
}

const finiteOr = (value, fallback) => (Number.isFinite(value) ? value : fallback);
const pixel = (value) => Math.round(finiteOr(value, 0) * 10) / 10;

// ---- the range

// The values that set the vertical range. Linear: zero, every study year's
// balance and every balance of the rows that repay or fall; rows that never
// fall leave through the top. Logarithmic: every positive balance.
function rangedValues(rows, log) {
  const ranged = [];
  for (const row of rows) {
    const falls = [outcomes.repaid, outcomes.notRepaid, outcomes.nothingOwed].includes(row.outcome);
    row.balances.forEach((value, index) => {
      if (!Number.isFinite(value)) return;
      if (log ? value > 0 : falls || index < row.studyYears) ranged.push(value);
    });
  }
  return ranged;
}

// ---- the ticks

// Round steps for a linear axis over [low, high] (in units of 2^unitExponent),
// about `count` of them: 1, 2, 2.5 or 5 times a power of ten.
function linearTicks(low, high, unitExponent, count) {
  const raw = (high - low) / count;
  // raw * 2^unitExponent = f * 10^e with f in [1, 10), without forming it.
  const logRaw = Math.log10(raw) + unitExponent * log10Of2;
  const e = Math.floor(logRaw);
  const f = Math.pow(10, logRaw - e);
  const [integer, stepExponent] = [
    [1, 0],
    [2, 0],
    [25, -1],
    [5, 0],
    [1, 1],
  ].find(([m, x]) => m * Math.pow(10, x) >= f - 1e-9);
  const exponent = stepExponent + e;
  // The step in units of 2^unitExponent.
  const step = integer * Math.pow(10, exponent - unitExponent * log10Of2);
  const first = Math.floor(low / step + 1e-9);
  const last = Math.ceil(high / step - 1e-9);
  const ticks = [];
  for (let j = first; j <= last; ++j) ticks.push({ value: j * step, integer: j * integer, exponent });
  return ticks;
}

// Decades 10^first .. 10^last for a logarithmic axis, every `stride`th one.
function logTicks(lowExponent, highExponent, count) {
  const stride = [1, 2, 5, 10, 20, 50, 100, 200].find((s) => (highExponent - lowExponent) / s <= count) ?? 500;
  const first = Math.floor(lowExponent / stride) * stride;
  let last = Math.ceil(highExponent / stride) * stride;
  if (last === first) last = first + stride;
  const ticks = [];
  for (let e = first; e <= last; e += stride) ticks.push({ value: e, integer: 1, exponent: e });
  return ticks;
}

// A linear axis over zero and the ranged values: its ticks, their labels,
// and `place`, a value's position from 0 (bottom) to 1 (top), unbounded.
function linearAxis(ranged, tickCount) {
  let low = Math.min(0, ...ranged);
  let high = Math.max(0, ...ranged);
  const largest = Math.max(Math.abs(low), Math.abs(high));
  // value / 2^unitExponent is exact and below 2 in magnitude.
  const unitExponent = largest > 0 ? Math.max(-1074, Math.min(1023, Math.floor(Math.log2(largest)))) : 0;
  const unit = Math.pow(2, unitExponent);
  low /= unit;
  high /= unit;
  if (high === low) high = low + 1;
  const ticks = linearTicks(low, high, unitExponent, tickCount);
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
    label: (t) => decimalText(t.integer, t.exponent, scientific),
  };
}

// A logarithmic axis by decades over the ranged values, above the band of
// zero or less (`band`, as a share of the plot's height).
function logAxis(ranged, tickCount, band) {
  const lowExponent = ranged.length ? Math.floor(Math.log10(Math.min(...ranged))) : 0;
  let highExponent = ranged.length ? Math.ceil(Math.log10(Math.max(...ranged))) : 1;
  if (highExponent <= lowExponent) highExponent = lowExponent + 1;
  const ticks = logTicks(lowExponent, highExponent, tickCount - 1);
  const first = ticks[0].value;
  const span = ticks[ticks.length - 1].value - first;
  const scientific = ticks.some((t) => t.exponent > 6 || t.exponent < -2);
  return {
    ticks,
    band,
    place: (value) => (value > 0 ? band + ((1 - band) * (finiteOr(Math.log10(value), 1e9) - first)) / span : 0),
    label: (t) => (scientific ? `10${superscript(t.exponent)}` : decimalText(1, t.exponent, false)),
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

// Whole years, at least 36 px apart; the last year drawn too where it has
// room.
function yearTicks(left, right, lastYear) {
  const yearStep = [1, 2, 5, 10, 20, 25, 50].find((s) => ((right - left) * s) / lastYear >= 36) ?? 100;
  const years = [];
  for (let year = 0; year <= lastYear; year += yearStep) years.push(year);
  if (
    years[years.length - 1] !== lastYear &&
    ((right - left) * (lastYear - years[years.length - 1])) / lastYear >= 30
  ) {
    years.push(lastYear);
  }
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
function drawnLine(traced, index, scales) {
  const { toX, toY, place } = scales;
  let d = "";
  let at = null;
  for (const [start, end] of traced.pieces) {
    const from = [pixel(toX(start[0])), pixel(toY(start[1]))];
    const to = [pixel(toX(end[0])), pixel(toY(end[1]))];
    if (!at || at[0] !== from[0] || at[1] !== from[1]) d += `M${from[0]} ${from[1]}`;
    d += `L${to[0]} ${to[1]}`;
    at = to;
  }
  const points = Array.from(traced.row.balances, (value, year) => {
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
function endMark(traced, place) {
  const { row, exit } = traced;
  const last = row.balances.length - 1;
  if (row.outcome === outcomes.infinite) {
    const infinite = row.balances.findIndex((v) => !Number.isFinite(v));
    const up = row.balances[infinite] > 0;
    return { year: infinite + 1, at: up ? 1 : 0, shape: up ? "up" : "down", text: infinityText(up) };
  }
  if (exit) return { year: exit.year, at: exit.at, shape: exit.up ? "up" : "down", text: "" };
  const shape = row.outcome === outcomes.repaid || row.outcome === outcomes.nothingOwed ? "circle" : "square";
  return { year: last + 1, at: place(row.balances[last]), shape, text: "" };
}

// Every row's end mark in pixels; rows whose marks fall on one spot share
// one, which lists their indices in `rows`.
function endMarks(traced, scales) {
  const marks = [];
  traced.forEach((t, index) => {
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

// The spots tried for a mark's label, nearest first: right and left of it,
// then ever further above and below, and above it.
function labelSpots(mark) {
  const spots = [];
  for (let step = 0; step < 12; ++step) {
    for (const dy of step === 0 ? [0] : [-step * 14, step * 14]) {
      spots.push({ x: mark.x + 8, y: mark.y + 4 + dy, anchor: "start" });
      spots.push({ x: mark.x - 8, y: mark.y + 4 + dy, anchor: "end" });
    }
    spots.push({ x: mark.x, y: mark.y - 10 - step * 14, anchor: "middle" });
  }
  return spots;
}

// The axes' labels and titles where they belong, then each mark's label,
// its study years, at the first spot around it that overlaps nothing placed
// yet and stays inside the chart; a mark with no such spot goes unlabelled.
function placeLabels(rows, marks, axes) {
  const { yLabels, xTicks, left, right, bottom, width, height, toX, toY } = axes;
  const labels = [];
  const placed = [];
  const add = (label) => {
    labels.push(label);
    placed.push(labelBox(label));
  };
  yLabels.forEach((l) => add({ x: left - 6, y: toY(l.at) + 4, text: l.text, anchor: "end", kind: "tick" }));
  xTicks.forEach((year) => add({ x: toX(year), y: bottom + 17, text: String(year), anchor: "middle", kind: "tick" }));
  add({ x: 4, y: 14, text: chartWords.balance, anchor: "start", kind: "title" });
  add({ x: (left + right) / 2, y: height - 6, text: chartWords.year, anchor: "middle", kind: "title" });

  const inside = (box) => box.left >= 0 && box.right <= width && box.top >= 0 && box.bottom <= height;
  for (const mark of marks) {
    const years = yearsText(
      mark.rows.map((i) => rows[i].studyYears),
      compact,
    );
    const text = years + (mark.text ? `: ${mark.text}` : "");
    const spot = labelSpots(mark)
      .map((c) => ({ ...c, text, kind: "mark", rows: mark.rows }))
      .find((c) => inside(labelBox(c)) && !placed.some((box) => boxesOverlap(box, labelBox(c))));
    if (spot) add({ ...spot, x: pixel(spot.x), y: pixel(spot.y) });
  }
  return labels.map((l) => ({ ...l, x: pixel(l.x), y: pixel(l.y) }));
}

// The plan of the chart for rows [{studyYears, outcome, balances}] at the
// given size and scale ("linear" or "log"): ticks, lines, end marks, labels
// and every year's point, in pixels of a viewBox of width × height.
export function chartPlan(rows, width, height, scale) {
  const log = scale === "log";
  const top = topRoom;
  const bottom = height - bottomRoom;
  const plotHeight = bottom - top;

  const ranged = rangedValues(rows, log);

  const tickCount = Math.max(2, Math.floor(plotHeight / 46));
  const axis = log ? logAxis(ranged, tickCount, zeroBand / plotHeight) : linearAxis(ranged, tickCount);
  const yLabels = tickLabels(axis);
  const left = Math.ceil(Math.max(...yLabels.map((l) => textWidth(l.text)))) + 12;
  const right = width - rightRoom;
  const toY = (at) => bottom - Math.max(0, Math.min(1, at)) * plotHeight;

  const traced = rows.map((row) => clipRow(row, axis.place));
  const lastYear = Math.max(1, Math.ceil(Math.max(...traced.map((t) => t.lastYear)) - 1e-9));
  const toX = (year) => left + ((right - left) * year) / lastYear;
  const xTicks = yearTicks(left, right, lastYear);
  const scales = { toX, toY, place: axis.place };

  const marks = endMarks(traced, scales);

  const labels = placeLabels(rows, marks, { yLabels, xTicks, left, right, bottom, width, height, toX, toY });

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
    lines: traced.map((t, index) => drawnLine(t, index, scales)),
    marks,
    labels,
  };
}
