// Headless Chromium driven over its DevTools pipe (file descriptors 3 and 4):
// one browser started once, one page in it, commands and events. Needs only
// Node.js and the browser. Used by the page's driver (driver.mjs).
import { spawn } from "node:child_process";

export async function startBrowser(chromium, profile) {
  const browser = spawn(
    chromium,
    [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--hide-scrollbars",
      "--font-render-hinting=none",
      `--user-data-dir=${profile}`,
      "--remote-debugging-pipe",
      "about:blank",
    ],
    { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] },
  );

  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  let received = "";
  browser.stdio[4].on("data", (chunk) => {
    received += chunk.toString();
    for (let end = received.indexOf("\0"); end >= 0; end = received.indexOf("\0")) {
      const message = JSON.parse(received.slice(0, end));
      received = received.slice(end + 1);
      if (message.id !== undefined && waiting.has(message.id)) {
        const { resolve, reject } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(`${message.error.message} ${message.error.data ?? ""}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of listeners) listener(message);
      }
    }
  });
  const send = (method, params = {}, sessionId = undefined) => {
    const id = nextId++;
    browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  };

  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const call = (method, params) => send(method, params, sessionId);
  const evaluate = async (expression) => {
    const reply = await call("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (reply.exceptionDetails)
      throw new Error(`${expression.slice(0, 80)}: ${JSON.stringify(reply.exceptionDetails)}`);
    return reply.result.value;
  };
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // Opens a URL and waits for the page to say it is ready.
  const open = async (url) => {
    await call("Page.navigate", { url });
    for (let i = 0; i < 400; ++i) {
      if ((await evaluate("document.readyState === 'complete' && document.body?.dataset.ready")) === "true") return;
      await sleep(25);
    }
    throw new Error(`${url} did not get ready`);
  };
  const close = async () => {
    await send("Browser.close").catch(() => {});
    browser.kill();
  };
  return {
    send,
    call,
    evaluate,
    open,
    close,
    sleep,
    on: (listener) => listeners.push(listener),
  };
}
