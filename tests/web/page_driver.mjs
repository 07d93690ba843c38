// One page in headless chromium (or Firefox), driven by another process over its standard input
// and output (tests/support/browser_page.h): serves a folder on 127.0.0.1 (or opens it from
// disk), opens a page of it, then answers one request per line until told to close or its
// input ends.
//
//   node page_driver.mjs '{"root": ..., "path": "index.html", "browser": "chromium", "lang": "de-DE",
//                          "args": [...], "env": {...}, "width": 800, "height": 600,
//                          "deviceScaleFactor": 1, "headers": {...}, "missing": [...],
//                          "substitutes": {...}, "truncated": [...], "javaScript": true, "downloadKbps": 0,
//                          "fromDisk": false}'
//
// First line out: "ready <JSON {browserPid, url}>" or "failed <JSON message>". Requests are JSON
// objects with "op": evaluate {expression}, poll {expression, limitMs}, screenshot {selector,
// path}, errors, messages (all the console said), key {key, "Control+[" with its modifiers},
// viewport {width, height, deviceScaleFactor}, and in chromium metrics (the main thread's task
// seconds and the clock's, "<task> <clock>") and accessibility (the accessibility tree's nodes,
// each "role|name|live", live naming the politeness of the live region it is in); close. Each
// answer is one line: "ok <JSON value>" or "error <JSON message>".
import readline from "node:readline";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { launch, openPage, pageErrors, pageMessages, pollUntil, screenshot, serve, teardown } from "./browser.mjs";

const options = JSON.parse(process.argv[2] ?? "{}");
const session = {};
let closing = null;

function say(word, value) {
  process.stdout.write(`${word} ${JSON.stringify(value ?? null)}\n`);
}

async function close() {
  closing ??= teardown(session);
  await closing;
}

// The DevTools protocol's session for the page, made once.
async function devtools() {
  session.devtools ??= await session.page.createCDPSession();
  return session.devtools;
}

// Every node of the accessibility tree that is not ignored, with the live region it is in.
async function accessibilityNodes() {
  const { nodes } = await (await devtools()).send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => node.properties?.find((entry) => entry.name === name)?.value?.value;
  const live = (node) => {
    for (let at = node; at; at = byId.get(at.parentId)) {
      const value = property(at, "live");
      if (value && value !== "off") return value;
    }
    return "";
  };
  return nodes.filter((node) => !node.ignored)
    .map((node) => `${node.role?.value ?? ""}|${node.name?.value ?? ""}|${live(node)}`);
}

async function answer(request) {
  const page = session.page;
  switch (request.op) {
    case "evaluate":
      return page.evaluate(request.expression);
    case "poll":
      return pollUntil(page, request.expression, request.limitMs);
    case "screenshot":
      fs.writeFileSync(request.path, await screenshot(page, request.selector));
      return true;
    case "errors":
      return (await pageErrors(page)).map((message) => `${message.type}: ${message.text}`);
    case "messages":
      return (await pageMessages(page)).map((message) => `${message.type}: ${message.text}`);
    case "key": {
      // "Control+[": the modifiers held down around the last key.
      const keys = request.key.split(/\+(?=.)/);
      const pressed = keys.pop();
      for (const modifier of keys) await page.keyboard.down(modifier);
      await page.keyboard.press(pressed);
      for (const modifier of keys.reverse()) await page.keyboard.up(modifier);
      return true;
    }
    case "viewport":
      await page.setViewport({ width: request.width, height: request.height, deviceScaleFactor: request.deviceScaleFactor });
      return true;
    case "metrics": {
      const protocol = await devtools();
      await protocol.send("Performance.enable");
      const { metrics } = await protocol.send("Performance.getMetrics");
      const value = (name) => metrics.find((metric) => metric.name === name)?.value ?? NaN;
      return `${value("TaskDuration")} ${value("Timestamp")}`;
    }
    case "accessibility":
      return accessibilityNodes();
    default:
      throw new Error(`no request "${request.op}"`);
  }
}

for (const signal of ["SIGTERM", "SIGINT", "SIGHUP"])
  process.on(signal, () => close().finally(() => process.exit(1)));

try {
  let url = pathToFileURL(path.join(options.root, options.path ?? "")).href;
  if (!options.fromDisk) {
    const served = await serve(options.root, options);
    session.server = served.server;
    url = `${served.origin}/${options.path ?? ""}`;
  }
  session.browser = await launch({ browser: options.browser, lang: options.lang, args: options.args, env: options.env });
  session.page = await openPage(session.browser, url, options);
  say("ready", { browserPid: session.browser.process()?.pid ?? 0, url });
} catch (error) {
  say("failed", String(error?.stack ?? error));
  await close();
  process.exit(1);
}

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  let request;
  try {
    request = JSON.parse(line);
    if (request.op === "close") break;
    say("ok", await answer(request));
  } catch (error) {
    say("error", String(error?.message ?? error));
  }
}
await close();
say("ok", true);
process.exit(0);
