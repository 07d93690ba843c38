#include "platform/x_errors.h"

#include <cstdio>
#include <string>

#include "platform/os_error.h"

namespace {

bool checking = false;
bool failed = false;
unsigned char failedCode = 0;
std::string failedText;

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
  if (checking) {
    if (!failed) {
      failed = true;
      failedCode = event->error_code;
      failedText = description;
    }
  } else {
    std::fprintf(stderr, "quendrel: %s\n", description.c_str());
  }
  return 0;
}

}  // namespace

void InstallXErrorHandler() { XSetErrorHandler(RecordXError); }

void BeginCheckedXRequests() {
  checking = true;
  failed = false;
}

bool EndCheckedXRequests(Display* display) {
  XSync(display, False);
  checking = false;
  if (failed) SetLastError(failedCode, failedText);
  return !failed;
}
