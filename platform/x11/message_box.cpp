/*
 * Shows an error in a window on a second X connection and blocks until the user dismisses it. One
 * Box carries the state through the helpers: its lines and font come first, because Layout
 * measures them, and the window is created only then, because its size comes from the layout.
 * After mapping, RunBox takes the events, paints when the server asks for it and returns on a
 * dismissal. The entry function then frees what it made and closes the connection.
 */
#include "platform/x11/message_box.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/backend.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_state.h"
#include "platform/x11/x_properties.h"

namespace {

// The gap between the box's edges, the text and the button.
constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMinimumWidth = 240;

struct Box {
  Display* display;
  Window window;
  XftDraw* draw;
  // The desktop's font; with none installed, the server's own "fixed", which every X server
  // has built in whatever fonts the client's system lacks.
  XftFont* font;
  // Null while the Xft font is in use. After OpenFont succeeds exactly one of the two fonts is
  // set, and TextWidth and DrawText choose their drawing calls by this one.
  XFontStruct* coreFont;
  int ascent, descent;
  XftColor text;
  unsigned long face, shadow;
  GC gc;
  std::vector<std::string> lines;
  int width, height, lineHeight;
  // The button's top left corner, in window coordinates.
  int buttonX, buttonY;
};

// A closing newline adds no empty line: "a\nb\n" gives two lines. An empty text gives one empty
// line, so Layout still reserves a row.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

int TextWidth(const Box& box, const std::string& text) {
  if (box.coreFont != nullptr) return XTextWidth(box.coreFont, text.data(), static_cast<int>(text.size()));
  XGlyphInfo extents;
  XftTextExtentsUtf8(box.display, box.font, reinterpret_cast<const FcChar8*>(text.data()),
                     static_cast<int>(text.size()), &extents);
  return extents.xOff;
}

void DrawText(Box& box, int x, int baseline, const std::string& text) {
  if (box.coreFont == nullptr) {
    XftDrawStringUtf8(box.draw, &box.text, box.font, x, baseline, reinterpret_cast<const FcChar8*>(text.data()),
                      static_cast<int>(text.size()));
    return;
  }
  // Paint uses the same GC for the button's outline, so the text colour has to be set again before
  // each string.
  XSetForeground(box.display, box.gc, box.text.pixel);
  XDrawString(box.display, box.window, box.gc, x, baseline, text.data(), static_cast<int>(text.size()));
}

// Xft first; the core font only when fontconfig finds nothing. False when neither opens.
bool OpenFont(Box& box, int screen) {
  box.font = XftFontOpenName(box.display, screen, "sans-serif:pixelsize=13");
  if (box.font != nullptr) {
    box.ascent = box.font->ascent;
    box.descent = box.font->descent;
    return true;
  }
  box.coreFont = XLoadQueryFont(box.display, "fixed");
  if (box.coreFont == nullptr) return false;
  box.ascent = box.coreFont->ascent;
  box.descent = box.coreFont->descent;
  return true;
}

void CloseFont(Box& box) {
  if (box.font != nullptr) XftFontClose(box.display, box.font);
  if (box.coreFont != nullptr) XFreeFont(box.display, box.coreFont);
}

// Stacks margin, text, margin, button, margin. With one short line, ascent 12 and descent 3, a
// line is 17 high, the box is 240 by 16 + 17 + 16 + 26 + 16 = 91, and the button starts at (80,
// 49). The font must be open by now.
void Layout(Box& box) {
  box.lineHeight = box.ascent + box.descent + 2;
  int textWidth = 0;
  for (const std::string& line : box.lines) textWidth = std::max(textWidth, TextWidth(box, line));
  box.width = std::max(kMinimumWidth, textWidth + 2 * kMargin);
  box.height = kMargin + static_cast<int>(box.lines.size()) * box.lineHeight + kMargin + kButtonHeight + kMargin;
  box.buttonX = (box.width - kButtonWidth) / 2;
  box.buttonY = box.height - kMargin - kButtonHeight;
}

void Paint(Box& box) {
  XClearWindow(box.display, box.window);
  for (size_t i = 0; i < box.lines.size(); ++i)
    DrawText(box, kMargin, kMargin + box.ascent + static_cast<int>(i) * box.lineHeight, box.lines[i]);
  XSetForeground(box.display, box.gc, box.shadow);
  XDrawRectangle(box.display, box.window, box.gc, box.buttonX, box.buttonY, kButtonWidth, kButtonHeight);
  const std::string ok = "OK";
  // Centres the label by its advance width and its font height. With ascent 12 and descent 3 the
  // baseline lies (26 + 12 - 3) / 2 = 17 below the button's top, leaving 5 pixels above the text
  // and 6 below.
  DrawText(box, box.buttonX + (kButtonWidth - TextWidth(box, ok)) / 2,
           box.buttonY + (kButtonHeight + box.ascent - box.descent) / 2, ok);
}

// The right and bottom edges are exclusive: a button at x = 80 takes 80 to 159.
bool OnButton(const Box& box, int x, int y) {
  return x >= box.buttonX && x < box.buttonX + kButtonWidth && y >= box.buttonY && y < box.buttonY + kButtonHeight;
}

void SetDialogProperties(Box& box, Window owner, const std::string& title, const XAtoms& atoms) {
  Display* display = box.display;
  x11SetCaption(display, box.window, title, atoms);
  XClassHint classHint{const_cast<char*>("quendrel"), const_cast<char*>("QuendrelError")};
  XSetClassHint(display, box.window, &classHint);
  // Xlib reads 32-bit property items as longs, and an Atom is an unsigned long, so its address can
  // be passed directly.
  XChangeProperty(display, box.window, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atoms.netWmWindowTypeDialog), 1);
  XChangeProperty(display, box.window, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atoms.netWmStateModal), 1);
  // The owner was created on another connection, but window ids hold for the whole server.
  if (owner != None) XSetTransientForHint(display, box.window, owner);
  Atom deleteWindow = atoms.wmDeleteWindow;
  XSetWMProtocols(display, box.window, &deleteWindow, 1);
  XSizeHints hints{};
  // Equal minimum and maximum ask the window manager to keep the size fixed; Layout runs only once
  // and nothing would move the button.
  hints.flags = PMinSize | PMaxSize;
  hints.min_width = hints.max_width = box.width;
  hints.min_height = hints.max_height = box.height;
  XSetWMNormalHints(display, box.window, &hints);
}

// Runs until the box is dismissed.
void RunBox(Box& box, Atom deleteWindow) {
  for (;;) {
    XEvent event;
    XNextEvent(box.display, &event);
    switch (event.type) {
      case Expose:
        // The count tells how many Expose events still follow. Paint redraws the whole box, so
        // once at the last of them is enough.
        if (event.xexpose.count == 0) Paint(box);
        break;
      case MapNotify:
        // X refuses the focus to a window that is not viewable, so this waits for the map.
        XSetInputFocus(box.display, box.window, RevertToParent, CurrentTime);
        break;
      case KeyPress: {
        // Index 0 is the key's unshifted symbol, so Shift or Caps Lock makes no difference.
        const KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Return || key == XK_KP_Enter || key == XK_space || key == XK_Escape) return;
        break;
      }
      case ButtonRelease:
        // Only the place of the release counts; presses are not selected for.
        if (event.xbutton.button == Button1 && OnButton(box, event.xbutton.x, event.xbutton.y)) return;
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) return;
        break;
    }
  }
}

}  // namespace

void x11ShowErrorBox(const char* displayName, Window owner, const std::string& title, const std::string& text) {
  Display* display = displayName ? XOpenDisplay(displayName) : nullptr;
  if (display == nullptr) {
    std::fprintf(stderr, "quendrel: %s\n", text.c_str());
    return;
  }
  const int screen = DefaultScreen(display);
  // Zeroed, because OpenFont leaves the font it did not open untouched and CloseFont tests both
  // pointers.
  Box box{};
  box.display = display;
  box.lines = SplitLines(text);
  if (!OpenFont(box, screen)) {
    std::fprintf(stderr, "quendrel: %s\n", text.c_str());
    XCloseDisplay(display);
    return;
  }
  Layout(box);
  // On a colormapped screen (8 bits) Xft draws its text over a colour allocated later as
  // solid bars; over white, one of the colours the screen starts with, it draws it right.
  Visual* visual = DefaultVisual(display, screen);
  const Colormap colormap = DefaultColormap(display, screen);
  box.face = visual->c_class == TrueColor ? x11NamedPixel(display, colormap, kButtonFaceColour) : WhitePixel(display, screen);
  box.shadow = x11NamedPixel(display, colormap, "#808080");
  box.window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, box.width, box.height, 0, 0, box.face);
  // Selected before the window is mapped, or the first MapNotify and Expose could be missed and
  // the box stay without focus and content.
  XSelectInput(display, box.window, ExposureMask | KeyPressMask | ButtonReleaseMask | StructureNotifyMask);
  const XAtoms atoms = x11InternAtoms(display);
  SetDialogProperties(box, owner, title, atoms);
  box.gc = XCreateGC(display, box.window, 0, nullptr);
  // An Xft font has no server font id; its text goes through box.draw instead of the GC.
  if (box.coreFont != nullptr) XSetFont(display, box.gc, box.coreFont->fid);
  box.draw = XftDrawCreate(display, box.window, visual, colormap);
  XftColorAllocName(display, visual, colormap, "black", &box.text);

  // Centre the box on the screen.
  XMoveWindow(display, box.window, (DisplayWidth(display, screen) - box.width) / 2,
              (DisplayHeight(display, screen) - box.height) / 2);
  XMapRaised(display, box.window);
  RunBox(box, atoms.wmDeleteWindow);

  // Each of these calls needs the connection, so closing it comes last.
  XftColorFree(display, visual, colormap, &box.text);
  XftDrawDestroy(box.draw);
  CloseFont(box);
  XFreeGC(display, box.gc);
  XDestroyWindow(display, box.window);
  XCloseDisplay(display);
}

void platformShowMessageBox(HWND owner, const std::string& title, const std::string& text) {
  Display* display = x11State.display;
  // Naming the program's own display puts the box on the server where the owner's id is valid.
  // With no connection the null name sends the text to standard error.
  x11ShowErrorBox(display ? DisplayString(display) : nullptr, owner ? owner->xid : None, title, text);
}
