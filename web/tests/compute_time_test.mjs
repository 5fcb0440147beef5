// The time of one computation of the page's module, as the page builds it
// (not the tests' checked build), in Node.js: the heaviest a student meets
// in practice. A rate of 10 %, loans of 1000 and a payment of 8 a month,
// which every row's first month's interest outruns: every row runs its 1,200
// months to the cap, and the payment that repays each within 100 years is
// searched for; pinned against the same plan with a payment of 9, which
// needs the same payments. Study lengths from 4 and from 1. Judged at the
// median of many runs against 8 ms and 11 ms, where the machine is no busier
// than its cores; the figures are printed either way.
// Usage: node compute_time_test.mjs --module=PAGE_WASM_GZ
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { compute, moduleLayout, unpackCore } from "../page/core.js";
import { check, commandOptions, coresQuiet } from "./helpers.mjs";

const options = commandOptions(["module"]);
const core = await unpackCore(readFileSync(options.module));
const layout = moduleLayout(core);

const plan = { rate: "10", loan: "1000", within: "100", per_year: "12", interest_from: "loan", grace: "0" };

for (const [from, budget] of [
  ["4", 8],
  ["1", 11],
]) {
  test(`one computation, every row capped, monthly, within 100 years, pinned, from ${from}: under ${budget} ms`, async (t) => {
    const texts = { ...plan, payment: "8", from };
    const pinned = { ...plan, payment: "9", from };
    const once = () => compute(core, layout, texts, Number(from), pinned);
    const first = once();
    check(first.ready, "a result");
    check(
      first.ready && first.rows.every((row) => row.outcome === "never_falls" && row.periods === 1200),
      "every row runs to the cap",
      first.ready ? first.rows.map((row) => `${row.outcome} ${row.periods}`).join(", ") : "",
    );
    check(
      first.ready && first.rows.every((row) => row.needed.outcome === "payment" && row.change !== undefined),
      "every row has its payment needed and its change",
    );
    // Warm up, then time each computation.
    for (let i = 0; i < 10; ++i) once();
    const quietBefore = await coresQuiet();
    const times = [];
    for (let i = 0; i < 60; ++i) {
      const start = performance.now();
      once();
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    const median = times[30];
    const quietAfter = await coresQuiet();
    t.diagnostic(
      `from ${from}: median ${median.toFixed(2)} ms, fastest ${times[0].toFixed(2)}, slowest ` +
        `${times[59].toFixed(2)} (60 runs); before, ${quietBefore.said}; after, ${quietAfter.said}`,
    );
    if (quietBefore.quiet && quietAfter.quiet) {
      check(median < budget, `the median is under ${budget} ms`, `${median.toFixed(2)} ms`);
    } else {
      t.diagnostic("NOT JUDGED: the processors are busy with other work");
    }
  });
}
