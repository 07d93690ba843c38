// One page in headless chromium, driven by another process over its standard input and output
// (tests/support/browser_page.h): serves a folder on 127.0.0.1, opens a page of it, then
// answers one request per line until told to close or its input ends.
//
//   node page_driver.mjs '{"root": ..., "path": "index.html", "lang": "de-DE", "args": [...],
//                          "env": {...}, "width": 800, "height": 600, "deviceScaleFactor": 1}'
//
// First line out: "ready <JSON {browserPid, url}>" or "failed <JSON message>". Requests are JSON
// objects with "op": evaluate {expression}, poll {expression, limitMs}, screenshot {selector,
// path}, errors, messages (all the console said), key {key}, close. Each answer is one line: "ok <JSON value>" or
// "error <JSON message>".
import readline from "node:readline";
import fs from "node:fs";
import { launch, openPage, pageErrors, pollUntil, screenshot, serve, teardown } from "./browser.mjs";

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
      return pageErrors(page).map((message) => `${message.type}: ${message.text}`);
    case "messages":
      return page.quendrelMessages.map((message) => `${message.type}: ${message.text}`);
    case "key":
      await page.keyboard.press(request.key);
      return true;
    default:
      throw new Error(`no request "${request.op}"`);
  }
}

for (const signal of ["SIGTERM", "SIGINT", "SIGHUP"])
  process.on(signal, () => close().finally(() => process.exit(1)));

try {
  const served = await serve(options.root);
  session.server = served.server;
  session.browser = await launch({ lang: options.lang, args: options.args, env: options.env });
  const url = `${served.origin}/${options.path ?? ""}`;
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
