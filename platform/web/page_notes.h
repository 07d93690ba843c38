// What the backend says in the page beside the error box: short notes under the canvas, which
// the page's script (platform/web/page.js) shows in a live region so that screen readers
// announce them, and the same on the console. A page without that script gets the console.
#pragma once

// The note of that id, shown or replaced; a null text removes it (and says nothing).
void webPageNote(const char* id, const char* text);
