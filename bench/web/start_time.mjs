// How soon the demo's page shows its first frame, beside the least a WebGL page can do: from
// navigation to the end of the first frame the program presented (window.quendrelPage
// .firstFrameMs), and the same for bench/web/trivial (one clear and one line), in Debian's
// chromium, headless, with WebGL on SwiftShader, both served the same way on 127.0.0.1; a
// fresh browser each time, so nothing is cached, the two pages taking turns, so that a busy
// machine weighs on both alike. The ratio of the medians is the figure. Also the page's size
// as a server would send it compressed. A report, not a test.
//
//   node bench/web/start_time.mjs [page folder, default build-web/page] [runs of each, default 9]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { launch, openPage, pageErrors, pollUntil, serve, teardown } = await import(
  path.join(here, "../../tests/web/browser.mjs"));

const folder = path.resolve(process.argv[2] ?? path.join(here, "../../build-web/page"));
const runs = Number(process.argv[3] ?? 9);

let total = 0;
for (const name of fs.readdirSync(folder).sort()) {
  const data = fs.readFileSync(path.join(folder, name));
  const compressed = zlib.gzipSync(data, { level: 9 }).length;
  total += compressed;
  console.log(`${name}: ${(data.length / 1024).toFixed(1)} KiB, ${(compressed / 1024).toFixed(1)} KiB gzip-compressed`);
}
console.log(`together: ${(total / 1024).toFixed(1)} KiB gzip-compressed`);

async function firstFrameMs(root) {
  const session = {};
  try {
    const served = await serve(root);
    session.server = served.server;
    session.browser = await launch();
    const page = await openPage(session.browser, `${served.origin}/index.html`);
    if (!(await pollUntil(page, "window.quendrelPage?.firstFrameMs !== undefined", 60000)))
      throw new Error(`${root}: no frame within a minute`);
    const errors = await pageErrors(page);
    if (errors.length) console.log("console errors:", errors);
    return await page.evaluate("window.quendrelPage.firstFrameMs");
  } finally {
    await teardown(session);
  }
}

const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
const describe = (times) => `median ${median(times).toFixed(0)} ms, fastest ${Math.min(...times).toFixed(0)} ms, ` +
  `slowest ${Math.max(...times).toFixed(0)} ms`;

const demo = [], trivial = [];
for (let run = 0; run < runs; ++run) {
  demo.push(await firstFrameMs(folder));
  trivial.push(await firstFrameMs(path.join(here, "trivial")));
}
console.log(`the demo, navigation to first frame: ${describe(demo)} (${runs} runs)`);
console.log(`one line, navigation to first frame: ${describe(trivial)} (${runs} runs)`);
console.log(`ratio of the medians: ${(median(demo) / median(trivial)).toFixed(2)}`);
