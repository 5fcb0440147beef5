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

// Calls `run` with the three field texts copied into the module's memory, as
// (address, length) pairs, and releases them after.
function withFieldTexts(core, texts, run) {
  const encoder = new TextEncoder();
  const encoded = texts.map((t) => encoder.encode(t));
  const addresses = encoded.map((bytes) => {
    const address = core.page_allocate(Math.max(bytes.length, 1));
    new Uint8Array(core.memory.buffer, address, bytes.length).set(bytes);
    return address;
  });
  try {
    return run(addresses.flatMap((address, i) => [address, encoded[i].length]));
  } finally {
    addresses.forEach((address) => core.page_release(address));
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

// The core's judgement of the three field texts and, when all three hold
// numbers (`ready`), the console's table (lines joined by LF), each row's
// outcome and its balances year by year, and the schedule of `studyYears`;
// with the texts it came from, to ask for another row's schedule.
export function compute(core, layout, texts, studyYears) {
  const { text, balances } = takeResult(
    core,
    layout,
    withFieldTexts(core, texts, (fields) => core.page_compute(...fields, studyYears)),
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

// Every row's schedule as CSV (RFC 4180, CR LF line ends, a header line);
// empty when a field does not hold a number.
export function schedulesCsv(core, layout, texts) {
  return takeResult(
    core,
    layout,
    withFieldTexts(core, texts, (fields) => core.page_csv(...fields)),
  ).text;
}
