// A modal error box with one OK button.
#pragma once

#include <X11/Xlib.h>

#include <string>

// Opens its own connection to the display, so the caller's event queue is left untouched, and
// returns once OK, Enter, Space, Esc or the close box has closed the box. The text is in the
// desktop's sans-serif font, or in the server's own "fixed" when no font is installed. Without
// a display, or a font, the text goes to standard error.
void x11ShowErrorBox(const char* displayName, Window owner, const std::string& title, const std::string& text);
