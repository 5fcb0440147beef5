// The page in headless Chromium, driven as a person would drive it: keys typed
// into the fields reached with Tab, the table and the address that follow, no
// layout jump when the table appears, and no sideways scrolling at a phone's
// width. Talks to Chromium over its DevTools pipe (file descriptors 3 and 4),
// so it needs nothing but Node.js and the browser.
// Usage: node interaction_test.mjs CHROMIUM PAGE PROFILE_DIR
import { spawn } from "node:child_process";

const [chromium, page, profile] = process.argv.slice(2);
const browser = spawn(chromium, [
  "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  `--user-data-dir=${profile}`, "--remote-debugging-pipe", "about:blank",
], { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });

let nextId = 1;
const waiting = new Map();
let received = "";
browser.stdio[4].on("data", (chunk) => {
  received += chunk.toString();
  for (let end = received.indexOf("\0"); end >= 0; end = received.indexOf("\0")) {
    const message = JSON.parse(received.slice(0, end));
    received = received.slice(end + 1);
    if (message.id !== undefined && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}
const failures = [];
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures.push(what);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const timeout = setTimeout(() => {
  console.error("timed out");
  browser.kill();
  process.exit(1);
}, 60000);

const { targetId } = await send("Target.createTarget", { url: "about:blank" });
const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
const call = (method, params) => send(method, params, sessionId);
const evaluate = async (expression) =>
  (await call("Runtime.evaluate", { expression, returnByValue: true })).result.value;
async function open(url) {
  await call("Page.navigate", { url });
  for (let i = 0; i < 200 && (await evaluate("document.body?.dataset.ready")) !== "true"; ++i) await sleep(50);
}
async function press(key, code, keyCode) {
  for (const type of ["keyDown", "keyUp"]) {
    await call("Input.dispatchKeyEvent", { type, key, code, windowsVirtualKeyCode: keyCode });
  }
}
const rectangles = () => evaluate(`JSON.stringify(["#message", ".table-frame", ".chart-frame"].map((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return [r.top, r.height];
}))`);

await call("Page.enable");
await call("Emulation.setDeviceMetricsOverride", { width: 800, height: 1000, deviceScaleFactor: 1, mobile: false });
await open(`file://${page}`);
check((await evaluate("document.body.dataset.ready")) === "true", "the page loads");
const before = await rectangles();
check((await evaluate("document.getElementById('table').textContent")) === "", "no table before any input");

// Reach each field with Tab and type into it.
const typed = [["rate", "5"], ["loan", "1000"], ["payment", "500"]];
for (const [field, text] of typed) {
  await press("Tab", "Tab", 9);
  check((await evaluate("document.activeElement.id")) === field, `Tab reaches the ${field} field`);
  await call("Input.insertText", { text });
}
const table = await evaluate("document.getElementById('table').textContent");
check(table === [
  " Study Years   Graduation Debt  Payment Years ",
  "----------------------------------------------",
  "     4             4525.63             13",
  "     5             5801.91             18",
  "     6             7142.01             26",
  "     7             8549.11             40",
  "     8            10026.56            100",
  "     9            11577.89            100",
  "    10            13206.79            100",
].join("\n"), "the typed numbers give the table");
check((await evaluate("location.search")) === "?rate=5&loan=1000&payment=500", "the address holds the fields");
check((await evaluate("document.querySelectorAll('#chart path').length")) === 7, "the chart has a line per row");
check((await evaluate("document.querySelectorAll('#legend li').length")) === 7, "the legend names every row");
check((await rectangles()) === before, "nothing moves when the table appears");

// A bad field: the message, no table, the field marked.
await press("Backspace", "Backspace", 8);
await call("Input.insertText", { text: "x" });
check((await evaluate("document.getElementById('message').textContent")) ===
      "expected only a number for the payment amount, found 'x' after it", "a bad field shows its message");
check((await evaluate("document.getElementById('table').textContent")) === "", "a bad field shows no table");
check((await evaluate("document.getElementById('payment').getAttribute('aria-invalid')")) === "true",
      "the bad field is marked");
check((await rectangles()) === before, "nothing moves when the table goes");

// How long the page takes: from the start of loading to the first table,
// and for a table after an edit (the average of 200).
await open(`file://${page}?rate=5&loan=1000&payment=500`);
const firstShown = await evaluate("performance.getEntriesByName('first-shown')[0].startTime");
const perEdit = await evaluate(`(() => {
  const field = document.getElementById("payment");
  const start = performance.now();
  for (let i = 0; i < 200; ++i) {
    field.value = String(400 + i);
    field.dispatchEvent(new Event("input"));
  }
  return (performance.now() - start) / 200;
})()`);
console.log(`first table ${firstShown.toFixed(1)} ms after the start of loading; ${perEdit.toFixed(2)} ms per edit`);
// The timed edits did their work: the last one's table is there (the debts at
// graduation do not depend on the payment).
const lastTable = (await evaluate("document.getElementById('table').textContent")).split("\n");
check(lastTable.length === 9 && lastTable[2].startsWith("     4             4525.63 ") &&
      (await evaluate("location.search")) === "?rate=5&loan=1000&payment=599",
      "the timed edits show the last edit's table");

// A phone's width: no sideways scrolling of the page.
await call("Emulation.setDeviceMetricsOverride", { width: 360, height: 740, deviceScaleFactor: 2, mobile: true });
await open(`file://${page}?rate=6.8&loan=5000&payment=3000`);
check((await evaluate("document.documentElement.scrollWidth")) <= 360, "the page fits a phone's width");
check((await evaluate("document.getElementById('table').textContent.split('\\n').length")) === 9,
      "the table shows at a phone's width");

clearTimeout(timeout);
await send("Browser.close").catch(() => {});
browser.kill();
console.log(failures.length === 0 ? "all checks passed" : `${failures.length} checks failed`);
process.exit(failures.length === 0 ? 0 : 1);
