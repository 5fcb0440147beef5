// The page's side of the WebAssembly module's interface, shared by the page
// (embedded at build time) and by the Node.js test of the module. `core` is
// the module's exports; every address is in its 32-bit memory.

// Runs the core on the three field texts; returns {status, text, balances,
// badField}. Status 0: a table, lines joined by LF, and each row's balances
// year by year; 1: a bad field (0, 1 or 2) and its message; 2: a negative rate.
function compute(core, texts) {
  const rows = 7;
  const encoder = new TextEncoder();
  const encoded = texts.map((t) => encoder.encode(t));
  const addresses = encoded.map((bytes) => {
    const address = core.page_allocate(Math.max(bytes.length, 1));
    new Uint8Array(core.memory.buffer, address, bytes.length).set(bytes);
    return address;
  });
  const result = core.page_compute(addresses[0], encoded[0].length, addresses[1], encoded[1].length,
                                   addresses[2], encoded[2].length);
  const view = new DataView(core.memory.buffer);
  const status = view.getInt32(result, true);
  const textLength = view.getInt32(result + 4, true);
  const textAddress = view.getUint32(result + 8, true);
  const text = new TextDecoder().decode(new Uint8Array(core.memory.buffer, textAddress, textLength));
  const balances = [];
  let at = view.getUint32(result + 40, true);
  for (let row = 0; row < rows; ++row) {
    const count = view.getInt32(result + 12 + 4 * row, true);
    balances.push(Array.from(new Float64Array(core.memory.buffer.slice(at, at + 8 * count))));
    at += 8 * count;
  }
  const badField = view.getInt32(result + 44, true);
  core.page_release_result(result);
  addresses.forEach((address) => core.page_release(address));
  return {status, text, balances, badField};
}
