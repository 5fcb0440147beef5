// The page in a real browser, driven as a person would drive it, through
// puppeteer-core (pinned in web/test-dependencies): one browser started once
// for a whole test file, Debian's Chromium over the DevTools protocol or
// Debian's Firefox ESR over WebDriver BiDi, each with a fresh profile and
// kept off the network; the page opened at an address, the viewport and
// colour scheme set, keys typed and the pointer moved as input events, and
// what the page shows read back from its document. Every console message and
// uncaught exception of the page is kept, for a test to require that there
// are none.
// What only Chromium does here: print media and the colour scheme changed
// while the browser runs (Firefox takes its scheme at launch), the clipboard's
// permissions, downloads into a folder, scrollbars shown or hidden at will
// (Firefox always shows them), and its DevTools session for what puppeteer
// has no call for.
import { createRequire } from "node:module";
import { mkdirSync, rmSync } from "node:fs";

const require = createRequire(new URL("../test-dependencies/", import.meta.url));
function loadPuppeteer() {
  try {
    return require("puppeteer-core");
  } catch (error) {
    throw new Error(`no puppeteer-core (${error.message}): run tools/install-dependencies web`);
  }
}

// Firefox's preferences beyond puppeteer's own (which already stop updates,
// safe browsing and health reports): remote settings' server made none (a
// release build heeds it only with MOZ_REMOTE_SETTINGS_DEVTOOLS set, else it
// looks the real one up), no telemetry,
// no captive portal or connectivity probe, no studies, no prefetching, no
// DNS over HTTPS, no region or location lookup, no push service, no
// block list; scrollbars as a desktop's (not overlaid), so that they take
// room as they do for most people.
const quietFirefox = {
  "app.update.auto": false,
  "app.normandy.enabled": false,
  "app.shield.optoutstudies.enabled": false,
  "messaging-system.rsexperimentloader.enabled": false,
  "toolkit.telemetry.enabled": false,
  "toolkit.telemetry.unified": false,
  "toolkit.telemetry.archive.enabled": false,
  "toolkit.telemetry.server": "",
  "datareporting.policy.dataSubmissionEnabled": false,
  "network.captive-portal-service.enabled": false,
  "network.connectivity-service.enabled": false,
  "browser.safebrowsing.provider.google4.updateURL": "",
  "browser.safebrowsing.provider.mozilla.updateURL": "",
  "services.settings.server": "data:,",
  "network.dns.disablePrefetch": true,
  "network.prefetch-next": false,
  "network.predictor.enabled": false,
  "network.trr.mode": 5,
  "extensions.blocklist.enabled": false,
  "extensions.systemAddon.update.enabled": false,
  "browser.region.update.enabled": false,
  "browser.region.network.url": "",
  "geo.provider.network.url": "",
  "dom.push.connection.enabled": false,
  "widget.gtk.overlay-scrollbars.enabled": false,
  "ui.useOverlayScrollbars": 0,
};

// Starts `browser` ("chromium" or "firefox", the program at `executable`)
// with a fresh profile in `profile`, and opens one page in it. Chromium
// hides its scrollbars (`scrollbars` "hidden"), or starts without them and
// shows them when a test asks (`scrollbars` "either"); Firefox always shows
// them, and the colour `scheme` it is started with. Downloads go to
// `downloads`, in Chromium. With `language` ("de-DE"), the browser is started
// in that language, as a reader's own would be: Chromium's --lang and
// --accept-lang, Firefox's requested locale and accepted languages; the
// page's navigator.language is then that language.
export async function startDriver({
  browser: kind = "chromium",
  executable,
  profile,
  pageFile,
  downloads,
  scrollbars = "hidden",
  scheme = "light",
  language = null,
}) {
  const puppeteer = loadPuppeteer();
  rmSync(profile, { recursive: true, force: true });
  mkdirSync(profile, { recursive: true });
  const chromium = kind === "chromium";
  const started = performance.now();
  const browser = chromium
    ? await puppeteer.launch({
        executablePath: executable,
        pipe: true,
        defaultViewport: null,
        ignoreDefaultArgs: true,
        args: [
          "--headless",
          "--no-sandbox",
          "--disable-gpu",
          "--disable-quic",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          ...(scrollbars === "hidden" ? ["--hide-scrollbars"] : []),
          ...(language ? [`--lang=${language}`, `--accept-lang=${language}`] : []),
          "--font-render-hinting=none",
          `--user-data-dir=${profile}`,
          "about:blank",
        ],
        ...(downloads ? { downloadBehavior: { policy: "allow", downloadPath: downloads } } : {}),
      })
    : await puppeteer.launch({
        browser: "firefox",
        protocol: "webDriverBiDi",
        executablePath: executable,
        headless: true,
        defaultViewport: null,
        userDataDir: profile,
        env: { ...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: "1" },
        extraPrefsFirefox: {
          ...quietFirefox,
          // 0 dark, 1 light: media emulation does not reach Firefox.
          "layout.css.prefers-color-scheme.content-override": scheme === "dark" ? 0 : 1,
          ...(language ? { "intl.accept_languages": language, "intl.locale.requested": language } : {}),
        },
      });
  const startTime = performance.now() - started;
  // Firefox's first tab is not focused, and an unfocused document has no
  // focus, blur or change events: a new tab is.
  const [first] = await browser.pages();
  const page = chromium ? first : await browser.newPage();
  if (!chromium) await first.close();
  const consoleMessages = [];
  page.on("console", (message) => consoleMessages.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => consoleMessages.push(`exception: ${error.message ?? error}`));
  // Chromium's own session with the page, for what puppeteer has no call for.
  const session = chromium ? await page.createCDPSession() : null;
  if (chromium) await session.send("Emulation.setFocusEmulationEnabled", { enabled: true });
  if (chromium && scrollbars === "either") await session.send("Emulation.setScrollbarsHidden", { hidden: true });

  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // An expression evaluated in the page (a promise awaited), its value
  // returned as a plain value.
  const evaluate = (expression) => page.evaluate(expression);
  const pageUrl = `file://${pageFile}`;
  // Opens a URL and waits for the page to say it is ready. (Polled from
  // here: puppeteer's waiting functions compile their test in the page,
  // which the page's Content-Security-Policy forbids.)
  async function open(url) {
    await page.goto(url, { waitUntil: "load" });
    for (let i = 0; i < 400; ++i) {
      if ((await evaluate("document.readyState === 'complete' && document.body?.dataset.ready")) === "true") return;
      await sleep(25);
    }
    throw new Error(`${url} did not get ready`);
  }
  async function press(key, modifiers = []) {
    for (const modifier of modifiers) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of [...modifiers].reverse()) await page.keyboard.up(modifier);
  }
  let shownScheme = scheme;
  // The colour scheme and the medium (screen or print), in Chromium, in one
  // call: each of puppeteer's emulateMediaType and emulateMediaFeatures
  // undoes the other.
  async function media(wanted, medium) {
    if (!chromium) {
      if (wanted !== scheme || medium !== "screen")
        throw new Error(`Firefox shows ${scheme} on screen only, as it was started`);
      return;
    }
    await session.send("Emulation.setEmulatedMedia", {
      media: medium,
      features: [{ name: "prefers-color-scheme", value: wanted }],
    });
    shownScheme = wanted;
  }

  return {
    browser,
    page,
    session,
    kind,
    // The colour scheme and the language the browser was started with, and
    // the folder downloads go to.
    scheme,
    language,
    downloads,
    startTime,
    pageUrl,
    evaluate,
    sleep,
    consoleMessages,
    // The viewport (in CSS pixels; a phone's at twice the pixel density)
    // and the colour scheme, which every part of a test sets for itself.
    async setUp({ width, height, mobile = false, scheme: wanted = "light" }) {
      await page.setViewport({ width, height, deviceScaleFactor: mobile ? 2 : 1, isMobile: chromium && mobile });
      await media(wanted, "screen");
    },
    print: () => media(shownScheme, "print"),
    screen: (wanted = "light") => media(wanted, "screen"),
    // Chromium's scrollbars shown or hidden from now on, when started with
    // "either". They take room only where the viewport is not a phone's:
    // a phone's overlay the page.
    scrollbars: (shown) => session.send("Emulation.setScrollbarsHidden", { hidden: !shown }),
    // The clipboard read and written by the page without asking, in Chromium.
    allowClipboard: () =>
      browser.setPermission(
        "*",
        { permission: { name: "clipboard-read" }, state: "granted" },
        { permission: { name: "clipboard-write", allowWithoutSanitization: false }, state: "granted" },
      ),
    // The page printed to PDF on paper of `width` by `height` inches, as
    // the print dialog would, the page's own margins kept.
    pdf: ({ width, height }) => page.pdf({ width: `${width}in`, height: `${height}in` }).then(Buffer.from),
    // Opens the page with the query `search`, and waits for it to say that
    // it has shown all of its first result.
    open: (search = "") => open(`${pageUrl}${search}`),
    text: (selector) => evaluate(`document.querySelector(${JSON.stringify(selector)}).textContent`),
    json: (expression) => evaluate(`JSON.stringify(${expression})`).then(JSON.parse),
    // A key pressed and let go, as puppeteer names keys ("Enter", "End",
    // "ArrowDown"), with the modifiers held down around it.
    press,
    tab: (shift = false) => press("Tab", shift ? ["Shift"] : []),
    // Each character typed as its key.
    async typeKeys(characters) {
      for (const c of characters) await page.keyboard.type(c);
    },
    // Ctrl+A and Backspace in the focused field.
    async clearField() {
      await press("a", ["Control"]);
      await press("Backspace");
    },
    movePointer: (x, y) => page.mouse.move(x, y),
    // The element of `selector` brought into the middle of the viewport,
    // as a reader scrolls to it, and pressed at its centre with the
    // pointer, as a finger or a mouse presses it. Where it stands is read
    // two frames after the scroll: what comes into view may be laid out
    // only then (content-visibility), and move it.
    async tap(selector) {
      const centre = await page.evaluate(`(async () => {
        const target = document.querySelector(${JSON.stringify(selector)});
        target.scrollIntoView({block: "center", behavior: "instant"});
        for (let i = 0; i < 2; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
        target.scrollIntoView({block: "center", behavior: "instant"});
        const r = target.getBoundingClientRect();
        return JSON.stringify({x: r.left + r.width / 2, y: r.top + r.height / 2});
      })()`);
      const { x, y } = JSON.parse(centre);
      await page.mouse.click(x, y);
    },
    // The wheel turned under the pointer, `deltaX` pixels sideways.
    wheel: (deltaX) => page.mouse.wheel({ deltaX }),
    // Runs `source` in every document opened from now on, before the page's
    // own script; returns the function that stops it.
    async onNewDocument(source) {
      const { identifier } = await page.evaluateOnNewDocument(source);
      return () => page.removeScriptToEvaluateOnNewDocument(identifier);
    },
    close: () => browser.close(),
  };
}
