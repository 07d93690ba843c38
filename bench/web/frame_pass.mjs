// One frame pass of the demo's scene through the browser's GL subset, in Debian's chromium,
// headless, with WebGL on SwiftShader: a report, not a test. Compare with
// build/frame_pass_bench's FramePass and DrawPass, the same through Mesa on Linux.
//
//   node bench/web/frame_pass.mjs [build-web]
//
// It needs the page built: cmake -B build-web -DQUENDREL_BENCH=ON, then
// cmake --build build-web --target frame_pass_page.
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { launch, openPage, pageErrors, pollUntil, serve, teardown } = await import(
  path.join(here, "../../tests/web/browser.mjs"));

const build = path.resolve(process.argv[2] ?? path.join(here, "../../build-web"));
const passes = 200, repetitions = 15;
const session = {};
try {
  const served = await serve(path.join(build, "pages"));
  session.server = served.server;
  session.browser = await launch();
  const page = await openPage(session.browser, `${served.origin}/frame-pass/index.html`);
  if (!(await pollUntil(page, "window.framePass !== undefined", 60000))) throw new Error("the page did not start");
  const error = await page.evaluate("window.framePass.error");
  if (error) throw new Error(error);
  // The scene settles within the first few hundred steps; time it settled, as a running demo is.
  await page.evaluate(`Module._framePassMicroseconds(${passes * 2}, 1, 0)`);
  const kinds = [
    ["pass, drawn by WebGL before the next (the step included)", 1, 1],
    ["pass, WebGL left to draw after it (the step included)", 1, 0],
    ["drawing only, drawn by WebGL before the next", 0, 1],
    ["drawing only, WebGL left to draw after it", 0, 0],
  ];
  for (const [what, withStep, wait] of kinds) {
    const times = [];
    for (let i = 0; i < repetitions; ++i)
      times.push(await page.evaluate(`Module._framePassMicroseconds(${passes}, ${withStep}, ${wait})`));
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`${what}: median ${median.toFixed(1)} us, fastest ${times[0].toFixed(1)} us ` +
      `(${repetitions} runs of ${passes} passes)`);
  }
  const errors = await pageErrors(page);
  if (errors.length) console.log("console errors:", errors);
} finally {
  await teardown(session);
}
