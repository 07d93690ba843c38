/*
 * Turns X protocol errors into text and routes them by the flags in platformState: into its error
 * fields inside a checked section, to stderr otherwise. InstallXErrorHandler must run first, or
 * Xlib's default handler exits the process. One set of flags serves every section, so sections
 * cannot nest.
 */
#include "platform/x_errors.h"

#include <cstdio>
#include <string>

#include "platform/os_error.h"
#include "platform/platform_state.h"

namespace {

std::string DescribeXError(Display* display, const XErrorEvent& event) {
  char text[256];
  XGetErrorText(display, event.error_code, text, sizeof text);
  char request[256];
  const std::string major = std::to_string(event.request_code);
  XGetErrorDatabaseText(display, "XRequest", major.c_str(), major.c_str(), request, sizeof request);
  std::string description("X error: ");
  return description.append(text).append(" (request ").append(request).append(", minor ")
      .append(std::to_string(event.minor_code)).append(")");
}

int RecordXError(Display* display, XErrorEvent* event) {
  const std::string description = DescribeXError(display, *event);
  if (platformState.checkingXErrors) {
    // Keeps the section's first error; later ones are dropped.
    if (!platformState.xErrorSeen) {
      platformState.xErrorSeen = true;
      platformState.xErrorCode = event->error_code;
      platformState.xErrorText = description;
    }
  } else {
    std::fprintf(stderr, "quendrel: %s\n", description.c_str());
  }
  return 0;
}

}  // namespace

void InstallXErrorHandler() { XSetErrorHandler(RecordXError); }

void BeginCheckedXRequests() {
  platformState.checkingXErrors = true;
  platformState.xErrorSeen = false;
}

bool EndCheckedXRequests(Display* display) {
  // Errors arrive asynchronously; clearing the flag before this round trip would send late ones to
  // stderr.
  XSync(display, False);
  platformState.checkingXErrors = false;
  if (platformState.xErrorSeen) SetLastError(platformState.xErrorCode, platformState.xErrorText);
  return !platformState.xErrorSeen;
}
