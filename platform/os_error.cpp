#include "platform/os_error.h"

#include <utility>

#include "platform/platform_state.h"

void SetLastError(uint32_t code, std::string text) {
  platformState.lastErrorCode = code;
  platformState.lastErrorText = std::move(text);
}

uint32_t GetLastError() { return platformState.lastErrorCode; }

const std::string& GetLastErrorText() { return platformState.lastErrorText; }

void RaiseLastOSError() {
  const uint32_t code = platformState.lastErrorCode;
  if (code == 0) throw EOSError(0, "A call to an OS function failed");
  throw EOSError(code, "System Error. Code: " + std::to_string(code) + ".\n" + platformState.lastErrorText);
}

void Assert(bool condition, const char* message, std::source_location where) {
  if (condition) return;
  throw EAssertionFailed(std::string(message) + " (" + where.file_name() + ", line " + std::to_string(where.line()) +
                         ")");
}
