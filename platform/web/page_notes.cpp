/*
 * Relays notes to the console and to the page script's hook.
 */
#include "platform/web/page_notes.h"

#include <emscripten.h>

namespace {

// UTF8ToString turns a null pointer into an empty string, hence the explicit null.
EM_JS(void, webShowPageNote, (const char* id, const char* text), {
  if (text) console.log("quendrel: " + UTF8ToString(text));
  if (typeof Module.pageNote === "function") Module.pageNote(UTF8ToString(id), text ? UTF8ToString(text) : null);
});

}  // namespace

void webPageNote(const char* id, const char* text) { webShowPageNote(id, text); }
