// How soon the page gives its answer, against another build of it, in one
// run so that the machine's speed cancels out: each page opened afresh in
// turn (BEFORE, AFTER, AFTER, BEFORE, ... so that a drift over the run
// falls on both alike), 15 times each by default, at a phone's 360 by 740 px
// (twice the pixel density, touch, a phone's viewport), in Debian's Chromium
// pinned to two cores. For each load: when the answer's first figure is in
// the document (the first #answer-figures dd with its data-value, seen by an
// observer of the document set up before the page's own script runs), and
// the first contentful paint, each from the start of loading. Prints every
// load's times, each page's medians, and AFTER's median over BEFORE's.
//   node bench/page_start.mjs BEFORE.html AFTER.html [--loads=15] [--cores=12,13]
//        [--chromium=/usr/bin/chromium]
// puppeteer-core comes from web/test-dependencies (tools/install-dependencies
// web). The page before a change can be built from any revision with
// `git worktree add` and `cmake --workflow --preset web`; CI does not run
// this.
import { createRequire } from "node:module";
import { mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const require = createRequire(new URL("../web/test-dependencies/", import.meta.url));
const puppeteer = require("puppeteer-core");

const named = Object.fromEntries(
  process.argv
    .slice(2)
    .filter((a) => a.startsWith("--"))
    .map((a) => a.slice(2).split("=")),
);
const pages = process.argv.slice(2).filter((a) => !a.startsWith("--"));
if (pages.length !== 2) {
  console.error("usage: node bench/page_start.mjs BEFORE.html AFTER.html [--loads=15] [--cores=12,13]");
  process.exit(2);
}
const [before, after] = pages.map((page) => resolve(page));
const loads = Number(named.loads ?? 15);
const cores = named.cores ?? "12,13";
const chromium = named.chromium ?? "/usr/bin/chromium";

// Set up in each new document before its own scripts: the time the answer's
// first figure is in the document, and the first contentful paint.
const watch = `window.answerTimes = new Promise((resolve) => {
  let answer = 0;
  const done = (paint) => { if (answer && paint) resolve({answer, paint}); };
  let paint = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (entry.name === "first-contentful-paint") paint = entry.startTime;
    done(paint);
  }).observe({type: "paint", buffered: true});
  const observer = new MutationObserver(() => {
    if (document.querySelector("#answer-figures dd[data-value]")) {
      answer = performance.now();
      observer.disconnect();
      done(paint);
    }
  });
  observer.observe(document, {childList: true, subtree: true, attributes: true});
});`;

const profile = mkdtempSync(join(tmpdir(), "page-start-"));
// The browser started through taskset, so that it and every process it
// starts run on `cores` alone.
const browser = await puppeteer.launch({
  executablePath: "/usr/bin/taskset",
  pipe: true,
  ignoreDefaultArgs: true,
  defaultViewport: null,
  args: [
    "-c",
    cores,
    chromium,
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--hide-scrollbars",
    `--user-data-dir=${profile}`,
    "about:blank",
  ],
});

async function load(file) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument(watch);
  await page.goto(`file://${file}`, { waitUntil: "load" });
  const times = await page.evaluate("window.answerTimes");
  await page.close();
  return times;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

try {
  // One load of each first, not counted: the browser's own start-up.
  await load(before);
  await load(after);
  const times = { before: [], after: [] };
  for (let i = 0; i < loads; ++i) {
    const order = i % 2 ? ["after", "before"] : ["before", "after"];
    for (const which of order) times[which].push(await load(which === "before" ? before : after));
  }
  const show = (values) => values.map((v) => v.toFixed(1)).join(" ");
  const medians = {};
  for (const [which, file] of [
    ["before", before],
    ["after", after],
  ]) {
    const answers = times[which].map((t) => t.answer);
    const paints = times[which].map((t) => t.paint);
    medians[which] = { answer: median(answers), paint: median(paints) };
    console.log(`${which}: ${file} (${statSync(file).size} bytes)`);
    console.log(`  answer in the document, ms: ${show(answers)}; median ${medians[which].answer.toFixed(1)}`);
    console.log(`  first contentful paint, ms: ${show(paints)}; median ${medians[which].paint.toFixed(1)}`);
  }
  console.log(
    `after / before, medians of ${loads} loads each on cores ${cores}: answer in the document ` +
      `${(medians.after.answer / medians.before.answer).toFixed(3)}, first contentful paint ` +
      `${(medians.after.paint / medians.before.paint).toFixed(3)}`,
  );
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
