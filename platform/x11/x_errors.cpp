#include "platform/x11/x_errors.h"

#include <cstdio>
#include <string>

#include "platform/platform_state.h"
#include "platform/x11/last_error.h"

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
  if (platformState.x11.checkingXErrors) {
    if (!platformState.x11.xErrorSeen) {
      platformState.x11.xErrorSeen = true;
      platformState.x11.xErrorCode = event->error_code;
      platformState.x11.xErrorText = description;
    }
  } else {
    std::fprintf(stderr, "quendrel: %s\n", description.c_str());
  }
  return 0;
}

}  // namespace

void x11InstallErrorHandler() { XSetErrorHandler(RecordXError); }

void x11BeginCheckedRequests() {
  platformState.x11.checkingXErrors = true;
  platformState.x11.xErrorSeen = false;
}

bool x11EndCheckedRequests(Display* display) {
  XSync(display, False);
  platformState.x11.checkingXErrors = false;
  if (platformState.x11.xErrorSeen) x11SetError(platformState.x11.xErrorCode, platformState.x11.xErrorText);
  return !platformState.x11.xErrorSeen;
}
