// The page's side of the WebAssembly module's interface, shared by the page
// and by the Node.js tests. `core` is the module's exports; every address is
// in its 32-bit memory. The module describes its own layout (rows, study
// years, the outcomes' names, where a result's fields lie), read once by
// moduleLayout; nothing of it is written here.

// The module's instance from its bytes, initialised, with the one thing the
// host offers it: writing a message just before it traps on a broken contract
// (a bound that guards memory, or an assertion in the tests' checked build).
// The message goes to the console; the trap reaches the caller as an error.
// The page's own build makes no such call in normal use. The module is
// compiled at once rather than in the background: it is small, and the
// first table should not wait for a task of its own.
export function instantiateCore(bytes) {
  let memory = null;
  const decoder = new TextDecoder();
  const fdWrite = (fd, pieces, count, written) => {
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
  const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
  memory = instance.exports.memory;
  instance.exports._initialize();
  return instance.exports;
}

function readText(core, address, length) {
  return new TextDecoder().decode(new Uint8Array(core.memory.buffer, address, length));
}

export function moduleLayout(core) {
  const address = core.page_layout();
  const bytes = new Uint8Array(core.memory.buffer, address);
  const layout = JSON.parse(readText(core, address, bytes.indexOf(0)));
  core.page_release(address);
  return layout;
}

// Calls `run` with the field texts (four a scenario, as core.page_compute
// takes them) copied into the module's memory and the address of their spans
// (each text's address and length, as the layout's field_span places them),
// and releases them after.
function withFieldTexts(core, layout, texts, run) {
  const encoded = texts.map((t) => new TextEncoder().encode(t));
  const span = layout.field_span;
  const size = span.size * texts.length + encoded.reduce((sum, bytes) => sum + bytes.length, 0);
  const spans = core.page_allocate(Math.max(size, 1));
  const view = new DataView(core.memory.buffer);
  let at = spans + span.size * texts.length;
  encoded.forEach((bytes, i) => {
    new Uint8Array(core.memory.buffer, at, bytes.length).set(bytes);
    view.setUint32(spans + span.size * i + span.text, at, true);
    view.setInt32(spans + span.size * i + span.length, bytes.length, true);
    at += bytes.length;
  });
  try {
    return run(spans);
  } finally {
    core.page_release(spans);
  }
}

// A result's text and balances, then the result released.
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

// The years to repay within, as the field first holds them; the page's
// default, and the one taken when a caller gives only the first three
// fields (as the chart's tests do).
export const defaultWithin = "10";

// The core's judgement of the four field texts [rate, loan, payment,
// within] and, when all four hold numbers (`ready`), the console's table
// (lines joined by LF), each row's outcome, figures, balances year by year
// and the payment that repays it within the years asked, the schedule of
// `studyYears` and its first years; with `pinned` (four texts more), the
// pinned inputs and each row's differences from their row; with the texts
// it came from, to ask for another row's schedule.
const allFour = (texts) => (texts.length === 3 ? [...texts, defaultWithin] : texts);

export function compute(core, layout, texts, studyYears, pinned = null) {
  const all = pinned ? [...allFour(texts), ...pinned] : allFour(texts);
  const { text, balances } = takeResult(
    core,
    layout,
    withFieldTexts(core, layout, all, (spans) => core.page_compute(spans, pinned ? 2 : 1, studyYears)),
  );
  const result = JSON.parse(text);
  let at = 0;
  for (const row of result.rows ?? []) {
    row.balances = balances.subarray(at, at + row.years);
    at += row.years;
  }
  result.texts = texts;
  return result;
}

// Every row's schedule ("schedules") or the results table with the inputs
// ("results") as CSV (RFC 4180, CR LF line ends, a header line); empty when
// a field does not hold a number.
export function csvText(core, layout, texts, which) {
  const make = which === "results" ? core.page_results_csv : core.page_csv;
  return takeResult(
    core,
    layout,
    withFieldTexts(core, layout, allFour(texts), (spans) => make(spans)),
  ).text;
}
