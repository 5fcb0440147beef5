// Nothing leaves the machine: the page in Chromium, loaded and used as a
// student would (fields typed, the scale and the length of study changed, the
// chart pointed at, the plan's options chosen, a payment used, a comparison
// pinned and ended, the schedule month by month opened, the table and link
// copied, every CSV downloaded), asks for nothing but its own file and the
// downloads it makes, and breaks none of its own Content-Security-Policy. The
// module and the style sheet come from the page itself, unpacked by the
// browser's DecompressionStream from the data blocks beside the script: no
// request, no script but the page's one. The policy is the page's own: its
// hashes are those of the page's one script and its style sheets, the one
// that hides the page until it is made and the one its script puts in (and
// no eval), and it really refuses an injected script, an injected style
// sheet, a style attribute, a request to a server and an image from one,
// each reported as a violation.
// Usage: node policy_test.mjs --chromium=... --page=... --work=...
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { browserTestOptions, check, downloaded, startBrowser } from "./helpers.mjs";
import { gunzipSync } from "node:zlib";

const options = browserTestOptions(["chromium", "page", "work"]);
const part = { timeout: 240000 };

const page = await startBrowser(options, { downloads: true });
const { evaluate, json, text, typeKeys, clearField, sleep } = page;

// Every request the page makes, as the browser's network layer sees it,
// with the reason it was blocked, if it was (Chromium's own session: the
// reason is not in puppeteer's requests).
const requests = [];
const { session } = page;
await session.send("Network.enable");
const seen = new Map();
session.on("Network.requestWillBeSent", ({ requestId, request }) => {
  const entry = { url: request.url, blocked: "" };
  seen.set(requestId, entry);
  requests.push(entry);
});
session.on("Network.loadingFailed", ({ requestId, blockedReason, errorText }) => {
  if (seen.has(requestId)) seen.get(requestId).blocked = blockedReason ?? errorText;
});

// The policy's violations, as the page's own event reports them, kept from
// the first moment of every document.
await page.onNewDocument(`window.violations = [];
  document.addEventListener("securitypolicyviolation", (e) =>
    window.violations.push(e.effectiveDirective + " " + (e.blockedURI || e.sample)));`);

const html = readFileSync(options.page, "utf8");
const policy = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)"/)?.[1] ?? "";
const hash = (source) => `'sha256-${createHash("sha256").update(source).digest("base64")}'`;

test("the policy names the page's own script and style, and nothing else may load", (t) => {
  t.diagnostic(`the browser started in ${page.startTime.toFixed(0)} ms`);
  const scripts = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
  const styles = [...html.matchAll(/<style>([\s\S]*?)<\/style>/g)].map((m) => m[1]);
  check(scripts.length === 1 && styles.length === 1, "one script and one style sheet in the page's markup");
  // The style sheet's and the module's bytes are data, which no browser
  // runs as a script.
  const blocks = [...html.matchAll(/<script([^>]*)>/g)].map((m) => m[1].trim());
  check(
    JSON.stringify(blocks) ===
      JSON.stringify([
        'id="page-style" type="application/octet-stream"',
        'id="core-module" type="application/octet-stream"',
        "",
      ]),
    "beside the script, only the style sheet's and the module's data blocks, of a type no browser runs",
    JSON.stringify(blocks),
  );
  const [, packed] = html.match(/<script id="page-style" type="application\/octet-stream">([^<]*)</) ?? [];
  const sheet = gunzipSync(Buffer.from(packed ?? "", "base64")).toString("utf8");
  const directives = Object.fromEntries(policy.split(/;\s*/).map((d) => [d.split(" ")[0], d.split(" ").slice(1)]));
  check(
    JSON.stringify(directives["default-src"]) === `["'none'"]` &&
      JSON.stringify(directives["script-src"]) === JSON.stringify([hash(scripts[0]), "'wasm-unsafe-eval'"]) &&
      JSON.stringify(directives["style-src"]) === JSON.stringify([hash(styles[0]), hash(sheet)]) &&
      !policy.includes("unsafe-inline") &&
      html.indexOf("Content-Security-Policy") < html.indexOf("<style>"),
    "default-src 'none', the script's and the style sheets' SHA-256, the module compiled, before anything it governs",
    policy,
  );
});

const pageRequests = () => requests.filter((r) => !r.url.startsWith("devtools:"));
const foreign = (url) => !url.startsWith(page.pageUrl) && !url.startsWith("blob:");

test("used from loading to download: no request but the page itself, no violation", part, async (t) => {
  await page.setUp({ width: 1000, height: 900, scheme: "light" });
  await page.allowClipboard();
  requests.length = 0;
  await page.open("?rate=5&loan=1000&payment=500");
  check(
    await evaluate(`[...document.styleSheets].length === 2 &&
      getComputedStyle(document.querySelector("main")).maxWidth === "1024px"`),
    "the page's style sheet, put in by its script, is in use beside the one in its markup",
  );
  await evaluate("document.getElementById('payment').focus()");
  await clearField();
  await typeKeys("450");
  await page.tap("input[name=scale][value=log]");
  await evaluate(`(() => { const s = document.getElementById("years"); s.value = "7";
    s.dispatchEvent(new Event("change")); })()`);
  await evaluate("document.getElementById('schedule').scrollIntoView()");
  await sleep(200);
  const widths = await json(`[...document.querySelectorAll("#schedule col")].map((c) => c.style.width)`);
  check(
    widths.length === 5 && widths.every((w) => /^calc\(\d+(\.\d+)?ch \+ 1 \* var\(--cell-padding\)\)$/.test(w)),
    "the schedule's columns are sized through the style's object model",
    JSON.stringify(widths),
  );
  await evaluate("document.getElementById('chart').scrollIntoView()");
  const point = await json(`(() => {
    const path = document.querySelector("#chart path.series.series-3");
    const [x, y] = [...path.getAttribute("d").matchAll(/(-?[\\d.]+) (-?[\\d.]+)/g)][20].slice(1).map(Number);
    const m = path.getScreenCTM();
    return {x: m.a * x + m.e, y: m.d * y + m.f};
  })()`);
  await page.movePointer(point.x, point.y);
  check(
    (await text("#chart-tip")).startsWith("7 years of study, year 20\n") &&
      (await evaluate("document.getElementById('chart-tip').style.left")) !== "",
    "the tip shows, placed through its style",
  );
  await page.tap("#copy-results");
  await sleep(200);
  check((await evaluate("navigator.clipboard.readText()")).includes("\tDebt at graduation\t"), "Copy results copies");
  await evaluate("document.getElementById('console-table').open = true");
  await page.tap("#copy-console-table");
  await sleep(200);
  check((await evaluate("navigator.clipboard.readText()")).includes("Study Years"), "the console's table copies");
  await page.tap("#download");
  check(
    (await downloaded(page, "loan-projection-schedules-5-1000-450.csv")).startsWith("Interest rate (%),Loan amount,"),
    "Schedules CSV still downloads",
  );
  await page.tap("#download-results");
  check(
    (await downloaded(page, "loan-projection-results-5-1000-450.csv")).startsWith("Interest rate (%),Loan amount,"),
    "Results CSV downloads",
  );

  // The plan's options: monthly, interest from graduation, 6 months' grace.
  await page.tap("#plan > summary");
  await page.tap("input[name=per_year][value='12']");
  await page.tap("input[name=interest_from][value=graduation]");
  await evaluate("document.getElementById('grace').focus()");
  await clearField();
  await typeKeys("6");
  check(
    (await text("#plan-line")) === "monthly, interest from graduation, 6 months’ grace",
    "the plan's options are chosen",
    await text("#plan-line"),
  );
  // A payment used, a comparison pinned and ended.
  await page.tap("#answer button.use");
  await sleep(200);
  check(
    (await text("#use-status")).startsWith("The payment is now "),
    "Use puts the payment in",
    await text("#use-status"),
  );
  await page.tap("#compare");
  await evaluate("document.getElementById('payment').focus()");
  await clearField();
  await typeKeys("100");
  check(
    (await evaluate("document.querySelectorAll('#projection .change:not([hidden])').length")) > 0,
    "the comparison shows its changes",
  );
  await page.tap("#unpin");
  // The schedule month by month, and its CSV.
  await page.tap("#periods > summary");
  // The disclosure's toggle event, which fills the table, comes in a task of
  // its own after the press.
  for (let i = 0; i < 40 && !(await evaluate("document.querySelector('#periods-table tbody tr') !== null")); ++i) {
    await sleep(50);
  }
  check(
    (await evaluate("document.querySelectorAll('#periods-table tbody tr').length")) > 12,
    "the schedule month by month shows once opened",
  );
  await page.tap("#download-periods");
  const years = await evaluate("document.getElementById('years').value");
  check(
    (await downloaded(page, `loan-projection-months-5-1000-100-monthly-${years}-years.csv`)).startsWith(
      "Interest rate (%),Loan amount,",
    ),
    "Months CSV downloads",
  );
  await sleep(200);
  const made = pageRequests();
  t.diagnostic(`requests: ${made.map((r) => r.url.split("?")[0]).join(", ")}`);
  check(
    made.length >= 1 && made.every((r) => !foreign(r.url)),
    "every request is for the page's own file or the downloads it made",
    JSON.stringify(made),
  );
  const violations = await json("window.violations");
  check(violations.length === 0, "no violation of the policy", JSON.stringify(violations));
  check(page.consoleMessages.length === 0, "no console message", page.consoleMessages.join("\n    "));
});

test("the policy refuses what the page does not do itself", part, async (t) => {
  await page.setUp({ width: 1000, height: 900, scheme: "light" });
  await page.open("?rate=5&loan=1000&payment=500");
  requests.length = 0;
  for (const [name, attempt, directive, done] of [
    [
      "an injected script",
      `(() => { const s = document.createElement("script"); s.textContent = "window.ran = true";
        document.body.append(s); })()`,
      "script-src-elem",
      "window.ran === true",
    ],
    [
      "an injected style sheet",
      `(() => { const s = document.createElement("style"); s.textContent = "body { color: rgb(1, 2, 3) }";
        document.head.append(s); })()`,
      "style-src-elem",
      `getComputedStyle(document.body).color === "rgb(1, 2, 3)"`,
    ],
    [
      "a style attribute in markup",
      `document.body.insertAdjacentHTML("beforeend", '<p id="styled" style="color: rgb(1, 2, 3)">x</p>')`,
      "style-src-attr",
      `getComputedStyle(document.getElementById("styled")).color === "rgb(1, 2, 3)"`,
    ],
    [
      "a request to a server",
      `fetch("https://example.com/").then(() => { window.fetched = true; }, () => {})`,
      "connect-src",
      "window.fetched === true",
    ],
    [
      "an image from a server",
      `(() => { const i = new Image(); i.onload = () => { window.loaded = true; }; i.src = "https://example.com/x.png";
        document.body.append(i); })()`,
      "img-src",
      "window.loaded === true",
    ],
  ]) {
    await t.test(name, async () => {
      await evaluate("window.violations.length = 0");
      await evaluate(attempt);
      await sleep(200);
      check((await evaluate(`Boolean(${done})`)) === false, `${name} has no effect`);
      const violations = await json("window.violations");
      check(
        violations.some((v) => v.startsWith(`${directive} `)),
        `${name} is reported as a violation of ${directive}`,
        JSON.stringify(violations),
      );
    });
  }
  const sent = pageRequests().filter((r) => foreign(r.url));
  check(
    sent.every((r) => r.blocked === "csp"),
    "every request to a server was stopped by the policy before it left",
    JSON.stringify(sent),
  );
});
