// The message queue on X: events of the program's connection, and the quit message, which X
// has not, posted beside them.
#include <X11/Xutil.h>

#include "platform/platform_state.h"
#include "platform/window_backend.h"
#include "platform/x11/native_window.h"

TakenMessage platformTakeMessage() {
  X11State& x11 = platformState.x11;
  if (XPending(x11.display)) {
    XNextEvent(x11.display, &x11.event);
    return TakenMessage::message;
  }
  if (!x11.quitPosted) return TakenMessage::none;
  x11.quitPosted = false;
  return TakenMessage::quit;
}

void platformDispatchMessage() {
  XEvent& event = platformState.x11.event;
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  NativeWindow* window = x11WindowOf(event.xany.window);
  if (window == nullptr) return;
  switch (event.type) {
    case ClientMessage:
      if (event.xclient.message_type == platformState.x11.atoms.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == platformState.x11.atoms.wmDeleteWindow)
        formsCloseRequest(window->form);
      break;
    case KeyPress: {
      // The character a key types: Esc and Ctrl+[ both give 27.
      char text[32];
      KeySym keysym;
      const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
      for (int i = 0; i < length; ++i) formsKeyCharacter(window->form, text[i]);
      break;
    }
    case ConfigureNotify:
      window->clientWidth = event.xconfigure.width;
      window->clientHeight = event.xconfigure.height;
      break;
    case DestroyNotify:
      window->xid = None;
      formsWindowGone(window->form);
      break;
  }
}

void platformWaitMessage() {
  X11State& x11 = platformState.x11;
  if (x11.quitPosted) return;
  // Blocks until an event arrives but leaves it queued: the next turn takes it.
  XEvent next;
  XPeekEvent(x11.display, &next);
}

void platformPostQuitMessage() { platformState.x11.quitPosted = true; }

void platformRunFrames(bool (*frame)()) {
  while (frame()) {
  }
}

bool platformLoopYields() { return false; }
