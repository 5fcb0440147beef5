// The page's cases in one headless Chromium: each case opens the page in a new
// tab with the fields in its address and checks what it shows. A table must
// be the console program's table for the same input, byte for byte once its LF
// line ends are CR LF; a bad field must show its message and no table. Talks
// to Chromium over its DevTools pipe (file descriptors 3 and 4), as
// interaction_test.mjs does, so it needs nothing but Node.js and the browser.
// Usage: node page_cases_test.mjs CHROMIUM PAGE PROGRAM PROFILE_DIR CASES
// CASES has a line per case: name, rate, loan, payment and the expected message
// (empty: a table), each field but the name as hexadecimal bytes, separated by
// spaces, a lone "-" standing for an empty field.
import { spawn, spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";

const [chromium, page, program, profile, casesFile] = process.argv.slice(2);
const fromHex = (field) => (field === "-" ? "" : Buffer.from(field, "hex").toString("utf8"));
const cases = readFileSync(casesFile, "utf8").split("\n").filter((line) => line !== "").map((line) => {
  const [name, rate, loan, payment, message] = line.split(" ");
  return { name, rate: fromHex(rate), loan: fromHex(loan), payment: fromHex(payment), message: fromHex(message) };
});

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
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const timeout = setTimeout(() => {
  console.error("timed out");
  browser.kill();
  process.exit(1);
}, 120000);

// The page's #table and #message once it has read its address.
async function show(query) {
  const { targetId } = await send("Target.createTarget", { url: `file://${page}?${query}` });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const evaluate = async (expression) =>
    (await send("Runtime.evaluate", { expression, returnByValue: true }, sessionId)).result.value;
  let ready = false;
  for (let i = 0; i < 200 && !ready; ++i) {
    ready = (await evaluate("document.body?.dataset.ready")) === "true";
    if (!ready) await sleep(50);
  }
  const shown = ready ? JSON.parse(await evaluate(
    "JSON.stringify([document.getElementById('table').textContent, document.getElementById('message').textContent])"))
    : null;
  await send("Target.closeTarget", { targetId });
  return shown;
}

const failures = [];
for (const c of cases) {
  const query = new URLSearchParams({ rate: c.rate, loan: c.loan, payment: c.payment }).toString();
  const shown = await show(query);
  let problem = "";
  if (shown === null) {
    problem = "the page did not finish loading";
  } else if (c.message === "") {
    const [table, message] = shown;
    const run = spawnSync(program, [], { input: `${c.rate}\n${c.loan}\n${c.payment}\n-1\n` });
    const wanted = `amounts: \r\n${table.replace(/\n/g, "\r\n")}\r\n\r\n`;
    if (run.status !== 0 || table === "" || message !== "" || !run.stdout.toString("latin1").includes(wanted)) {
      problem = `the page's table is not the console's\npage:\n${table}\nconsole:\n${run.stdout}\nmessage: ${message}`;
    }
  } else if (shown[1] !== c.message || shown[0] !== "") {
    problem = `expected the message "${c.message}" and no table\nmessage: ${shown[1]}\ntable:\n${shown[0]}`;
  }
  console.log(`${problem === "" ? "ok  " : "FAIL"} ${c.name}${problem === "" ? "" : `: ${problem}`}`);
  if (problem !== "") failures.push(c.name);
}

clearTimeout(timeout);
await send("Browser.close").catch(() => {});
browser.kill();
console.log(failures.length === 0 ? `all ${cases.length} cases passed` : `${failures.length} cases failed`);
process.exit(failures.length === 0 && cases.length > 0 ? 0 : 1);
