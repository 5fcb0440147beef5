// @ts-check
// The chart's plan (chart_plan.js) as SVG markup, and the legend beside it:
// each line drawn in its row's colour and dash pattern, so that rows stay
// apart without colour too. Markup only; the page puts it in place.
import { markShapes } from "./chart_plan.js";
import { escapeXml } from "./dom.js";

// Each line's dash pattern, beside its colour.
const dashes = ["", "8 4", "2 3", "10 3 2 3", "4 4", "12 4", "1 2", "6 2 1 2", "14 3 3 3", "3 6"];
const dashed = (index) => (dashes[index] ? ` stroke-dasharray="${dashes[index]}"` : "");

function gridMarkup(plan) {
  let svg = "";
  plan.yTicks.forEach((y, i) => {
    const zero = plan.labels[i]?.text === "0";
    svg += `<line class="${zero ? "zero" : "grid"}" x1="${plan.left}" x2="${plan.right}" y1="${y}" y2="${y}"/>`;
  });
  for (const x of plan.xTicks) {
    svg += `<line class="axis" x1="${x}" x2="${x}" y1="${plan.bottom}" y2="${plan.bottom + 5}"/>`;
  }
  svg += `<line class="axis" x1="${plan.left}" x2="${plan.right}" y1="${plan.bottom}" y2="${plan.bottom}"/>`;
  svg += `<line class="axis" x1="${plan.left}" x2="${plan.left}" y1="${plan.top}" y2="${plan.bottom}"/>`;
  return svg;
}

// A mark's shape, by the extents chart_plan.js places labels clear of.
function markMarkup(mark) {
  const colour = mark.rows.length > 1 ? "shared" : `series-${mark.rows[0]}`;
  const { x, y } = mark;
  const { left, right, up, down } = markShapes[mark.shape];
  if (mark.shape === "circle") return `<circle class="mark ${colour}" cx="${x}" cy="${y}" r="${right}"/>`;
  if (mark.shape === "square") {
    return `<rect class="mark ${colour}" x="${x - left}" y="${y - up}" width="${left + right}" height="${up + down}"/>`;
  }
  // A triangle: its tip at the far end, its base at the other.
  const [tip, base] = mark.shape === "up" ? [y - up, y + down] : [y + down, y - up];
  return `<path class="mark ${colour}" d="M${x} ${tip}L${x + right} ${base}L${x - left} ${base}Z"/>`;
}

// The grid and axes, the lines, the end marks, the labels, and the ring
// that shows the point under the pointer or the keys, hidden at first.
export function chartMarkup(plan) {
  let svg = gridMarkup(plan);
  for (const line of plan.lines) {
    if (line.d) svg += `<path class="series series-${line.index}" d="${line.d}"${dashed(line.index)}/>`;
  }
  for (const mark of plan.marks) svg += markMarkup(mark);
  for (const label of plan.labels) {
    svg +=
      `<text class="label-${label.kind}" x="${label.x}" y="${label.y}" text-anchor="${label.anchor}">` +
      `${escapeXml(label.text)}</text>`;
  }
  svg += `<circle class="focus" id="chart-focus" r="6" cx="0" cy="0" visibility="hidden"/>`;
  return svg;
}

// One item a row: a stretch of its line ending in its mark (none where
// `shape` is null), and its words (rows [{text, shape}]).
export function legendMarkup(rows) {
  return rows
    .map(
      ({ text, shape }, index) =>
        `<li><svg width="40" height="14" aria-hidden="true"><line class="series-${index}" x1="0" x2="28" y1="7" ` +
        `y2="7" stroke-width="2"${dashed(index)}/>${shape ? markMarkup({ x: 33, y: 7, shape, rows: [index] }) : ""}</svg>` +
        `${escapeXml(text)}</li>`,
    )
    .join("");
}
