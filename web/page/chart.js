// @ts-check
// The chart on the page: drawn from the current result at the frame's width
// and the chosen scale, redrawn when either changes; the point nearest the
// pointer (a mouse over it, a finger or pen that taps it or drags along it),
// or the one the arrow keys move to, shown in a tip with its year's figures
// from the row's schedule, and read out when the keys chose it. A finger
// dragged up or down scrolls the page (the style's touch-action), and a tap
// leaves the tip shown until the next. Its own state (the plan drawn, the
// point shown, the other row's schedule held for the tip) stays here.
import { compute } from "./core.js";
import { chartMarkup, legendMarkup } from "./chart_markup.js";
import { chartHeight, chartPlan } from "./chart_plan.js";
import { element, replaceIfChanged } from "./dom.js";
import { legendWords, planWords, pointWords, studyWords } from "./words.js";

/** @typedef {import("./contract").Result} Result */
/** @typedef {import("./contract").ScheduleRow} ScheduleRow */
/** @typedef {import("./state").PageState} PageState */
/** @typedef {import("./chart_plan").ChartPlan} ChartPlan */

/**
 * What the chart keeps between draws.
 * @typedef {object} ChartState
 * @property {ChartPlan | null} plan the plan drawn
 * @property {ChartPlan | null} tipPlan the plan the tip stands on
 * @property {"linear" | "log"} scale
 * @property {number} width the frame's width
 * @property {boolean} drawn whether the chart has been drawn yet
 * @property {{result: Result, width: number, scale: string, plan: ChartPlan} | null} planned the plan
 *   last worked out, for the result, width and scale it is for
 * @property {number} focusRow the point shown, by row and year index
 * @property {number} focusYear
 * @property {{result: Result, row: number, rows: ScheduleRow[]} | null} heldSchedule a row's schedule for the tip
 */

/**
 * The chart's size in pixels, so that its text is drawn at its own size on
 * every screen: the frame's width, kept by a ResizeObserver.
 * @param {number} frameWidth
 */
function chartSize(frameWidth) {
  const width = Math.max(280, Math.round(frameWidth || 640));
  return { width, height: chartHeight(width) };
}

/**
 * The plan of the result shown at the chart's width and scale: the one
 * worked out last where it is for them.
 * @param {PageState} state
 * @param {ChartState} chart
 * @param {Result & {ready: true}} result
 */
function planOf(state, chart, result) {
  const { width, height } = chartSize(chart.width);
  const { planned } = chart;
  if (planned?.result === result && planned.width === width && planned.scale === chart.scale) return planned.plan;
  const rows = result.rows.map((row) => ({
    studyYears: row.study_years,
    outcome: row.outcome,
    balances: row.balances,
  }));
  const plan = chartPlan(rows, width, height, chart.scale, state.style);
  chart.planned = { result, width, scale: chart.scale, plan };
  return plan;
}

/**
 * @param {PageState} state
 * @param {ChartState} chart
 */
function draw(state, chart) {
  const svg = element("chart");
  const legend = element("legend");
  const result = state.result;
  const { width, height } = chartSize(chart.width);
  chart.drawn = true;
  if (!result.ready) {
    svg.replaceChildren();
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    // The legend keeps its box: each row's line, waiting for its words.
    const last = state.layout.last_study_years;
    const first = Math.min(last, Math.max(1, Number(state.resultTexts.from) || 1));
    const rows = Array.from({ length: last - first + 1 }, (_, i) => ({ text: studyWords(first + i), shape: null }));
    replaceIfChanged(legend, legendMarkup(rows));
    chart.plan = null;
    return;
  }
  chart.plan = planOf(state, chart, result);
  svg.setAttribute("viewBox", `0 0 ${chart.plan.width} ${chart.plan.height}`);
  replaceIfChanged(svg, chartMarkup(chart.plan));
  const cap = state.layout.max_payment_years;
  /** @type {(string | null)[]} */
  const shapes = [];
  for (const mark of chart.plan.marks) for (const row of mark.rows) shapes[row] = mark.shape;
  replaceIfChanged(
    legend,
    legendMarkup(result.rows.map((row, i) => ({ text: legendWords(row, result.inputs, cap), shape: shapes[i] }))),
  );
}

/**
 * The schedule's year `year` (an index) of row `row`, as the core writes
 * it: the chosen schedule comes with the result, another row's is asked
 * for once and held while the pointer or the keys stay on its row.
 * @param {PageState} state
 * @param {ChartState} chart
 * @param {number} row
 * @param {number} year
 * @returns {ScheduleRow | undefined}
 */
function scheduleYear(state, chart, row, year) {
  const { result } = state;
  if (!result.ready) return undefined;
  if (chart.heldSchedule?.result !== result || chart.heldSchedule.row !== row) {
    const studyYears = result.rows[row].study_years;
    const other =
      result.schedule.study_years === studyYears
        ? result
        : compute(state.core, state.layout, result.texts, studyYears, null, state.style);
    if (!other.ready) return undefined;
    chart.heldSchedule = { result, row, rows: other.schedule.rows };
  }
  return chart.heldSchedule.rows[year];
}

/**
 * The point of row `row` in year index `year`, or none for a row out of
 * range: the tip beside it, the ring on it, and, when the keys chose it,
 * its words read out.
 * @param {PageState} state
 * @param {ChartState} chart
 * @param {number} row
 * @param {number} year
 * @param {boolean} fromKeys
 */
function showPoint(state, chart, row, year, fromKeys) {
  const { plan } = chart;
  const point = plan?.lines[row]?.points[year];
  const tip = element("chart-tip");
  // Drawn with the chart's markup: none before the first plan.
  const focus = document.getElementById("chart-focus");
  const hide = () => {
    tip.hidden = true;
    focus?.setAttribute("visibility", "hidden");
  };
  if (!plan || !point || !focus || !state.result.ready) {
    hide();
    return;
  }
  // The pointer moves over many pixels nearest the same point: the tip
  // stands already, and asking the core for its text and laying it out again
  // would only cost time.
  if (!fromKeys && !tip.hidden && plan === chart.tipPlan && row === chart.focusRow && year === chart.focusYear) return;
  const figures = scheduleYear(state, chart, row, year);
  if (!figures) {
    hide();
    return;
  }
  chart.tipPlan = plan;
  chart.focusRow = row;
  chart.focusYear = year;
  const { result } = state;
  const shortest = state.layout.fields.find((f) => f.key === "from")?.default ?? "";
  const words = pointWords(
    result.rows[row].study_years,
    figures,
    point.off,
    planWords(result.inputs, shortest),
    state.style,
  );
  tip.textContent = words.tip;
  tip.hidden = false;
  // Beside the point, above it where there is room and else below it.
  const svg = element("chart");
  const scale = svg.clientWidth / plan.width;
  const x = point.x * scale;
  const y = point.y * scale;
  tip.style.left = `${Math.max(0, Math.min(x + 10, svg.clientWidth - tip.offsetWidth))}px`;
  tip.style.top = `${y - tip.offsetHeight - 8 >= 0 ? y - tip.offsetHeight - 8 : y + 12}px`;
  focus.setAttribute("cx", String(point.x));
  focus.setAttribute("cy", String(point.y));
  focus.setAttribute("visibility", "visible");
  if (fromKeys) element("chart-point").textContent = words.spoken;
}

/**
 * The point nearest a spot of the chart, if one is near enough: within 40
 * px, the vertical distance counting half.
 * @param {ChartPlan} plan
 * @param {PointerEvent} event
 */
function nearestPoint(plan, event) {
  const box = element("chart").getBoundingClientRect();
  const x = ((event.clientX - box.left) * plan.width) / box.width;
  const y = ((event.clientY - box.top) * plan.width) / box.width;
  /** @type {{row: number, year: number, distance: number} | null} */
  let best = null;
  plan.lines.forEach((line, row) =>
    line.points.forEach((point, year) => {
      if (point.off) return;
      const distance = Math.hypot(point.x - x, (point.y - y) * 0.5);
      if (!best || distance < best.distance) best = { row, year, distance };
    }),
  );
  const nearest = /** @type {{row: number, year: number, distance: number} | null} */ (best);
  return nearest && nearest.distance < 40 ? nearest : null;
}

/**
 * Where a key moves the point: along the row, or to the row above or below
 * (round the ends); null for a key that does not move it.
 * @param {ChartPlan} plan
 * @param {number} row
 * @param {number} year
 * @param {string} key
 */
function keyedPoint(plan, row, year, key) {
  const years = (/** @type {number} */ r) => plan.lines[r].points.length;
  const rows = plan.lines.length;
  switch (key) {
    case "ArrowRight":
      year += 1;
      break;
    case "ArrowLeft":
      year -= 1;
      break;
    case "ArrowUp":
      row = (row + rows - 1) % rows;
      break;
    case "ArrowDown":
      row = (row + 1) % rows;
      break;
    case "Home":
      year = 0;
      break;
    case "End":
      year = years(row) - 1;
      break;
    default:
      return null;
  }
  return { row, year: Math.max(0, Math.min(year, years(row) - 1)) };
}

/**
 * Sets the chart up on the page; returns its drawing, for each new result,
 * and the working out of its plan alone (the longer part of a drawing,
 * the first above all), for a task of its own ahead of the drawing.
 * @param {PageState} state
 */
export function setUpChart(state) {
  /** @type {ChartState} */
  const chart = {
    plan: null,
    tipPlan: null,
    scale: "linear",
    width: 0,
    drawn: false,
    planned: null,
    focusRow: 0,
    focusYear: 0,
    heldSchedule: null,
  };
  const redraw = () => draw(state, chart);
  const hide = () => showPoint(state, chart, -1, 0, false);
  for (const radio of document.querySelectorAll("input[name=scale]")) {
    radio.addEventListener("change", () => {
      chart.scale = /** @type {HTMLInputElement} */ (radio).value === "log" ? "log" : "linear";
      redraw();
    });
  }
  const svg = element("chart");
  const showNearest = (/** @type {PointerEvent} */ event) => {
    if (!chart.plan) return;
    const near = nearestPoint(chart.plan, event);
    if (near) showPoint(state, chart, near.row, near.year, false);
    else hide();
  };
  // A tap has no movement before it: the point is the one pressed.
  svg.addEventListener("pointerdown", showNearest);
  svg.addEventListener("pointermove", showNearest);
  // A finger lifted leaves, but its point stays shown to be read.
  svg.addEventListener("pointerleave", (/** @type {PointerEvent} */ event) => {
    if (event.pointerType !== "touch") hide();
  });
  // The page scrolls under the finger instead.
  svg.addEventListener("pointercancel", hide);
  const frame = element("chart-frame");
  frame.addEventListener("keydown", (/** @type {KeyboardEvent} */ event) => {
    if (!chart.plan) return;
    if (event.key === "Escape") {
      hide();
      return;
    }
    const next = keyedPoint(chart.plan, chart.focusRow, chart.focusYear, event.key);
    if (!next) return;
    event.preventDefault();
    showPoint(state, chart, next.row, next.year, true);
  });
  // Reached by the keys, the frame shows their point; pressed with a finger
  // or the mouse (not :focus-visible), the point pressed stays.
  frame.addEventListener("focus", () => {
    if (chart.plan && frame.matches(":focus-visible")) showPoint(state, chart, chart.focusRow, chart.focusYear, true);
  });
  frame.addEventListener("blur", hide);
  // The frame's width arrives with the first layout, without a layout
  // forced here; the chart is redrawn for a new width once it is drawn.
  new ResizeObserver((entries) => {
    const now = entries[entries.length - 1].contentRect.width;
    if (now !== chart.width) {
      chart.width = now;
      if (chart.drawn) redraw();
    }
  }).observe(frame);
  return {
    draw: redraw,
    plan: () => {
      if (state.result.ready) planOf(state, chart, state.result);
    },
  };
}
