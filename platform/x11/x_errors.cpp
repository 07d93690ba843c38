#include "platform/x11/x_errors.h"

#include <cstdio>
#include <string>

#include "platform/stand_ins/stand_ins.h"
#include "platform/x11/x11_state.h"

namespace {

// Major opcodes from 128 up belong to extensions, numbered by each server as it pleases.
constexpr int kFirstExtensionOpcode = 128;

// The name of the extension the server gave this major opcode; empty when none has it. It
// asks the server, so never from inside the error handler.
std::string ExtensionName(Display* display, int majorOpcode) {
  int count = 0;
  char** names = XListExtensions(display, &count);
  std::string found;
  for (int i = 0; i < count && found.empty(); ++i) {
    int opcode, firstEvent, firstError;
    if (XQueryExtension(display, names[i], &opcode, &firstEvent, &firstError) && opcode == majorOpcode)
      found = names[i];
  }
  if (names != nullptr) XFreeExtensionList(names);
  return found;
}

// Names from Xlib's error database: a core request by its opcode, an extension's request by
// "<extension>.<minor opcode>". Empty when the database has none.
std::string RequestName(Display* display, const std::string& key) {
  char name[256];
  XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
  return name;
}

// An extension's request is named when its extension's name is known, by number otherwise.
std::string DescribeXError(Display* display, const XErrorEvent& event, const std::string& extension) {
  char text[256];
  XGetErrorText(display, event.error_code, text, sizeof text);
  std::string description = std::string("X error: ") + text;
  const std::string major = std::to_string(event.request_code);
  const std::string minor = std::to_string(event.minor_code);
  if (event.request_code < kFirstExtensionOpcode) {
    const std::string name = RequestName(display, major);
    return description + " (request " + (name.empty() ? major : name) + ")";
  }
  if (extension.empty()) return description + " (request " + major + ", minor " + minor + ")";
  const std::string name = RequestName(display, extension + "." + minor);
  return description + " (" + extension + " request " + (name.empty() ? minor : name) + ")";
}

// Xlib forbids requests inside the handler, so an error outside a checked section is told
// without its extension's name; a checked section's is described once it has ended.
int RecordXError(Display* display, XErrorEvent* event) {
  X11State& x11 = x11State;
  if (!x11.checkingXErrors) {
    std::fprintf(stderr, "quendrel: %s\n", DescribeXError(display, *event, "").c_str());
  } else if (!x11.xErrorSeen) {
    x11.xErrorSeen = true;
    x11.xError = *event;
  }
  return 0;
}

}  // namespace

void x11InstallErrorHandler() { XSetErrorHandler(RecordXError); }

void x11BeginCheckedRequests() {
  x11State.checkingXErrors = true;
  x11State.xErrorSeen = false;
}

bool x11EndCheckedRequests(Display* display) {
  X11State& x11 = x11State;
  XSync(display, False);
  x11.checkingXErrors = false;
  if (!x11.xErrorSeen) return true;
  const XErrorEvent& error = x11.xError;
  const std::string extension =
      error.request_code >= kFirstExtensionOpcode ? ExtensionName(display, error.request_code) : "";
  standInSetError(error.error_code, DescribeXError(display, error, extension));
  return false;
}
