// How soon the demo's page shows its first frame: from navigation to the end of the first frame
// the program ran (window.quendrelPage.firstFrameMs), in Debian's chromium, headless, with
// WebGL on SwiftShader, the page served on 127.0.0.1; a fresh browser each time, so nothing is
// cached. Also the page's size as a server would send it compressed. A report, not a test.
//
//   node bench/web/start_time.mjs [page folder, default build-web/page] [runs, default 7]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { launch, openPage, pageErrors, pollUntil, serve, teardown } = await import(
  path.join(here, "../../tests/web/browser.mjs"));

const folder = path.resolve(process.argv[2] ?? path.join(here, "../../build-web/page"));
const runs = Number(process.argv[3] ?? 7);

let total = 0;
for (const name of ["quendrel.js", "quendrel.wasm"]) {
  const data = fs.readFileSync(path.join(folder, name));
  const compressed = zlib.gzipSync(data, { level: 9 }).length;
  total += compressed;
  console.log(`${name}: ${(data.length / 1024).toFixed(1)} KiB, ${(compressed / 1024).toFixed(1)} KiB gzip-compressed`);
}
console.log(`together: ${(total / 1024).toFixed(1)} KiB gzip-compressed`);

const times = [];
for (let run = 0; run < runs; ++run) {
  const session = {};
  try {
    const served = await serve(folder);
    session.server = served.server;
    session.browser = await launch();
    const page = await openPage(session.browser, `${served.origin}/index.html`);
    if (!(await pollUntil(page, "window.quendrelPage?.firstFrameMs !== undefined", 60000)))
      throw new Error("no frame within a minute");
    times.push(await page.evaluate("window.quendrelPage.firstFrameMs"));
    const errors = pageErrors(page);
    if (errors.length) console.log("console errors:", errors);
  } finally {
    await teardown(session);
  }
}
times.sort((a, b) => a - b);
console.log(`navigation to first frame: median ${times[Math.floor(times.length / 2)].toFixed(0)} ms, ` +
  `fastest ${times[0].toFixed(0)} ms, slowest ${times[times.length - 1].toFixed(0)} ms (${runs} runs)`);
