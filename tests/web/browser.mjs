// Debian's chromium, headless, with WebGL on SwiftShader, driven over the DevTools protocol by
// puppeteer-core, or Debian's Firefox ESR, with a window on an X display the caller gives (it
// has no WebGL headless), driven over WebDriver BiDi; pages served from a folder on 127.0.0.1
// only. The browser tests (through page_driver.mjs) and the browser benchmarks share it.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const chromiumBinary = "/usr/bin/chromium";
export const firefoxBinary = "/usr/bin/firefox-esr";

// WebGL in a headless browser with no GPU: ANGLE over SwiftShader, allowed although unsafe for
// the open web, which these pages are not.
const webglFlags = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".png": "image/png",
  ".css": "text/css",
  ".svg": "image/svg+xml",
};

// Serves the files under root, and nothing else, on 127.0.0.1 at a port the system chooses.
// options.headers go with every answer (a Content-Security-Policy, say); the files that
// options.missing names (by their path under root) are not found; options.substitutes serves
// one file's content in place of another's, under the name asked for; the answers for the files
// options.truncated names promise their whole length but carry half of it, then the connection
// closes.
export async function serve(root, options = {}) {
  const base = path.resolve(root);
  const missing = new Set(options.missing ?? []);
  const truncated = new Set(options.truncated ?? []);
  const substitutes = options.substitutes ?? {};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const asked = name.endsWith("/") ? name + "index.html" : name;
    const relative = asked.replace(/^\/+/, "");
    const file = path.join(base, substitutes[relative] ?? relative);
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error || missing.has(relative)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        "Content-Type": contentTypes[path.extname(asked)] ?? "application/octet-stream",
        "Content-Length": data.length,
        "Cache-Control": "no-store",
        ...(options.headers ?? {}),
      });
      if (truncated.has(relative)) response.write(data.subarray(0, data.length >> 1), () => response.socket.end());
      else response.end(data);
    });
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// Starts the browser: chromium, or with options.browser "firefox" Firefox, whose window needs
// options.env.DISPLAY. options.lang sets the page's language (navigator.language, Intl),
// options.args adds switches (e.g. --disable-webgl), options.env adds to the environment.
export async function launch(options = {}) {
  if (options.browser === "firefox") return launchFirefox(options);
  const args = ["--no-sandbox", ...webglFlags, "--hide-scrollbars", "--mute-audio", "--no-first-run",
    "--no-default-browser-check"];
  if (options.lang) args.push(`--lang=${options.lang}`);
  args.push(...(options.args ?? []));
  const env = { ...process.env, ...(options.env ?? {}) };
  if (options.lang) env.LANGUAGE = options.lang.replace("-", "_");
  return puppeteer.launch({
    executablePath: chromiumBinary,
    headless: true,
    args,
    env,
    // Real time throughout: a frame rate means something only then.
    protocolTimeout: 120000,
  });
}

// Firefox with a window: headless, it offers no WebGL on this machine's Mesa. Its own profile,
// made afresh, keeps it from asking anything on its first start.
async function launchFirefox(options) {
  const env = { ...process.env, ...(options.env ?? {}) };
  const extraPrefsFirefox = {};
  if (options.lang) extraPrefsFirefox["intl.locale.requested"] = options.lang;
  if (options.lang) extraPrefsFirefox["intl.accept_languages"] = options.lang;
  return puppeteer.launch({
    browser: "firefox",
    executablePath: firefoxBinary,
    headless: false,
    args: options.args ?? [],
    env,
    extraPrefsFirefox,
    protocolTimeout: 120000,
  });
}

// A new tab at viewport width by height CSS pixels and the device pixel ratio, collecting what
// the page says on its console and every error it throws.
// With javaScript false the page's scripts do not run; downloadKbps throttles the network to
// that many kilobits a second (chromium only).
export async function openPage(browser, url, { width = 800, height = 600, deviceScaleFactor = 1, javaScript = true,
                                               downloadKbps = 0 } = {}) {
  const page = await browser.newPage();
  const messages = [];
  page.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => messages.push({ type: "pageerror", text: String(error?.message ?? error) }));
  page.quendrelJudging = new Set();
  page.on("requestfailed", (request) => {
    const failed = () => messages.push({ type: "requestfailed", text: `${request.url()}: ${request.failure()?.errorText}` });
    if (request.failure()?.errorText !== "net::ERR_ABORTED" || !request.response()?.ok()) {
      failed();
      return;
    }
    // Chromium reports a response the page read to its end through a stream reader as aborted
    // now and then, and always under its network throttling. The page's resource timing says
    // whether the whole body came: one cut off mid-body is a failed request.
    const judged = readToItsEnd(page, request).then((whole) => whole || failed());
    page.quendrelJudging.add(judged);
    judged.finally(() => page.quendrelJudging.delete(judged));
  });
  page.on("response", (response) => {
    if (response.status() >= 400) messages.push({ type: "httperror", text: `${response.url()}: ${response.status()}` });
  });
  page.quendrelMessages = messages;
  await page.setViewport({ width, height, deviceScaleFactor });
  if (!javaScript) await page.setJavaScriptEnabled(false);
  if (downloadKbps > 0) {
    const session = await page.createCDPSession();
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", {
      offline: false,
      latency: 20,
      downloadThroughput: (downloadKbps * 1000) / 8,
      uploadThroughput: (downloadKbps * 1000) / 8,
    });
  }
  // A slow page is still loading when it is looked at: the load event is not waited for.
  await page.goto(url, { waitUntil: downloadKbps > 0 ? "domcontentloaded" : "load", timeout: 120000 });
  return page;
}

// Whether the page received the answer's body to its last byte, by the length the server
// promised.
async function readToItsEnd(page, request) {
  const length = Number(request.response().headers()["content-length"]);
  const sizes = await page.evaluate((url) => performance.getEntriesByName(url).map((entry) => entry.encodedBodySize),
                                    request.url()).catch(() => []);
  return length > 0 && sizes.includes(length);
}

// Everything the console said, the page's uncaught exceptions, its failed requests and its error
// answers so far, once every aborted request has been judged.
export async function pageMessages(page) {
  while (page.quendrelJudging.size > 0) await Promise.all(page.quendrelJudging);
  return page.quendrelMessages;
}

// Of those, the console's errors and the rest but the console's other words.
export async function pageErrors(page) {
  return (await pageMessages(page)).filter((message) => message.type !== "log" && message.type !== "info" &&
    message.type !== "debug" && message.type !== "warn" && message.type !== "warning");
}

// Asks until the expression, evaluated in the page, is true, or the limit has passed: false then.
export async function pollUntil(page, expression, limitMs) {
  const end = Date.now() + limitMs;
  for (;;) {
    if (await page.evaluate(expression)) return true;
    if (Date.now() > end) return false;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A PNG of the element's box, or of the whole viewport, as the compositor shows it.
export async function screenshot(page, selector) {
  const target = selector ? await page.$(selector) : page;
  if (!target) throw new Error(`no element ${selector}`);
  return Buffer.from(await target.screenshot({ type: "png", omitBackground: false }));
}

// Ends the browser and the server. The browser's processes are a group of their own: it is
// asked to close, and what is left of that group is ended by its id.
export async function teardown({ browser, server }) {
  if (browser) {
    const pid = browser.process()?.pid;
    await Promise.race([browser.close().catch(() => {}), new Promise((resolve) => setTimeout(resolve, 10000))]);
    if (pid) {
      try {
        process.kill(-pid, "SIGKILL");
      } catch {
        // already gone
      }
    }
  }
  if (server) await new Promise((resolve) => server.close(resolve));
}
