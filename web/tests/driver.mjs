// The page in headless Chromium, driven as a person would drive it: one
// browser started once for a whole test file, the page opened at an address,
// the viewport and colour scheme set, keys typed and the pointer moved as
// input events, and what the page shows read back from its document. Every
// console message and uncaught exception of the page is kept, for a test
// to require that there are none.
import { startBrowser } from "./devtools.mjs";

export async function startDriver({ chromium, profile, pageFile }) {
  const browser = await startBrowser(chromium, profile);
  const { call, send, evaluate, sleep } = browser;
  const consoleMessages = [];
  browser.on((message) => {
    if (message.method === "Runtime.consoleAPICalled") {
      const args = message.params.args.map((a) => a.value ?? a.description).join(" ");
      consoleMessages.push(`${message.params.type}: ${args}`);
    } else if (message.method === "Runtime.exceptionThrown") {
      const details = message.params.exceptionDetails;
      consoleMessages.push(`exception: ${details.exception?.description ?? details.text}`);
    } else if (message.method === "Log.entryAdded") {
      consoleMessages.push(`log ${message.params.entry.level}: ${message.params.entry.text}`);
    }
  });
  await call("Page.enable");
  await call("Runtime.enable");
  await call("Log.enable");
  await call("Emulation.setFocusEmulationEnabled", { enabled: true });

  const pageUrl = `file://${pageFile}`;
  async function press(key, code, keyCode, modifiers = 0) {
    // Enter carries its text, as a real key does, so that it submits a form.
    const text = key === "Enter" ? "\r" : undefined;
    const down = { type: text ? "keyDown" : "rawKeyDown", key, code, windowsVirtualKeyCode: keyCode, modifiers, text };
    await call("Input.dispatchKeyEvent", down);
    await call("Input.dispatchKeyEvent", { type: "keyUp", key, code, windowsVirtualKeyCode: keyCode, modifiers });
  }
  // The media features the page is shown with: the colour scheme, and
  // screen or print.
  const media = (scheme, medium = "") =>
    call("Emulation.setEmulatedMedia", {
      media: medium,
      features: scheme ? [{ name: "prefers-color-scheme", value: scheme }] : [],
    });

  return {
    pageUrl,
    call,
    send,
    evaluate,
    sleep,
    consoleMessages,
    // Calls `listener` with every event of the browser and the page.
    onEvent: (listener) => browser.on(listener),
    // The viewport (in CSS pixels; a phone's at twice the pixel density)
    // and the colour scheme, which every part of a test sets for itself.
    async setUp({ width, height, mobile = false, scheme = "light" }) {
      await call("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: mobile ? 2 : 1, mobile });
      await media(scheme);
    },
    print: () => media("", "print"),
    screen: (scheme = "light") => media(scheme),
    // Opens the page with the query `search`, and waits for it to say that
    // it has shown all of its first result.
    open: (search = "") => browser.open(`${pageUrl}${search}`),
    text: (selector) => evaluate(`document.querySelector(${JSON.stringify(selector)}).textContent`),
    json: (expression) => evaluate(`JSON.stringify(${expression})`).then(JSON.parse),
    press,
    tab: (shift = false) => press("Tab", "Tab", 9, shift ? 8 : 0),
    async typeKeys(characters) {
      for (const c of characters) await call("Input.insertText", { text: c });
    },
    // Ctrl+A and Backspace in the focused field.
    async clearField() {
      await press("a", "KeyA", 65, 2);
      await press("Backspace", "Backspace", 8);
    },
    movePointer: (x, y) => call("Input.dispatchMouseEvent", { type: "mouseMoved", x, y }),
    close: () => browser.close(),
  };
}
