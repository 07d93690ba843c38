// The page around the program: it fetches and compiles quendrel.wasm as early as it can, shows
// how far loading has come, says in words why the program cannot start when it cannot, and
// holds the notes the program's backend gives (platform/web/*.cpp calls Module.pageNote and
// Module.pageState). Every message goes to the console too. No inline script or style and no
// eval: the page runs under a strict Content-Security-Policy.
"use strict";

var Module = (() => {
  const wasmFile = "quendrel.wasm";
  const serveCommand = "python3 -m http.server --bind 127.0.0.1 8000";
  const page = {};

  // The page's regions as soon as the parser has made them: this script runs before them.
  const withElement = (id, action) => {
    const element = document.getElementById(id);
    if (element || document.readyState !== "loading") action(element);
    else document.addEventListener("DOMContentLoaded", () => action(document.getElementById(id)), { once: true });
  };

  // A note under the canvas, in the polite live region; null text removes it. A note that
  // lands below the view is scrolled into it.
  const pageNote = (id, text) => {
    withElement("status", (region) => {
      let note = document.getElementById(id);
      if (text === null) {
        note?.remove();
        return;
      }
      if (!note) {
        note = document.createElement("p");
        note.id = id;
        region.append(note);
      }
      note.textContent = text;
      if (note.getBoundingClientRect().bottom > window.innerHeight) note.scrollIntoView({ block: "nearest" });
    });
  };

  // The loading note is in the page itself, seen from the first paint on; it shows only where
  // this script runs, and takes the place of the note for a page whose scripts never ran.
  document.documentElement.classList.add("scripted");
  const stopLoading = () => {
    pageNote("loading", null);
    withElement("progress", (bar) => bar?.remove());
  };

  // Why the program cannot go on, above the canvas, in the assertive live region; the canvas
  // goes, since nothing more will be drawn on it.
  // The first problem is the cause: whatever fails after it follows from it.
  const problem = (text) => {
    if (page.problem) return;
    page.problem = text;
    console.error("quendrel: " + text);
    stopLoading();
    withElement("quendrel", (canvas) => canvas.setAttribute("hidden", ""));
    withElement("problem", (region) => {
      const line = document.createElement("p");
      line.textContent = text;
      region.append(line);
    });
  };

  const reload = " Reload the page to try again.";

  const progress = (loaded, total) => {
    const percent = total > 0 ? Math.min(100, Math.floor((loaded * 100) / total)) : -1;
    if (percent === page.percent) return;
    page.percent = percent;
    withElement("progress", (bar) => {
      if (!bar) return;
      bar.hidden = false;
      // Without a size to measure against, the bar says only that loading goes on.
      if (percent < 0) {
        bar.removeAttribute("value");
        bar.textContent = "";
      } else {
        bar.value = percent;
        bar.textContent = percent + " %";
      }
    });
  };

  // The response, counted as it arrives. The copy is declared WebAssembly whatever the server
  // said the file was, so that a server without the type still gets streaming compilation.
  const counted = (response) => {
    const length = Number(response.headers.get("Content-Length"));
    // A compressed transfer counts decompressed bytes against the compressed length.
    const total = response.headers.get("Content-Encoding") ? 0 : length;
    let loaded = 0;
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          progress(total, total);
          controller.close();
          return;
        }
        loaded += value.byteLength;
        progress(loaded, total);
        controller.enqueue(value);
      },
      cancel: (reason) => reader.cancel(reason),
    });
    return new Response(body, { headers: { "Content-Type": "application/wasm" } });
  };

  // The fetch and the compilation start now, while the page and quendrel.js are still loading.
  const compile = () => {
    if (typeof WebAssembly !== "object") {
      problem("Quendrel needs WebAssembly, which this browser does not have or has turned off.");
      return null;
    }
    return fetch(wasmFile, { credentials: "same-origin" }).then(
      (response) => {
        if (!response.ok) {
          const answer = (response.status + " " + response.statusText).trim();
          throw new Error("Quendrel could not be loaded: " + wasmFile + ": the server answered " + answer + "." + reload);
        }
        const streamed = response.body && WebAssembly.compileStreaming;
        return (streamed ? WebAssembly.compileStreaming(counted(response))
                         : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)))
          .catch((error) => {
            throw new Error("Quendrel could not be started: the browser would not run " + wasmFile + " (" + error + ")." + reload);
          });
      },
      (error) => {
        throw new Error("Quendrel could not be loaded: " + wasmFile + ": " + error.message + "." + reload);
      });
  };

  const fromDisk = location.protocol === "file:";
  if (fromDisk) {
    problem("Quendrel cannot run from a page opened as a file: the browser does not let such a page load its " +
            "WebAssembly. Serve the folder over HTTP instead, for example with \"" + serveCommand + "\" in it, " +
            "then open http://127.0.0.1:8000/.");
  }
  const compiled = fromDisk ? null : compile();
  compiled?.catch((error) => problem(error.message));

  // A script that does not arrive says only that it did not: the server says why.
  window.addEventListener("error", (event) => {
    const script = event.target;
    if (!(script instanceof HTMLScriptElement) || fromDisk) return;
    const name = script.getAttribute("src");
    fetch(script.src, { method: "HEAD", cache: "no-store" }).then(
      (response) => problem("Quendrel could not be loaded: " + name + ": " +
                            (response.ok ? "the browser refused it"
                                         : "the server answered " + (response.status + " " + response.statusText).trim()) +
                            "." + reload),
      (error) => problem("Quendrel could not be loaded: " + name + ": " + error.message + "." + reload));
  }, true);
  // What fails in the program itself comes through the module's quit or abort. An error nothing
  // caught stops the start only when quendrel.js throws it before the program runs; any other
  // (a listener of this page or of someone else's script) leaves the loop running and the
  // canvas drawing, so the page keeps it to the console.
  const moduleScript = new URL("quendrel.js", document.baseURI).href;
  const strayError = (message) => {
    if (!page.problem) console.warn("quendrel: a script error that Quendrel runs on past: " + message);
  };
  window.addEventListener("error", (event) => {
    if (event.target !== window) return;
    if (!page.started && event.filename === moduleScript) problem("Quendrel stopped: " + event.message + "." + reload);
    else strayError(event.message);
  });
  window.addEventListener("unhandledrejection", (event) => strayError(String(event.reason?.message ?? event.reason)));

  return {
    pageNote,
    // The program's state, each time it changes: loading is over at the first picture, at an
    // error box, or at the end; at the end, what was said of the canvas goes with it.
    pageState: (state) => {
      if (state.presented > 0 || state.state !== "running") stopLoading();
      if (state.state === "ended") withElement("status", (region) => region.replaceChildren());
    },
    // The module compiled above, instantiated with the imports quendrel.js brings. A failed
    // fetch or compilation has been said already.
    instantiateWasm: (imports, receive) => {
      compiled?.then((module) => WebAssembly.instantiate(module, imports).then(
        (instance) => receive(instance, module),
        (error) => problem("Quendrel could not be started: " + error.message + "." + reload)), () => {})
        .catch((error) => problem("Quendrel could not be started: " + (error?.message ?? error) + "." + reload));
      return {};
    },
    onRuntimeInitialized: () => {
      page.started = true;
    },
    onAbort: (what) => problem("Quendrel stopped: " + what + "." + reload),
    // The program's own failure, an exception out of main or a frame, ends its loop; an exit
    // with status 0 is no failure.
    quit: (status, toThrow) => {
      if (status !== 0) problem("Quendrel stopped: " + (toThrow?.message ?? toThrow) + "." + reload);
      throw toThrow;
    },
  };
})();
