// Every figure whole, at every width a student's screen may have, in
// Chromium and Firefox ESR: one test of the page's layout, run for plans
// that reach each kind of figure, each opened once per browser and laid out
// again at each width (the viewport resized, as a window or a turned phone
// resizes it). A figure is every data-field cell's value and change (the
// results table or its cards, and the answer), and every cell of the
// schedule year by year, of the months and of the totals. Its text is cut
// into the pieces that must each stand on one line: an amount below 10^19 or
// a count whole; a time's count with its unit ("10 months"); from 10^19 the
// groups of three digits, and in the exponent form the groups after the
// point; any other word whole. Each piece's line boxes (Range.getClientRects)
// must lie on one line, inside its cell and inside its clipping frame (the
// nearest ancestor that clips or scrolls, or the page's width), and clear of
// every other figure, Use button and answer's name. Every table fits its
// frame, or its frame scrolls with the line that says so; no cue is shown
// where there is nothing to scroll to; and no table shows a column that is
// empty in every row. Printed (Chromium's print media), a comparison's line
// of changes sits nearer its own figure than the next row's.
// Light colours only: a colour moves no box.
// Usage: node layout_test.mjs --chromium=... [--firefox=...] --page=... --work=...
import { writeFileSync } from "node:fs";
import { test } from "node:test";
import { browserTestOptions, check, startBrowser, testNoConsoleMessage } from "./helpers.mjs";

const options = browserTestOptions(["chromium", "page", "work"]);
const part = { timeout: 240000 };
const widths = [320, 360, 390, 414, 480, 600, 768, 1024, 1280];

// Each plan's address: the fields, the plan's options and a pinned plan, as
// the page's own links write them.
const scenarios = [
  ["the first visit's example", ""],
  ["every row at the cap", "?rate=10&loan=1000&payment=100"],
  ["a monthly plan with grace", "?rate=6.53&loan=7500&payment=500&per_year=12&grace=6"],
  ["amounts of 10^8 and more", "?rate=7.5&loan=123456789.01&payment=60000000"],
  ["amounts just below 10^19, the longest grouped", "?rate=1&loan=-2.4e18&payment=5e17"],
  ["amounts beyond 10^19, up to the exponent form", "?rate=9&loan=1e37&payment=2e36"],
  [
    "a monthly comparison with grace",
    "?rate=6.53&loan=7500&payment=650&per_year=12&grace=6" +
      "&pin_rate=6.53&pin_loan=7500&pin_payment=500&pin_per_year=12&pin_grace=6&pin_within=10",
  ],
  [
    "a comparison of amounts of 10^8",
    "?rate=7.5&loan=123456789.01&payment=90000000&pin_rate=7.5&pin_loan=123456789.01&pin_payment=60000000&pin_within=10",
  ],
];

const browsers = ["chromium", ...(options.firefox ? ["firefox"] : [])];
const drivers = await Promise.all(
  browsers.map((browser) => startBrowser(options, { browser, name: `profile-${browser}` })),
);

// The page laid out again and drawn: the schedule brought into view (it is
// laid out only on the screen), then three frames, in which the scroll cues
// are set again after a resize.
const settled = `new Promise((resolve) => {
  document.getElementById("schedule-section").scrollIntoView({block: "start", behavior: "instant"});
  requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(resolve)));
})`;

// What is wrong with the layout as it stands, an expression for the
// driver's evaluate giving JSON: each fault as a line naming its figure and
// width, and how many figures each part of the page showed (none would mean
// that the test looked in the wrong place).
const layoutFaults = `(async () => {
  await ${settled};
  const faults = [];
  const shown = (e) => e.getClientRects().length > 0 && e.checkVisibility({visibilityProperty: true});
  const page = document.documentElement;
  if (page.scrollWidth > page.clientWidth + 0.5) faults.push("the page scrolls sideways: " + page.scrollWidth + " px in " + page.clientWidth);

  // The pieces of a figure's text that must each stay on one line, as
  // [start, end) in its text: each word, a count with its unit, and each
  // group of three digits of a long amount (from its end, its fraction with
  // the last), or of the exponent form's (from the point, the exponent with
  // the last).
  const pieces = (text) => {
    const found = [];
    const groups = (start, end, cuts) => {
      for (const cut of cuts) {
        found.push([start, cut]);
        start = cut;
      }
      found.push([start, end]);
    };
    for (const { 0: token, index: at } of text.matchAll(/\\S+/g)) {
      const long = /^[-+]?(\\d{20,})/.exec(token);
      const exponent = /^[-+]?\\d\\.(\\d+)e[-+]\\d/.exec(token);
      const last = found.at(-1);
      if (long) {
        const digits = at + long[0].length - long[1].length;
        const cuts = [];
        for (let cut = digits + (long[1].length % 3 || 3); cut < digits + long[1].length; cut += 3) cuts.push(cut);
        groups(at, at + token.length, cuts);
      } else if (exponent) {
        const point = at + token.indexOf(".") + 1;
        const cuts = [];
        for (let cut = point + 3; cut < point + exponent[1].length; cut += 3) cuts.push(cut);
        groups(at, at + token.length, cuts);
      } else if (last && /^[-+]?\\d+$/.test(text.slice(...last)) && /^(?:years?|months?)\\b/.test(token)) {
        last[1] = at + token.length;
      } else found.push([at, at + token.length]);
    }
    return found;
  };
  // A position in an element's text as a text node and its offset.
  const position = (nodes, at) => {
    for (const node of nodes) {
      if (at <= node.length) return [node, at];
      at -= node.length;
    }
    return [nodes.at(-1), nodes.at(-1).length];
  };
  const boxesOf = (nodes, start, end) => {
    const range = document.createRange();
    range.setStart(...position(nodes, start));
    range.setEnd(...position(nodes, end));
    return [...range.getClientRects()].filter((r) => r.width > 0.01 && r.height > 0.01);
  };
  const frameOf = (e) => {
    for (let up = e.parentElement; up && up !== document.body; up = up.parentElement) {
      const style = getComputedStyle(up);
      if (style.overflowX !== "visible" || style.overflowY !== "visible") return up;
    }
    return null;
  };
  // Where a frame lets a figure be seen: its padding box, and what it
  // scrolls to beyond it.
  const roomOf = (frame) => {
    if (!frame) return {left: -scrollX, right: page.clientWidth - scrollX, top: -Infinity, bottom: Infinity, name: "the page's width"};
    const box = frame.getBoundingClientRect();
    const left = box.left + frame.clientLeft - frame.scrollLeft;
    const top = box.top + frame.clientTop - frame.scrollTop;
    return {left, right: left + frame.scrollWidth, top, bottom: top + frame.scrollHeight,
      name: "#" + (frame.id || frame.className)};
  };
  const figures = [];
  const add = (area, cell, e) => {
    if (!shown(e)) return;
    const nodes = [];
    const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
    const text = nodes.map((n) => n.data).join("");
    if (text.trim() === "") return;
    const name = area + " " + (cell.dataset.field ?? (cell.cellIndex >= 0 ? "column " + cell.cellIndex : "")) + " " + JSON.stringify(text);
    figures.push({name, cell, boxes: pieces(text).map(([start, end]) => ({piece: text.slice(start, end), boxes: boxesOf(nodes, start, end)}))});
  };
  const counts = {};
  const areas = {
    answer: "#answer dd[data-field]",
    results: "#projection tbody tr:not([hidden]) td[data-field]",
    schedule: "#schedule tbody tr > *",
    months: "#periods-table tbody tr > *",
    totals: "#totals dd",
  };
  for (const [area, selector] of Object.entries(areas)) {
    const before = figures.length;
    for (const cell of document.querySelectorAll(selector)) {
      const where = area === "results" ? area + " " + cell.parentElement.dataset.years + " years" :
        cell.parentElement.tagName === "TR" ? area + " row " + cell.parentElement.cells[0].textContent : area;
      const parts = cell.matches("[data-field]") ? cell.querySelectorAll(":scope > .value, :scope > .detail, :scope > .change") : [cell];
      for (const e of parts) add(where, cell, e);
    }
    counts[area] = figures.length - before;
  }
  const px = (r) => r.left.toFixed(1) + ".." + r.right.toFixed(1) + " × " + r.top.toFixed(1) + ".." + r.bottom.toFixed(1);
  for (const {name, cell, boxes} of figures) {
    const box = cell.getBoundingClientRect();
    const room = roomOf(frameOf(cell));
    for (const {piece, boxes: lines} of boxes) {
      if (lines.length === 0) { faults.push(name + ": " + JSON.stringify(piece) + " has no box"); continue; }
      const top = Math.max(...lines.map((r) => r.top));
      const bottom = Math.min(...lines.map((r) => r.bottom));
      if (top > bottom - 1) faults.push(name + ": " + JSON.stringify(piece) + " on " + lines.length + " lines: " + lines.map(px).join(", "));
      for (const r of lines) {
        if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5) {
          faults.push(name + ": " + JSON.stringify(piece) + " " + px(r) + " outside its cell " + px(box));
        } else if (r.left < room.left - 0.5 || r.right > room.right + 0.5 || r.top < room.top - 0.5 || r.bottom > room.bottom + 0.5) {
          faults.push(name + ": " + JSON.stringify(piece) + " " + px(r) + " outside " + room.name);
        }
      }
    }
  }
  // Clear of one another, of the Use buttons and of the answer's names:
  // every box against those that start above its bottom, in order of tops.
  const boxes = figures.flatMap(({name, boxes}) => boxes.flatMap(({boxes}) => boxes.map((r) => ({name, r}))));
  for (const e of document.querySelectorAll("button.use, #answer dt")) {
    if (shown(e)) boxes.push({name: e.matches("dt") ? "the name " + JSON.stringify(e.textContent) : "a Use button", r: e.getBoundingClientRect()});
  }
  boxes.sort((a, b) => a.r.top - b.r.top);
  boxes.forEach((a, i) => {
    for (let j = i + 1; j < boxes.length && boxes[j].r.top < a.r.bottom - 0.5; ++j) {
      const b = boxes[j];
      if (a.name !== b.name && a.r.left < b.r.right - 0.5 && b.r.left < a.r.right - 0.5) {
        faults.push(a.name + " " + px(a.r) + " over " + b.name + " " + px(b.r));
      }
    }
  });
  // Each table fits its frame, or the frame scrolls and its cue says so.
  const frames = [["results", "projection", "results-scroll-cue"], ["schedule-frame", "schedule", "schedule-scroll-cue"],
    ["periods-frame", "periods-table", "periods-scroll-cue"], ["table-frame", "table", "scroll-cue"]];
  for (const [frameId, tableId, cueId] of frames) {
    const frame = document.getElementById(frameId);
    const table = document.getElementById(tableId);
    if (!shown(frame) || !shown(table)) continue;
    const cue = document.getElementById(cueId);
    const cueShown = cue !== null && shown(cue) && cue.textContent.trim() !== "";
    const scrolls = frame.scrollWidth > frame.clientWidth + 1;
    if (scrolls && (!/auto|scroll/.test(getComputedStyle(frame).overflowX) || !cueShown)) {
      faults.push("#" + tableId + " is " + frame.scrollWidth + " px wide in its " + frame.clientWidth + " px frame, " +
        (cueShown ? "which does not scroll" : "with no line that says it scrolls"));
    }
    if (!scrolls && cueShown) faults.push("#" + cueId + " says to scroll a frame that fits: " + JSON.stringify(cue.textContent));
  }
  // No column empty in every row.
  const tables = {results: "#projection tbody tr:not([hidden])", schedule: "#schedule tbody tr", months: "#periods-table tbody tr"};
  for (const [area, selector] of Object.entries(tables)) {
    const rows = [...document.querySelectorAll(selector)].filter(shown);
    if (rows.length === 0) continue;
    const heads = [...rows[0].closest("table").tHead.rows[0].cells].map((th) => th.textContent.trim());
    heads.forEach((head, c) => {
      const filled = rows.some((tr) => {
        const cell = tr.cells[c];
        return cell && (cell.querySelector(".value") ?? cell).textContent.trim() !== "";
      });
      if (!filled) faults.push(area + ": the column " + JSON.stringify(head) + " is empty in every row");
    });
  }
  return JSON.stringify({faults, counts});
})()`;

// Printed, each comparison's change line against its own lines above it
// (the figure and the line below it) and the next row's figure below: the
// gaps in px, where the change is no nearer its own lines than the next
// row's.
const printedChanges = `(() => {
  const far = [];
  const rows = [...document.querySelectorAll("#projection tbody tr:not([hidden])")];
  rows.forEach((tr, i) => {
    const next = rows[i + 1];
    if (!next) return;
    for (const cell of tr.querySelectorAll("td[data-field]")) {
      const change = cell.querySelector(".change:not([hidden])");
      const below = next.querySelector('[data-field="' + cell.dataset.field + '"] > .value');
      if (!change || change.textContent === "" || !below) continue;
      // Its own lines above it: the figure, and the line below it if any.
      const own = [...cell.querySelectorAll(".value, .detail")].filter((e) => e.getClientRects().length > 0 && e.textContent !== "");
      const box = change.getBoundingClientRect();
      const above = box.top - own.at(-1).getBoundingClientRect().bottom;
      const after = below.getBoundingClientRect().top - box.bottom;
      if (after <= above) far.push(tr.dataset.years + " years " + cell.dataset.field + ": " + above.toFixed(1) + " px below its figure, " + after.toFixed(1) + " px above the next row's");
    }
  });
  return far;
})()`;

for (const driver of drivers) {
  test(`${driver.kind}: every figure whole, in its cell and clear of the others, at every width`, part, async (t) => {
    for (const [name, search] of scenarios) {
      await t.test(name, async () => {
        await driver.setUp({ width: widths.at(-1), height: 900 });
        await driver.open(search);
        // The months and the console's table opened, as a student opens them.
        await driver.evaluate(`(() => {
          document.getElementById("console-table").open = true;
          const periods = document.getElementById("periods");
          if (!periods.hidden) periods.open = true;
        })()`);
        const found = [];
        const monthly = search.includes("per_year=12");
        for (const width of widths) {
          await driver.setUp({ width, height: 740 });
          const { faults, counts } = JSON.parse(await driver.evaluate(layoutFaults));
          const missing = Object.entries(counts).filter(([area, n]) => n === 0 && (area !== "months" || monthly));
          for (const [area] of missing) faults.push(`no figure found in ${area}`);
          found.push(...faults.map((fault) => `${width} px: ${fault}`));
        }
        // The whole list kept beside the test's output, which shows its start.
        const kept = `${options.work}/${driver.kind}-${scenarios.findIndex(([n]) => n === name)}.txt`;
        writeFileSync(kept, found.join("\n") + "\n");
        check(
          found.length === 0,
          `every figure whole, at ${widths.join(", ")} px`,
          `${found.length} faults, all in ${kept}:\n    ${found.slice(0, 40).join("\n    ")}`,
        );
      });
    }
  });
}

test("chromium: printed, a comparison's changes sit by their own figures", part, async () => {
  const [driver] = drivers;
  await driver.setUp({ width: 1280, height: 900 });
  for (const [, search] of scenarios.filter(([, address]) => address.includes("pin_"))) {
    await driver.open(search);
    await driver.print();
    const far = await driver.json(printedChanges);
    await driver.screen();
    check(far.length === 0, `printed, each change nearer its figure than the next row (${search})`, far.join("\n    "));
  }
});

testNoConsoleMessage();
