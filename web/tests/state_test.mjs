// What the page shows, links and keeps is one state, in Chromium or Firefox
// ESR (--browser), driven as a person drives it: keys typed into the fields
// (a whole text at a time, as a paste gives it), choices and buttons
// reached and pressed with the keyboard, a length picked, Back and Forward,
// links copied and opened afresh. What is compared is what the page shows: every figure's
// data-value in the results table and the answer, the fields, the picker,
// and the schedule, its totals and the model's words.
// - Links across locales: a plan typed in browsers started in en-US, de-DE,
//   fr-FR and en-IN, each in its reader's own way, its link copied and
//   opened in the other three, gives the same data-values; no link holds a
//   separator followed by exactly three digits.
// - The address read as the fields show it: line breaks inside a value, a
//   value not in a link's form (its field says what it was read as), a
//   length of study outside the table.
// - Units: every switch of the payments a year, with whole and non-whole
//   graces: a grace counted again where whole, kept with its message where
//   not, and no result made of it meanwhile.
// - A kept result: the answer's own words and marks while a field is
//   wrong, at 360 by 740 px, in its first screen, nothing moved.
// - History: Use, Compare, Stop comparing, the length picker and the
//   plan's choices each a step that Back and Forward return to, typing
//   none; and the page at work where the browser refuses history.
// - One state: 50 random plans from a fixed seed, typed in, with and
//   without a length picked, "Shortest study" moved either way, and Use
//   while a field is wrong: the copied link, opened afresh, shows what the
//   page showed.
// - A comparison pinned at one "Repaid within" and computed at another
//   gives the payments needed of the other, not the pinned ones.
// Usage: node state_test.mjs --browser=chromium|firefox --executable=... --page=... --work=...
//        [--locales=en-US,de-DE,...] (en-US first; by default the four above)
import { test } from "node:test";
import { browserTestOptions, check, startBrowser, testNoConsoleMessage } from "./helpers.mjs";

const options = browserTestOptions(["browser", "executable", "page", "work"]);
const part = { timeout: 120000 };
const chromium = options.browser === "chromium";

// The browsers' languages (--locales, en-US first): by default en-US,
// de-DE, fr-FR and en-IN.
const locales = (options.locales ?? "en-US,de-DE,fr-FR,en-IN").split(",");
const drivers = Object.fromEntries(
  await Promise.all(
    locales.map(async (locale) => {
      const driver = await startBrowser(options, {
        browser: options.browser,
        name: `profile-${locale}`,
        language: locale,
      });
      if (chromium) await driver.allowClipboard();
      await driver.setUp({ width: 1280, height: 900 });
      return [locale, driver];
    }),
  ),
);
const page = drivers["en-US"];

// ---- Driving the page

/**
 * A field's text replaced as a person replaces it: the field focused, its
 * text selected, the new one typed over it (in Chromium inserted whole, as a
 * paste is; in Firefox typed in one go) and the field left.
 */
async function enter(driver, key, text) {
  // Firefox's keys each make an input event: the text is pasted instead.
  if (!chromium && text !== "") await driver.evaluate(`navigator.clipboard.writeText(${JSON.stringify(text)})`);
  const select = `(() => { const field = document.getElementById("${key}");
    if (field.closest("details:not([open])")) return false; field.select(); return true; })()`;
  if (!(await driver.evaluate(select))) {
    await activate(driver, "#plan > summary");
    await driver.evaluate(select);
  }
  if (text === "") await driver.press("Backspace");
  else if (chromium) await driver.page.keyboard.sendCharacter(text);
  else await driver.press("v", ["Control"]);
}
// Leaving the field, as Tab does.
const leave = (driver) => driver.evaluate("document.activeElement.blur()");
// A control reached and pressed with the keyboard: a button or a summary
// with Enter, a radio button with the space bar.
async function activate(driver, selector, key = "Enter") {
  await driver.evaluate(`document.querySelector(${JSON.stringify(selector)}).focus()`);
  await driver.press(key);
}
const press = activate;
// A plan's choice made, its options opened first where they are closed.
async function choose(driver, key, value) {
  if (!(await driver.evaluate("document.getElementById('plan').open"))) await activate(driver, "#plan > summary");
  await activate(driver, `input[name=${key}][value="${value}"]`, " ");
}
// A length picked, as puppeteer's select() picks an option (the option
// chosen, then its input and change events), in one call: in Firefox that
// call alone takes over 100 ms.
async function pick(driver, years) {
  await driver.evaluate(`(() => { const picker = document.getElementById("years"); picker.value = "${years}";
    for (const name of ["input", "change"]) picker.dispatchEvent(new Event(name, {bubbles: true})); })()`);
}
// The link Copy link copies, read back from the clipboard.
async function copyLink(driver) {
  await driver.evaluate("navigator.clipboard.writeText('')");
  await press(driver, "#copy-link");
  for (let i = 0; i < 100; ++i) {
    const link = await driver.evaluate("navigator.clipboard.readText()");
    if (link) return link;
    await driver.sleep(10);
  }
  throw new Error("Copy link copied nothing");
}
// The page opened at the address `search` and read once it says it has
// shown all of its first result (driver.mjs's open, looked at more often:
// this file opens the page some 200 times).
async function open(driver, search) {
  await driver.page.goto(`${driver.pageUrl}${search}`, { waitUntil: "load" });
  for (let i = 0; i < 2000; ++i) {
    if ((await driver.evaluate("document.body?.dataset.ready")) === "true") return;
    await driver.sleep(5);
  }
  throw new Error(`${search} did not get ready`);
}
const openLink = (driver, link) => open(driver, link.slice(link.indexOf("?")));

// ---- What the page shows

// Every figure's data-value, of the rows shown and of the answer, by where it
// stands.
const dataValues = `[...document.querySelectorAll("#projection tbody tr:not([hidden]) [data-value], #answer [data-value]")]
  .map((e) => (e.closest("tr")?.dataset.years ?? "answer") + " " + e.dataset.field + " " + e.dataset.value)`;
// The fields' texts, the payments a year and the length picked.
const fields = `Object.fromEntries([...document.querySelectorAll("#inputs input[type=text]")].map((e) => [e.id, e.value])
  .concat([["per_year", document.querySelector("input[name=per_year]:checked")?.value ?? ""],
    ["interest_from", document.querySelector("input[name=interest_from]:checked")?.value ?? ""],
    ["years", document.getElementById("years").value]]))`;
// The figures, the length shown, and the schedule with its caption and
// totals. (The model's words name the rate as it was typed, "5.50 %", so a
// link's "5.5" changes them, not what they say.)
const figures = `({values: ${dataValues}, years: document.getElementById("years").value,
  schedule: document.getElementById("schedule").tBodies[0].textContent,
  caption: document.getElementById("schedule-caption").textContent,
  totals: document.getElementById("totals").textContent})`;
// The figures as a reader finds them: the schedule, which the page draws
// while typing only where it can be seen, scrolled into view and drawn.
async function figuresSeen(driver) {
  await driver.evaluate(`document.getElementById("schedule-section").scrollIntoView({block: "nearest"})`);
  for (let i = 0; i < 400 && (await driver.evaluate("document.body.dataset.ready")) !== "true"; ++i)
    await driver.sleep(5);
  return driver.json(figures);
}
const lineOf = (driver, key) => driver.text(`#${key}-message`);
const wrong = (driver, key) => driver.evaluate(`document.getElementById("${key}-message").classList.contains("wrong")`);

// The differences between two sets of figures, each named.
function differences(found, wanted) {
  const faults = [];
  for (const name of Object.keys(wanted)) {
    const [a, b] = [found[name], wanted[name]];
    if (Array.isArray(b)) {
      const missing = b.filter((v) => !a.includes(v));
      const extra = a.filter((v) => !b.includes(v));
      if (missing.length || extra.length || a.length !== b.length) {
        faults.push(`${name}: ${extra.slice(0, 4).join("; ")} where ${missing.slice(0, 4).join("; ")}`);
      }
    } else if (JSON.stringify(a) !== JSON.stringify(b)) {
      faults.push(`${name}: ${JSON.stringify(a).slice(0, 160)} where ${JSON.stringify(b).slice(0, 160)}`);
    }
  }
  return faults;
}

// A plan's texts typed in, in the order given; choices clicked.
async function typePlan(driver, plan) {
  for (const [key, text] of Object.entries(plan)) {
    if (key === "per_year" || key === "interest_from") await choose(driver, key, text);
    else await enter(driver, key, text);
  }
  await leave(driver);
}

// ---- Links across locales

// The same kind of plan as each reader writes it: grouped, with a decimal
// comma, a currency, a %; an amount with exactly three decimals, which a
// link must not write as a German reader would take for a group.
const written = {
  "en-US": { rate: "4.125", loan: "12,000", payment: "$1,234.567", within: "15", per_year: "12", grace: "6" },
  "de-DE": { rate: "4,5 %", loan: "5.000", payment: "1.000", interest_from: "graduation", from: "2" },
  "fr-FR": { rate: "3,75 %", loan: "8\u202f000 €", payment: "650,5", per_year: "12", grace: "12" },
  "en-IN": { rate: "6.8", loan: "1,00,000", payment: "12,345.5", within: "20", from: "3" },
};

test("a link copied in one locale shows the same figures in the other three", part, async (t) => {
  for (const locale of locales) {
    const plan = written[locale];
    await t.test(`typed in ${locale}`, async () => {
      const driver = drivers[locale];
      check((await driver.evaluate("navigator.language")) === locale, `the browser's language is ${locale}`);
      await open(driver, "?rate=&loan=&payment=");
      await typePlan(driver, plan);
      const shown = await driver.json(dataValues);
      const link = await copyLink(driver);
      const query = new URLSearchParams(link.slice(link.indexOf("?")));
      const grouped = [...query].filter(([, value]) => /[.,\u202f ]\d{3}(?!\d)/.test(value));
      check(
        shown.length > 0 && grouped.length === 0,
        "the link writes every number plainly, no separator followed by three digits",
        link,
      );
      const faults = [];
      for (const other of locales.filter((l) => l !== locale)) {
        await openLink(drivers[other], link);
        const found = differences({ values: await drivers[other].json(dataValues) }, { values: shown });
        if (found.length) faults.push(`${other}: ${found.join("; ")}`);
      }
      check(faults.length === 0, `${link} opens on the figures it was copied from`, faults.join("\n    "));
    });
  }
});

// ---- The address, read as the fields show it

test("the address read as its fields then show it", part, async (t) => {
  const address = "&loan=1000&payment=500";
  const figuresOf = async (driver, search) => {
    await open(driver, search);
    return driver.json(dataValues);
  };
  await t.test("a line break inside a value, or before it", async () => {
    for (const [value, shown] of [
      ["5%0A0", "50"],
      ["%0D%0A5", "5"],
    ]) {
      const found = await figuresOf(page, `?rate=${value}${address}`);
      const field = await page.evaluate("document.getElementById('rate').value");
      const line = await lineOf(page, "rate");
      const wanted = await figuresOf(page, `?rate=${shown}${address}`);
      check(
        field === shown && line === "percent a year" && JSON.stringify(found) === JSON.stringify(wanted),
        `rate=${value}: the field shows ${shown}, the result is that of ${shown}, no message`,
        `${JSON.stringify(field)}, ${line}`,
      );
    }
  });
  await t.test("a value written otherwise than a link writes it says what it was read as", async () => {
    for (const [locale, loan, said] of [
      ["en-US", "5.000", "read as 5"],
      ["de-DE", "5.000", "read as 5000"],
      ["en-US", "1000.50", "read as 1000.5"],
      ["de-DE", "4,5", "borrowed each study year"],
      ["en-US", "1e3", "borrowed each study year"],
    ]) {
      const driver = drivers[locale];
      await open(driver, `?rate=5&loan=${encodeURIComponent(loan)}&payment=500`);
      const [field, line] = [
        await driver.evaluate("document.getElementById('loan').value"),
        await lineOf(driver, "loan"),
      ];
      check(field === loan && line === said, `${locale}, loan=${loan}: the field shows it, its line "${said}"`, line);
    }
  });
  await t.test("a length of study outside the table", async () => {
    await open(page, "?rate=5&loan=1000&payment=500&years=2");
    const shown = await figuresSeen(page);
    const search = await page.evaluate("location.search");
    check(
      shown.years === "4" && shown.caption.startsWith("4 years of study") && search.endsWith("&years=4"),
      "years=2 with the table from 4: the picker, the answer and the schedule show 4, and the address says so",
      `${shown.years}, ${shown.caption}, ${search}`,
    );
  });
});

// ---- Units

test("switching the payments a year counts the grace again where whole, and keeps it where not", part, async (t) => {
  const grace = () => page.evaluate("document.getElementById('grace').value");
  const said = async () =>
    `grace ${JSON.stringify(await grace())}, "${await lineOf(page, "grace")}", ${await page.text("#plan-line")}, ` +
    `${await page.evaluate("location.search")}`;
  await open(page, "?rate=6.53&loan=7500&payment=500&per_year=1&grace=0");
  // Each switch from the grace typed before it: where whole, the grace's
  // new number, its line and the plan's; the figures those of that number
  // typed afresh in the new unit, and the address the new plan's.
  for (const [typed, perYear, counted, line, planLine] of [
    ["1", "12", "12", "1 year is 12 months", "12 months’ grace"],
    [null, "1", "1", "12 months is 1 year", "1 year’s grace"],
    ["2", "12", "24", "2 years is 24 months", "24 months’ grace"],
    [null, "1", "2", "24 months is 2 years", "2 years’ grace"],
    ["0", "12", "0", "months before the first payment", "no grace"],
    [null, "1", "0", "years before the first payment", "no grace"],
  ]) {
    await t.test(`${typed ?? "the grace counted before"} to ${perYear === "12" ? "monthly" : "yearly"}`, async () => {
      if (typed !== null) {
        await enter(page, "grace", typed);
        await leave(page);
      }
      await choose(page, "per_year", perYear);
      const found = await figuresSeen(page);
      const search = new URLSearchParams(await page.evaluate("location.search"));
      const shown = await said();
      const right =
        (await grace()) === counted &&
        (await lineOf(page, "grace")) === line &&
        !(await wrong(page, "grace")) &&
        (await page.text("#plan-line")).endsWith(planLine) &&
        search.get("per_year") === perYear &&
        search.get("grace") === counted;
      await enter(page, "grace", counted);
      await leave(page);
      const faults = differences(found, await figuresSeen(page));
      check(
        right && faults.length === 0,
        `the grace reads ${counted}, "${line}", and the figures are those of ${counted} typed`,
        `${shown}; ${faults.join("; ")}`,
      );
    });
  }
  for (const [months, message] of [
    ["6", "6 months is not a whole number of years: enter 0 or 1, or go back to monthly payments."],
    ["1", "1 month is not a whole number of years: enter 0 or 1, or go back to monthly payments."],
    ["30", "30 months is not a whole number of years: enter 2 or 3, or go back to monthly payments."],
  ]) {
    await t.test(`${months} months to yearly: kept, with its message, and back`, async () => {
      await choose(page, "per_year", "12");
      await enter(page, "grace", months);
      await leave(page);
      const monthlyFigures = await figuresSeen(page);
      await choose(page, "per_year", "1");
      const address = new URLSearchParams(await page.evaluate("location.search"));
      const kept = await figuresSeen(page);
      const heading = await page.text("#answer-heading");
      check(
        (await grace()) === months &&
          (await lineOf(page, "grace")) === message &&
          (await wrong(page, "grace")) &&
          (await page.text("#plan-line")).includes(`${months} month`) &&
          differences(kept, monthlyFigures).length === 0 &&
          heading.startsWith("Kept") &&
          address.get("per_year") === "12" &&
          address.get("grace") === months,
        "the grace keeps its number, marked wrong, and the monthly result is kept: none made of it in years",
        `${await said()}, ${heading}; ${differences(kept, monthlyFigures).join("; ")}`,
      );
      await choose(page, "per_year", "12");
      const back = await figuresSeen(page);
      check(
        differences(back, monthlyFigures).length === 0 &&
          !(await wrong(page, "grace")) &&
          !(await page.text("#answer-heading")).startsWith("Kept"),
        "monthly payments again: the grace is right again, and the result its own",
        differences(back, monthlyFigures).join("; "),
      );
    });
  }
  await t.test("a grace typed with its unit", async () => {
    await choose(page, "per_year", "1");
    await enter(page, "grace", "2");
    const wanted = await figuresSeen(page);
    await enter(page, "grace", "24 months");
    await leave(page);
    const found = await figuresSeen(page);
    const line = await lineOf(page, "grace");
    const planLine = await page.text("#plan-line");
    await enter(page, "grace", "18 months");
    await leave(page);
    check(
      differences(found, wanted).length === 0 &&
        line === "read as 2" &&
        planLine.endsWith("2 years’ grace") &&
        (await lineOf(page, "grace")) ===
          "18 months is not a whole number of years: enter 1 or 2, or go back to monthly payments.",
      "24 months where payments are yearly is 2 years; 18 months is refused",
      `${line}, ${planLine}; ${differences(found, wanted).join("; ")}`,
    );
  });
  await t.test("the payment keeps its number", async () => {
    await enter(page, "grace", "0");
    await choose(page, "per_year", "12");
    check(
      (await page.evaluate("document.getElementById('payment').value")) === "500" &&
        (await lineOf(page, "payment")) === "repaid each month",
      "the payment stays 500, now a month's",
    );
  });
});

// ---- A kept result, on a phone's first screen

test("while a field is wrong the answer says itself that its figures are kept, and for what", part, async (t) => {
  await page.setUp({ width: 360, height: 740, mobile: true });
  // The answer's lines and figures as laid out, their places in the page.
  // (The heading's own width follows its words; its line is what must stay.)
  const layout = `[...document.querySelectorAll("#answer-heading, #answer dt, #answer dd, #answer-why")]
    .map((e) => { const r = e.getBoundingClientRect();
      return (e.id === "answer-heading" ? [r.top + scrollY, r.height] : [r.left, r.top + scrollY, r.width, r.height])
        .map(Math.round).join(); })`;
  for (const [name, search, key, typed, why] of [
    [
      "a payment half typed wrong",
      "?rate=5&loan=1000&payment=500",
      "payment",
      ["5", "5o", "5oo"],
      "These figures are for a payment of 5, the last that worked: check the payment.",
    ],
    [
      "a payment too large",
      "?rate=5&loan=1000&payment=500",
      "payment",
      ["1e40", "1e400"],
      "These figures are for a payment of 1e40, the last that worked: check the payment.",
    ],
    [
      "repaid within more than 100 years",
      "?rate=5&loan=1000&payment=500",
      "within",
      ["15", "150"],
      "These figures are for repaying within 15 years, the last that worked: check the years to repay within.",
    ],
    [
      "a grace too long",
      "?rate=5&loan=1000&payment=500&grace=1",
      "grace",
      ["1", "11"],
      "These figures are for 1 year’s grace, the last that worked: check the grace.",
    ],
    [
      "an empty loan in de-DE",
      "?rate=5&loan=1234.5&payment=500",
      "loan",
      [""],
      "These figures are for a loan of 1.234,5, the last that worked: check the loan.",
    ],
  ]) {
    await t.test(name, async () => {
      const driver = name.includes("de-DE") ? drivers["de-DE"] : page;
      if (driver !== page) await driver.setUp({ width: 360, height: 740, mobile: true });
      await open(driver, search);
      for (const text of typed.slice(0, -1)) await enter(driver, key, text);
      const current = await driver.json(`({values: ${dataValues}, layout: ${layout}})`);
      await enter(driver, key, typed.at(-1));
      const kept = await driver.json(`({values: ${dataValues}, layout: ${layout},
        heading: document.getElementById("answer-heading").textContent,
        why: document.getElementById("answer-why").textContent,
        border: getComputedStyle(document.getElementById("answer")).borderTopStyle})`);
      // The plan's options closed again once typed in, as on a phone they
      // stand above the answer.
      if (await driver.evaluate("document.getElementById('plan').open")) await activate(driver, "#plan > summary");
      kept.bottom = await driver.evaluate(
        "document.getElementById('answer-why').getBoundingClientRect().bottom + scrollY",
      );
      check(
        JSON.stringify(kept.values) === JSON.stringify(current.values) &&
          kept.heading.startsWith("Kept: ") &&
          kept.why === why &&
          kept.border === "dashed" &&
          kept.bottom <= 740 &&
          JSON.stringify(kept.layout) === JSON.stringify(current.layout),
        "the figures stay the last that worked; the answer's heading and line say so, within the first " +
          "screen, its figures marked, nothing moved",
        `${kept.heading} / ${kept.why} / ${kept.border} / ${kept.bottom}` +
          (JSON.stringify(kept.layout) === JSON.stringify(current.layout) ? "" : " / moved"),
      );
      if (driver !== page) await driver.setUp({ width: 1280, height: 900 });
    });
  }
  await page.setUp({ width: 1280, height: 900 });
});

// ---- History

const stateShown = (driver) =>
  driver.json(`({values: ${dataValues}, fields: ${fields}, comparing: !document.getElementById("comparison").hidden})`);
// Back or Forward, and what differs from the state `wanted` once the page
// has come to it (or after a second).
async function step(driver, back, wanted) {
  await driver.evaluate(back ? "history.back()" : "history.forward()");
  let faults = [];
  for (let i = 0; i < 100; ++i) {
    faults = differences(await stateShown(driver), wanted);
    if (faults.length === 0) break;
    await driver.sleep(10);
  }
  return faults;
}

test("Use, Compare, Stop comparing, a length and a choice are steps Back and Forward return to", part, async () => {
  await open(page, "?rate=5&loan=1000&payment=500");
  const length = await page.evaluate("history.length");
  const steps = [await stateShown(page)];
  const actions = [
    ["Use for 6 years", () => press(page, '#projection tr[data-years="6"] button.use')],
    ["5 years picked", () => pick(page, 5)],
    ["Compare", () => press(page, "#compare")],
    ["monthly payments", () => choose(page, "per_year", "12")],
    ["interest from graduation", () => choose(page, "interest_from", "graduation")],
    ["Stop comparing", () => press(page, "#unpin")],
  ];
  for (const [name, act] of actions) {
    await act();
    // Typing between the steps replaces the step's own entry.
    if (name === "monthly payments") {
      await enter(page, "payment", "45");
      await page.sleep(350);
    }
    steps.push(await stateShown(page));
  }
  const named = ["the start", ...actions.map(([name]) => name)];
  const pushed = (await page.evaluate("history.length")) - length;
  check(pushed === actions.length, "each step, and no typing, added one entry to the history", `${pushed} entries`);
  const faults = [];
  for (let i = steps.length - 2; i >= 0; --i) {
    const fault = await step(page, true, steps[i]);
    if (fault.length) faults.push(`Back to ${named[i]}: ${fault.join("; ")}`);
  }
  for (let i = 1; i < steps.length; ++i) {
    const fault = await step(page, false, steps[i]);
    if (fault.length) faults.push(`Forward to ${named[i]}: ${fault.join("; ")}`);
  }
  check(faults.length === 0, "Back returns to each result before, Forward to each after", faults.join("\n    "));
});

test("where the browser refuses history, the page works on", part, async () => {
  const refusing = await page.onNewDocument(`for (const name of ["pushState", "replaceState"])
    history[name] = () => { throw new DOMException("refused", "SecurityError"); };`);
  let refused = true;
  const stop = async () => {
    if (refused) await refusing();
    refused = false;
  };
  try {
    const messages = page.consoleMessages.length;
    await open(page, "?rate=5&loan=1000&payment=500");
    await press(page, '#projection tr[data-years="6"] button.use');
    await pick(page, 7);
    await press(page, "#compare");
    await choose(page, "per_year", "12");
    await enter(page, "payment", "45");
    await page.sleep(350);
    const shown = await figuresSeen(page);
    const link = await copyLink(page);
    await stop();
    await openLink(page, link);
    const faults = differences(await figuresSeen(page), shown);
    check(
      faults.length === 0 && page.consoleMessages.length === messages,
      "each change still shows its result, and its link opens on it, without a word on the console",
      faults.concat(page.consoleMessages.slice(messages)).join("; "),
    );
  } finally {
    await stop();
  }
});

// ---- One state

// The plans' random numbers: mulberry32, from a fixed seed, so that a run
// can be repeated.
function randomFrom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A random plan's numbers as a reader in `locale` writes them, grouped or
// not (the test's own Intl, not the page's style).
const writtenIn = (locale, value, grouped) =>
  value.toLocaleString(locale, { useGrouping: grouped, maximumFractionDigits: 3 });

// Plans typed in one browser, from its own seed, each over the one before:
// at random the loan's fields (one at least), the other fields and the
// plan's choices (a payments a year changed under a grace counts it again,
// or refuses it); a
// length picked or not; "Shortest study" lowered or raised past the length
// shown, or left; and Use pressed while a field is wrong. What the page
// shows is then held to its copied link opened afresh.
async function randomPlans(driver, seed, count, counts) {
  const random = randomFrom(seed);
  const below = (n) => Math.floor(random() * n);
  const oneOf = (list) => list[below(list.length)];
  const number = (most, places) =>
    writtenIn(driver.language, Number((random() * most).toFixed(oneOf(places))), random() < 0.5);
  const faults = [];
  await open(driver, "?rate=5&loan=1000&payment=500");
  for (let i = 0; i < count; ++i) {
    const perYear = oneOf(["1", "12"]);
    const plan = {
      rate: number(12, [0, 1, 2, 3]),
      loan: number(30000, [0, 2]),
      payment: number(perYear === "12" ? 600 : 6000, [0, 2]),
      within: String(1 + below(30)),
      per_year: perYear,
      interest_from: oneOf(["loan", "graduation", "repayment"]),
      grace: String(below(perYear === "12" ? 25 : 4)),
      from: String(1 + below(8)),
    };
    // Each field kept from the plan before at random, but at least one of
    // the loan's changed.
    const kept = below(3);
    for (const [key, chance] of [
      ["rate", 0.25],
      ["loan", 0.25],
      ["payment", 0.25],
      ["within", 0.5],
      ["per_year", 0.5],
      ["interest_from", 0.5],
      ["grace", 0.5],
      ["from", 0.5],
    ]) {
      if (random() < chance && key !== ["rate", "loan", "payment"][kept]) delete plan[key];
    }
    const done = [];
    await typePlan(driver, plan);
    const rows = await driver.json(
      `[...document.querySelectorAll("#projection tbody tr:not([hidden])")].map((tr) => Number(tr.dataset.years))`,
    );
    if (random() < 0.5) {
      await pick(driver, oneOf(rows));
      done.push("picked");
    }
    const shownYears = Number(await driver.evaluate("document.getElementById('years').value"));
    const move = random();
    if (move < 0.35 && rows[0] > 1) {
      await enter(driver, "from", String(1 + below(rows[0] - 1)));
      done.push("lowered");
    } else if (move < 0.7 && shownYears < 10) {
      await enter(driver, "from", String(shownYears + 1 + below(10 - shownYears)));
      done.push("raised");
    }
    await leave(driver);
    if (random() < 0.3) {
      const offered = await driver.json(`[...document.querySelectorAll(
        "#projection tbody tr:not([hidden]) button.use:not([hidden])")].map((b) => b.dataset.years)`);
      if (offered.length) {
        await enter(driver, oneOf(["rate", "loan", "within"]), oneOf(["x", "", "-"]));
        await leave(driver);
        await press(driver, `#projection tr[data-years="${oneOf(offered)}"] button.use`);
        done.push("used while kept");
      }
    }
    for (const what of done) counts[what] = (counts[what] ?? 0) + 1;
    const shown = await figuresSeen(driver);
    const link = await copyLink(driver);
    await openLink(driver, link);
    const found = differences(await figuresSeen(driver), shown);
    if (found.length) {
      faults.push(
        `${driver.language} ${JSON.stringify(plan)} ${done.join(", ")}: ${link}\n      ${found.join("\n      ")}`,
      );
    }
  }
  return faults;
}

test("50 random plans: the copied link opened afresh shows what the page showed", part, async () => {
  // Shared out among the four browsers, each in its own language.
  const counts = {};
  const faults = (
    await Promise.all(
      locales.map((locale, k) =>
        randomPlans(drivers[locale], 20240530 + k, Math.floor((50 + k) / locales.length), counts),
      ),
    )
  ).flat();
  check(
    ["picked", "lowered", "raised", "used while kept"].every((what) => counts[what] > 5),
    "the plans reach every case",
    JSON.stringify(counts),
  );
  check(
    faults.length === 0,
    "every copied link shows what the page showed",
    `${faults.length} of 50 do not:\n    ${faults.slice(0, 5).join("\n    ")}`,
  );
});

// ---- A comparison across the years to repay within

test("pinned at one “Repaid within”, computed at another: the other's payments needed", part, async () => {
  const needed = `[...document.querySelectorAll('#projection tbody tr:not([hidden]) td[data-field="payment-needed"]')]
    .map((td) => td.dataset.value)`;
  await open(page, "?rate=5&loan=1000&payment=500&within=20");
  const unpinned = await page.json(needed);
  await open(page, "?rate=5&loan=1000&payment=500&within=10");
  const pinnedAt10 = await page.json(needed);
  await press(page, "#compare");
  await enter(page, "within", "20");
  const found = await page.json(needed);
  check(
    JSON.stringify(found) === JSON.stringify(unpinned) && JSON.stringify(found) !== JSON.stringify(pinnedAt10),
    "the payments that repay within 20 years, not the pinned 10 years'",
    `${found.join(" ")} where ${unpinned.join(" ")}`,
  );
});

testNoConsoleMessage();
