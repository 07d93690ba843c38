/*
 * Creates, shows, hides and destroys the forms' top-level X windows. The live ones are listed in
 * x11State.windows, through which x11WindowOf leads from an event's window id back to its
 * NativeWindow. A window is created at its stored outer size; platformShowWindow then learns the
 * frame from the window manager, shrinks the client by it and maps the window. Before that,
 * x11AdoptVisual may replace the X window underneath: the NativeWindow pointer stays the same
 * while its xid changes.
 */
#include "platform/x11/native_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/window_icon.h"
#include "platform/x11/x11_state.h"
#include "platform/x11/x_errors.h"
#include "platform/x11/x_properties.h"

namespace {

// PropertyChangeMask is what lets RequestFrameExtents see its answer; StructureNotifyMask brings
// the ConfigureNotify and DestroyNotify that platformDispatchMessage handles.
constexpr long kEventMask = KeyPressMask | StructureNotifyMask | PropertyChangeMask | ExposureMask;
// The longest a show is held up by a window manager that lists the request as supported but does
// not answer it.
constexpr auto kFrameExtentsWait = std::chrono::milliseconds(500);
// Each size drawn as itself: a window manager scaling the largest down blurs its thin lines.
constexpr int kIconSizes[] = {16, 32, 48};

struct FrameExtents {
  long left = 0, right = 0, top = 0, bottom = 0;
};

void SetSizeHints(NativeWindow* window, int clientWidth, int clientHeight) {
  XSizeHints hints{};
  // The US flags mark place and size as the user's wish, which window managers tend to honour over
  // their own placement. With NorthWestGravity the position means the corner of the outer frame,
  // not of the client.
  hints.flags = USPosition | USSize | PWinGravity;
  hints.x = window->settings.left;
  hints.y = window->settings.top;
  hints.width = clientWidth;
  hints.height = clientHeight;
  hints.win_gravity = NorthWestGravity;
  XSetWMNormalHints(window->display, window->xid, &hints);
}

// The _NET_WM_ICON items: each size's width, height and pixels. Xlib takes 32-bit items as longs.
std::vector<long> IconProperty() {
  std::vector<long> icons;
  for (const int size : kIconSizes) {
    icons.push_back(size);
    icons.push_back(size);
    for (const uint32_t pixel : DrawWindowIcon(size)) icons.push_back(pixel);
  }
  return icons;
}

void SetIcon(NativeWindow* window) {
  // Drawn once: a window that adopts another visual is made again and carries the same icon.
  static const std::vector<long> icons = IconProperty();
  XChangeProperty(window->display, window->xid, x11State.atoms.netWmIcon, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icons.data()),
                  static_cast<int>(icons.size()));
}

// All of this hangs on the X window, not on the NativeWindow, so it has to be set again whenever
// xid is replaced.
void SetProperties(NativeWindow* window) {
  Display* display = window->display;
  x11SetCaption(display, window->xid, window->settings.caption, x11State.atoms);
  XClassHint classHint{const_cast<char*>("quendrel"), const_cast<char*>("Quendrel")};
  XSetClassHint(display, window->xid, &classHint);
  const long pid = getpid();
  XChangeProperty(display, window->xid, x11State.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  // With this protocol set, the close box sends a ClientMessage, which ends in formsCloseRequest;
  // without it the window manager may simply cut the connection.
  XSetWMProtocols(display, window->xid, &x11State.atoms.wmDeleteWindow, 1);
  SetIcon(window);
  SetSizeHints(window, window->settings.width, window->settings.height);
}

Window CreateXWindow(NativeWindow* window, Visual* visual, int depth, Colormap colormap) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = kEventMask;
  attributes.background_pixel = x11NamedPixel(window->display, colormap, kButtonFaceColour);
  // Needed when the visual's depth differs from the root's: the default border is copied from the
  // parent, and the server refuses that with BadMatch. The colormap must fit the visual for the
  // same reason.
  attributes.border_pixel = 0;
  attributes.colormap = colormap;
  return XCreateWindow(window->display, RootWindow(window->display, window->screen), window->settings.left,
                       window->settings.top, window->settings.width, window->settings.height, 0, depth,
                       InputOutput, visual, CWEventMask | CWBackPixel | CWBorderPixel | CWColormap, &attributes);
}

bool WindowManagerSupports(Display* display, int screen, Atom feature) {
  const std::vector<long> supported =
      x11ReadProperty32(display, RootWindow(display, screen), x11State.atoms.netSupported, XA_ATOM, 4096);
  return std::find(supported.begin(), supported.end(), static_cast<long>(feature)) != supported.end();
}

// The values come in the order left, right, top, bottom, as FrameExtents declares them. With any
// other number of values, extents stays as it was.
bool ReadFrameExtents(Display* display, Window xid, Atom property, FrameExtents& extents) {
  const std::vector<long> values = x11ReadProperty32(display, xid, property, XA_CARDINAL, 4);
  if (values.size() != 4) return false;
  extents = {values[0], values[1], values[2], values[3]};
  return true;
}

// Matches one property of one window, so XCheckIfEvent removes only that event and the others stay
// queued for platformTakeMessage.
Bool IsPropertyChange(Display*, XEvent* event, XPointer arg) {
  const auto* wanted = reinterpret_cast<const XPropertyEvent*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
         event->xproperty.atom == wanted->atom;
}

// Asks the window manager what frame it will put around the window. Without a window
// manager that answers, there is no frame.
FrameExtents RequestFrameExtents(NativeWindow* window) {
  Display* display = window->display;
  const Atom request = x11State.atoms.netRequestFrameExtents;
  const Atom property = x11State.atoms.netFrameExtents;
  FrameExtents extents;
  if (!WindowManagerSupports(display, window->screen, request)) return extents;

  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window->xid;
  message.xclient.message_type = request;
  message.xclient.format = 32;
  // Sent to the root window with these two masks, the message reaches the window manager, which
  // listens there.
  XSendEvent(display, RootWindow(display, window->screen), False, SubstructureNotifyMask | SubstructureRedirectMask,
             &message);
  XFlush(display);

  XPropertyEvent wanted{};
  wanted.window = window->xid;
  wanted.atom = property;
  const auto deadline = std::chrono::steady_clock::now() + kFrameExtentsWait;
  XEvent event;
  // XCheckIfEvent does not block, so poll does the sleeping, until data arrives or the time is up.
  // Unrelated events also wake it, so the remaining time is worked out anew each turn: after 200
  // ms, at most 300 are left.
  while (!XCheckIfEvent(display, &event, IsPropertyChange, reinterpret_cast<XPointer>(&wanted))) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return extents;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
  ReadFrameExtents(display, window->xid, property, extents);
  return extents;
}

}  // namespace

// The stored place and size are taken as they stand: X has no DPI of its own to scale by.
HWND platformCreateWindow(TForm* form, const WindowSettings& settings) {
  Display* display = x11State.display;
  // The braces zero the rest: no colormap of its own and pixel format 0, meaning none set.
  auto* window = new NativeWindow{};
  window->form = form;
  window->display = display;
  window->screen = DefaultScreen(display);
  window->screenDepth = DefaultDepth(display, window->screen);
  window->settings = settings;
  window->clientWidth = settings.width;
  window->clientHeight = settings.height;
  window->xid = CreateXWindow(window, DefaultVisual(display, window->screen), window->screenDepth,
                              DefaultColormap(display, window->screen));
  SetProperties(window);
  // From here on x11WindowOf finds the window, and its events reach the form.
  x11State.windows.push_back(window);
  return window;
}

bool x11AdoptVisual(NativeWindow* window, Visual* visual, int depth) {
  Display* display = window->display;
  // X requests are answered late, so a refusal shows only when the checked section ends. The old
  // window is kept until then and survives a failure unchanged.
  x11BeginCheckedRequests();
  const Colormap colormap = XCreateColormap(display, RootWindow(display, window->screen), visual, AllocNone);
  const Window replacement = CreateXWindow(window, visual, depth, colormap);
  if (!x11EndCheckedRequests(display)) {
    XDestroyWindow(display, replacement);
    XFreeColormap(display, colormap);
    return false;
  }
  // The DestroyNotify this causes carries the old id. As xid changes before events are dispatched
  // again, x11WindowOf no longer knows that id and the form is not told that its window is gone.
  XDestroyWindow(display, window->xid);
  if (window->colormap != None) XFreeColormap(display, window->colormap);
  window->xid = replacement;
  window->colormap = colormap;
  SetProperties(window);
  return true;
}

// Sizes the client so that client plus the window manager's frame matches the stored outer
// size, then maps the window at the stored position.
void platformShowWindow(HWND window) {
  if (window->xid == None) return;
  const FrameExtents frame = RequestFrameExtents(window);
  // A stored 800 by 600 with a frame of 4 left, 4 right, 24 top and 4 bottom gives a client of 792
  // by 572.
  const int clientWidth = static_cast<int>(window->settings.width - frame.left - frame.right);
  const int clientHeight = static_cast<int>(window->settings.height - frame.top - frame.bottom);
  XResizeWindow(window->display, window->xid, clientWidth, clientHeight);
  window->clientWidth = clientWidth;
  window->clientHeight = clientHeight;
  // Replaces the outer size set at creation, so that the window manager reads the client size when
  // the window is mapped.
  SetSizeHints(window, clientWidth, clientHeight);
  XMapWindow(window->display, window->xid);
  XFlush(window->display);
}

void platformHideWindow(HWND window) {
  if (window->xid == None) return;
  XUnmapWindow(window->display, window->xid);
  XFlush(window->display);
}

void platformDestroyWindow(HWND window) {
  std::vector<NativeWindow*>& live = x11State.windows;
  // Taken off the list before the delete, so a DestroyNotify still to come finds no window instead
  // of a dangling pointer.
  live.erase(std::remove(live.begin(), live.end(), window), live.end());
  if (window->xid != None) XDestroyWindow(window->display, window->xid);
  if (window->colormap != None) XFreeColormap(window->display, window->colormap);
  XFlush(window->display);
  delete window;
}

NativeWindow* x11WindowOf(Window xid) {
  for (NativeWindow* window : x11State.windows)
    if (window->xid == xid) return window;
  return nullptr;
}

// As the last ConfigureNotify gave it: an iconified X window keeps its size.
ClientSize platformClientSize(HWND window) { return {window->clientWidth, window->clientHeight}; }

// X has no DPI of its own to scale by: sizes stay as stated.
int32_t platformWindowDpi(HWND) { return kDefaultDpi; }
