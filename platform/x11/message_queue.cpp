// The message queue on X: the events of the program's connection.
#include <X11/Xutil.h>

#include "platform/backend.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_state.h"

bool platformTakeMessage() {
  if (!XPending(x11State.display)) return false;
  XNextEvent(x11State.display, &x11State.event);
  return true;
}

void platformDispatchMessage() {
  XEvent& event = x11State.event;
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  NativeWindow* window = x11WindowOf(event.xany.window);
  if (window == nullptr) return;
  switch (event.type) {
    case ClientMessage:
      if (event.xclient.message_type == x11State.atoms.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == x11State.atoms.wmDeleteWindow)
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

// Blocks until an event arrives but leaves it queued: the next turn takes it.
void platformWaitMessage() {
  XEvent next;
  XPeekEvent(x11State.display, &next);
}

// A desktop: the core loops.
bool platformRunFrames(bool (*)()) { return false; }

bool platformLoopYields() { return false; }
