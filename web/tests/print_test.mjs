// The page printed, on A4 and on US Letter, for a typical result and for the
// longest amounts (1e304's and 1e25's, 1e308's +INF): everything but the
// controls is printed (the header with the inputs, the plan and the date in
// place of the fields, the answer, the summary, the results table and its notes, the chart
// and its legend, the schedule and its totals, the introduction), nothing is
// wider than the paper nor clipped, and nothing but the page's content is
// painted (no scroll shadow, no gradient). Measured in print media at the
// width of each paper less its margins, then printed to PDF for real (the
// PDFs are left in the work folder, to be looked at). And the comparison a
// student prints to take away, 5 %, 1000 and 600 against a pinned 500: its
// results table on the first page, every amount of it whole in the PDF's
// text (poppler's pdftotext), the header with the inputs, the plan and the
// date, the whole page on at most three pages.
// Usage: node print_test.mjs --chromium=... --page=... --work=...
import { writeFileSync } from "node:fs";
import { test } from "node:test";
import {
  browserTestOptions,
  check,
  checkPrintout,
  pdfPages,
  startBrowser,
  tableAmounts,
  testNoConsoleMessage,
} from "./helpers.mjs";

const options = browserTestOptions(["chromium", "page", "work"]);
const part = { timeout: 240000 };

const page = await startBrowser(options);
const { json } = page;

// Each paper in inches, and the width it leaves inside the page's 12 mm
// margins, in CSS pixels (96 to the inch).
const papers = [
  ["A4", 8.27, 11.69],
  ["US Letter", 8.5, 11],
].map(([name, width, height]) => ({ name, width, height, inside: Math.floor(((width * 25.4 - 24) / 25.4) * 96) }));

const scenarios = [
  ["typical", "?rate=5&loan=1000&payment=500&years=6"],
  ["amounts of 1e304", "?rate=5&loan=1e304&payment=500&years=10"],
  ["amounts past 10^19", "?rate=5&loan=1e25&payment=1e24&years=10"],
  ["+INF", "?rate=5&loan=1e308&payment=100&years=4"],
];

// What print shows, and what sticks out: elements and lines of text past
// the paper's width, elements whose content is cut off, elements painted
// with an image or a gradient.
const printed = (width) => `(() => {
  const shown = (s) => [...document.querySelectorAll(s)].some((e) => e.getClientRects().length > 0 &&
    getComputedStyle(e).visibility !== "hidden");
  const filled = (s) => shown(s) && document.querySelector(s).textContent.trim() !== "";
  const name = (e) => e.tagName.toLowerCase() + (e.id ? "#" + e.id : "") + (e.className && typeof e.className === "string" ? "." + e.className.split(" ")[0] : "");
  const wide = [], clipped = [], painted = [];
  for (const e of document.body.querySelectorAll("*")) {
    if (e.getClientRects().length === 0) continue;
    const style = getComputedStyle(e);
    if (e.getBoundingClientRect().right > ${width} + 0.5) wide.push(name(e));
    if (style.overflowX !== "visible" && e.scrollWidth > e.clientWidth + 1 && !e.classList.contains("visually-hidden") &&
      e.getBoundingClientRect().width > 1) clipped.push(name(e));
    if (style.backgroundImage !== "none") painted.push(name(e));
  }
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    range.selectNodeContents(node);
    if ([...range.getClientRects()].some((r) => r.right > ${width} + 0.5)) wide.push("text " + node.textContent.trim().slice(0, 30));
  }
  return {
    content: {header: filled("#print-header"),
      answer: filled("#answer-figures"), summary: filled("#summary"), results: shown("#projection td[data-value]"),
      chart: shown("#chart .series"), legend: shown("#legend li"), schedule: shown("#schedule tbody tr"),
      totals: filled("#totals"), notes: shown("#notes"), intro: filled("#intro")},
    header: shown("#print-header") ? document.getElementById("print-header").textContent : "",
    controls: ["button", "select", "input[type=radio]", "summary", ".scroll-cue"].filter(shown),
    wide, clipped, painted,
  };
})()`;

test("printed on A4 and US Letter: everything but the controls, within the paper", part, async (t) => {
  for (const paper of papers) {
    for (const [name, search] of scenarios) {
      await t.test(`${paper.name}, ${name}`, async () => {
        await page.setUp({ width: paper.inside, height: 900, scheme: "dark" });
        await page.open(search);
        await page.print();
        try {
          const seen = await json(printed(paper.inside));
          const missing = Object.entries(seen.content)
            .filter(([, there]) => !there)
            .map(([what]) => what);
          check(
            missing.length === 0,
            "the header with the inputs, answer, summary, results, notes, chart, legend, schedule, totals and introduction are printed",
            missing.join(", "),
          );
          check(seen.controls.length === 0, "no control is printed", seen.controls.join(", "));
          check(seen.wide.length === 0, `nothing is wider than ${paper.inside} px`, seen.wide.slice(0, 8).join("; "));
          check(seen.clipped.length === 0, "nothing is cut off", seen.clipped.join(", "));
          check(seen.painted.length === 0, "nothing is painted but the content", seen.painted.join(", "));
          const pdf = await page.pdf(paper);
          const file = `${options.work}/${paper.name.replace(" ", "-")}-${name.replace(/\W+/g, "-")}.pdf`;
          writeFileSync(file, pdf);
          const pages = pdfPages(pdf);
          check(pdf.toString("latin1").startsWith("%PDF") && pages >= 2, "it prints, to two pages or more", file);
          t.diagnostic(`${paper.name}, ${name}: ${pages} pages, ${file}`);
          check(seen.header !== "", "the header with the inputs, the plan and the date is printed");
        } finally {
          await page.screen();
        }
      });
    }
  }
});

// The comparison a student prints, as firefox_test.mjs prints it too.
const comparison = "?rate=5&loan=1000&payment=600&pin_rate=5&pin_loan=1000&pin_payment=500&pin_within=10";

test(
  "the comparison printed on A4 and US Letter: its table whole on page 1, the header, three pages at most",
  part,
  async (t) => {
    const date = new Date().toLocaleDateString("en-US", { dateStyle: "long" });
    const header =
      "5 % a year, a loan of 1,000.00 and a payment of 600.00, yearly, interest from the first loan, no grace; " +
      `repaid within 10 years. Printed ${date}.`;
    for (const paper of papers) {
      // Printed once for each paper; each requirement judged on its own.
      await page.setUp({ width: 1280, height: 900, scheme: "light" });
      await page.open(comparison);
      await page.print();
      let amounts;
      let pdf;
      try {
        amounts = await json(tableAmounts);
        pdf = await page.pdf(paper);
      } finally {
        await page.screen();
      }
      const file = `${options.work}/${paper.name.replace(" ", "-")}-comparison.pdf`;
      writeFileSync(file, pdf);
      t.diagnostic(file);
      await t.test(`${paper.name}: the comparison's amounts and changes`, () => {
        check(
          amounts.figures.length >= 40,
          "the comparison's table shows its amounts and their changes",
          JSON.stringify(amounts),
        );
      });
      await checkPrintout(t, paper.name, pdf, amounts, header);
    }
  },
);

testNoConsoleMessage();
