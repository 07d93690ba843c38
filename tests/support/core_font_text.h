// Text the X server drew in one of its character-cell core fonts ("fixed"), read back exactly:
// the server draws every character of the font once more, and each cell of the picture must
// be one of them.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/support/x_tools.h"

// The lines of text in image, top to bottom, each without the blanks around it; ink is the
// text's colour. Empty when the font is missing or not a character-cell font. A line that no
// placement of the cells reads whole comes back as "?".
std::vector<std::string> ReadCoreFontText(Display* display, const char* fontName, const Image& image,
                                          uint32_t ink = 0x000000);
