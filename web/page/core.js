// @ts-check
// The page's side of the WebAssembly module's interface, shared by the page
// and by the Node.js tests. `core` is the module's exports; every address is
// in its 32-bit memory. The module describes its own layout (the fields and
// their order, the tables' columns, the study years, the outcomes' names,
// where a result's parts lie), read once by moduleLayout; nothing of it is
// written here. Field texts go in by the fields' keys, results come out as
// named objects (contract.d.ts).

import { plainStyle } from "./number_style.js";

/** @typedef {import("./contract").Core} Core */
/** @typedef {import("./contract").Layout} Layout */
/** @typedef {import("./contract").FieldTexts} FieldTexts */
/** @typedef {import("./contract").Result} Result */
/** @typedef {import("./contract").ResultJson} ResultJson */
/** @typedef {import("./number_style").NumberStyle} NumberStyle */

/**
 * The module's instance from its bytes, initialised, with the one thing the
 * host offers it: writing a message just before it traps on a broken
 * contract (a bound that guards memory, or an assertion in the tests'
 * checked build). The message goes to the console; the trap reaches the
 * caller as an error. The page's own build makes no such call in normal use.
 * Compiled in the background, away from the page's thread.
 * @param {BufferSource} bytes
 * @returns {Promise<Core>}
 */
export async function instantiateCore(bytes) {
  /** @type {WebAssembly.Memory | null} */
  let memory = null;
  const decoder = new TextDecoder();
  /**
   * @param {number} fd
   * @param {number} pieces
   * @param {number} count
   * @param {number} written
   */
  const fdWrite = (fd, pieces, count, written) => {
    if (!memory) return 8;
    const view = new DataView(memory.buffer);
    let text = "";
    let total = 0;
    for (let i = 0; i < count; ++i) {
      const address = view.getUint32(pieces + 8 * i, true);
      const length = view.getUint32(pieces + 8 * i + 4, true);
      text += decoder.decode(new Uint8Array(memory.buffer, address, length));
      total += length;
    }
    view.setUint32(written, total, true);
    console.error(text);
    return 0;
  };
  const noSuchFile = () => 8; // WASI's EBADF: no file is open to seek or close.
  const imports = { wasi_snapshot_preview1: { fd_write: fdWrite, fd_seek: noSuchFile, fd_close: noSuchFile } };
  const { instance } = await WebAssembly.instantiate(bytes, imports);
  const core = /** @type {Core} */ (/** @type {unknown} */ (instance.exports));
  memory = core.memory;
  core._initialize();
  return core;
}

/**
 * Bytes compressed in gzip's format, as the page holds the module,
 * unpacked by the platform's own DecompressionStream (no request is made),
 * fed from a Response's body, which reads the bytes where they lie (a Blob
 * would copy them first).
 * @param {Uint8Array} compressed
 * @returns {Promise<ArrayBuffer>}
 */
export function decompressed(compressed) {
  const body = /** @type {ReadableStream<BufferSource>} */ (new Response(/** @type {BodyInit} */ (compressed)).body);
  return new Response(body.pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
}

/**
 * The module from its gzip-compressed bytes, unpacked and instantiated.
 * @param {Uint8Array} compressed
 * @returns {Promise<Core>}
 */
export const unpackCore = async (compressed) => instantiateCore(await decompressed(compressed));

/**
 * @param {Core} core
 * @param {number} address
 * @param {number} length
 */
function readText(core, address, length) {
  return new TextDecoder().decode(new Uint8Array(core.memory.buffer, address, length));
}

/**
 * @param {Core} core
 * @returns {Layout}
 */
export function moduleLayout(core) {
  const address = core.page_layout();
  const bytes = new Uint8Array(core.memory.buffer, address);
  const layout = JSON.parse(readText(core, address, bytes.indexOf(0)));
  core.page_release(address);
  return layout;
}

/**
 * Each scenario's field texts in the layout's order of the fields; a field
 * a scenario leaves out holds its default.
 * @param {Layout} layout
 * @param {Partial<FieldTexts>[]} scenarios
 */
const orderedTexts = (layout, scenarios) =>
  scenarios.flatMap((texts) => layout.fields.map((field) => texts[field.key] ?? field.default));

/**
 * Calls `run` with the scenarios' field texts, then the style's grouping and
 * decimal separators, copied into the module's memory and the address of
 * their spans (each text's address and length, as the layout's field_span
 * places them), and whether the style groups the Indian way; and releases
 * them after.
 * @template T
 * @param {Core} core
 * @param {Layout} layout
 * @param {Partial<FieldTexts>[]} scenarios
 * @param {NumberStyle} style
 * @param {(spans: number, indian: number) => T} run
 */
function withFieldTexts(core, layout, scenarios, style, run) {
  const encoder = new TextEncoder();
  const texts = [...orderedTexts(layout, scenarios), style.group, style.decimal];
  const encoded = texts.map((text) => encoder.encode(text));
  const span = layout.field_span;
  const size = span.size * encoded.length + encoded.reduce((sum, bytes) => sum + bytes.length, 0);
  const spans = core.page_allocate(Math.max(size, 1));
  const view = new DataView(core.memory.buffer);
  let at = spans + span.size * encoded.length;
  encoded.forEach((bytes, i) => {
    new Uint8Array(core.memory.buffer, at, bytes.length).set(bytes);
    view.setUint32(spans + span.size * i + span.text, at, true);
    view.setInt32(spans + span.size * i + span.length, bytes.length, true);
    at += bytes.length;
  });
  try {
    return run(spans, style.indian ? 1 : 0);
  } finally {
    core.page_release(spans);
  }
}

/**
 * A result's text and balances, then the result released.
 * @param {Core} core
 * @param {Layout} layout
 * @param {number} result
 */
function takeResult(core, layout, result) {
  const offsets = layout.result;
  const view = new DataView(core.memory.buffer);
  const text = readText(
    core,
    view.getUint32(result + offsets.text, true),
    view.getInt32(result + offsets.text_length, true),
  );
  const count = view.getInt32(result + offsets.balance_count, true);
  const at = view.getUint32(result + offsets.balances, true);
  const balances = new Float64Array(core.memory.buffer.slice(at, at + 8 * count));
  core.page_release_result(result);
  return { text, balances };
}

/**
 * The module's answer for the field texts: its JSON and every row's balances.
 * @param {Core} core
 * @param {Layout} layout
 * @param {Partial<FieldTexts>} texts
 * @param {number} studyYears
 * @param {Partial<FieldTexts> | null} pinned
 * @param {NumberStyle} style
 */
const computed = (core, layout, texts, studyYears, pinned, style) =>
  takeResult(
    core,
    layout,
    withFieldTexts(core, layout, pinned ? [texts, pinned] : [texts], style, (spans, indian) =>
      core.page_compute(spans, pinned ? 2 : 1, studyYears, indian),
    ),
  );

/**
 * The core's judgement of the field texts (by key; a field left out holds
 * its default) and, when all hold numbers (`ready`), the console's table
 * (lines joined by LF), each row's outcome, cells, balances year by year and
 * the payment that repays it within the years asked, the schedule of
 * `studyYears` and its first years; with `pinned` (texts more), the pinned
 * inputs and each row's changes from their row; with the texts it came
 * from, to ask for another row's schedule.
 * @param {Core} core
 * @param {Layout} layout
 * @param {FieldTexts} texts
 * @param {number} studyYears
 * @param {FieldTexts | null} pinned
 * @param {NumberStyle} style how the reader writes numbers, by which the core reads the fields
 * @returns {Result}
 */
export function compute(core, layout, texts, studyYears, pinned = null, style = plainStyle) {
  const { text, balances } = computed(core, layout, texts, studyYears, pinned, style);
  /** @type {ResultJson} */
  const json = JSON.parse(text);
  if (!json.ready) return { ...json, texts };
  let at = 0;
  const rows = json.rows.map((row) => {
    const held = { ...row, balances: balances.subarray(at, at + row.years) };
    at += row.years;
    return held;
  });
  return { ...json, rows, texts };
}

/**
 * The module's JSON as it gives it, for the tests that hold it to the
 * contract's types.
 * @param {Core} core
 * @param {Layout} layout
 * @param {Partial<FieldTexts>} texts
 * @param {number} studyYears
 * @param {Partial<FieldTexts> | null} pinned
 * @param {NumberStyle} style
 */
export const resultText = (core, layout, texts, studyYears, pinned = null, style = plainStyle) =>
  computed(core, layout, texts, studyYears, pinned, style).text;

/**
 * Every row's schedule ("schedules") or the results table with the inputs
 * ("results") as CSV (RFC 4180, CR LF line ends, a header line); empty when
 * a field does not hold a number.
 * @param {Core} core
 * @param {Layout} layout
 * @param {Partial<FieldTexts>} texts
 * @param {"schedules" | "results"} which
 * @param {NumberStyle} style
 */
export function csvText(core, layout, texts, which, style = plainStyle) {
  const make = which === "results" ? core.page_results_csv : core.page_csv;
  return takeResult(
    core,
    layout,
    withFieldTexts(core, layout, [texts], style, (spans, indian) => make(spans, indian)),
  ).text;
}

/**
 * The schedule of `studyYears` period by period after graduation, as JSON
 * ("json": {study_years, rows}, where each row's "year" is the period) for
 * the page to show, or as CSV ("csv") with the study years first, to
 * download; empty ({} or "") when a field does not hold a number.
 * @param {Core} core
 * @param {Layout} layout
 * @param {Partial<FieldTexts>} texts
 * @param {number} studyYears
 * @param {"json" | "csv"} form
 * @param {NumberStyle} style
 */
export function periodsText(core, layout, texts, studyYears, form, style = plainStyle) {
  return takeResult(
    core,
    layout,
    withFieldTexts(core, layout, [texts], style, (spans, indian) =>
      core.page_periods(spans, studyYears, form === "csv" ? 1 : 0, indian),
    ),
  ).text;
}
