/*
 * Turns Windows error codes into the system's message text and raises the thread's last error with
 * it.
 */
#include <string>

#include "platform/os_error.h"
#include "platform/system_api.h"
#include "platform/win32/win32_platform.h"

std::string win32ErrorText(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<char*>(&text), 0, nullptr);
  // For a code without a system text, length is 0 and text stays null, which gives an empty
  // message.
  std::string message(text != nullptr ? text : "", length);
  LocalFree(text);
  // The system ends its texts with a line break.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message;
}

void RaiseLastOSError() {
  const DWORD code = GetLastError();
  RaiseOSError(code, code != 0 ? win32ErrorText(code) : "");
}
