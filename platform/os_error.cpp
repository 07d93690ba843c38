#include "platform/os_error.h"

#include <utility>

namespace {
uint32_t lastCode = 0;
std::string lastText;
}  // namespace

void SetLastError(uint32_t code, std::string text) {
  lastCode = code;
  lastText = std::move(text);
}

uint32_t GetLastError() { return lastCode; }

const std::string& GetLastErrorText() { return lastText; }

void RaiseLastOSError() {
  if (lastCode == 0) throw EOSError(0, "A call to an OS function failed");
  throw EOSError(lastCode, "System Error. Code: " + std::to_string(lastCode) + ".\n" + lastText);
}

void Assert(bool condition, const char* message, std::source_location where) {
  if (condition) return;
  throw EAssertionFailed(std::string(message) + " (" + where.file_name() + ", line " + std::to_string(where.line()) +
                         ")");
}
