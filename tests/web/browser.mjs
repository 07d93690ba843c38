// Debian's chromium, headless, with WebGL on SwiftShader, driven over the DevTools protocol by
// puppeteer-core; pages served from a folder on 127.0.0.1 only. The browser tests (through
// page_driver.mjs) and the browser benchmarks share it.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const chromiumBinary = "/usr/bin/chromium";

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
};

// Serves the files under root, and nothing else, on 127.0.0.1 at a port the system chooses.
export async function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(base, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        "Content-Type": contentTypes[path.extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-store",
      });
      response.end(data);
    });
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// Starts the browser. options.lang sets the page's language (navigator.language, Intl),
// options.args adds switches (e.g. --disable-webgl), options.env adds to the environment.
export async function launch(options = {}) {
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

// A new tab at viewport width by height CSS pixels and the device pixel ratio, collecting what
// the page says on its console and every error it throws.
export async function openPage(browser, url, { width = 800, height = 600, deviceScaleFactor = 1 } = {}) {
  const page = await browser.newPage();
  const messages = [];
  page.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on("pageerror", (error) => messages.push({ type: "pageerror", text: String(error?.message ?? error) }));
  page.on("requestfailed", (request) =>
    messages.push({ type: "requestfailed", text: `${request.url()}: ${request.failure()?.errorText}` }));
  page.quendrelMessages = messages;
  await page.setViewport({ width, height, deviceScaleFactor });
  await page.goto(url, { waitUntil: "load", timeout: 120000 });
  return page;
}

// The console's errors and the page's uncaught exceptions and failed requests so far.
export function pageErrors(page) {
  return page.quendrelMessages.filter((message) => message.type !== "log" && message.type !== "info" &&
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
