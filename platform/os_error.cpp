/*
 * Turns error codes and failed checks into exceptions whose messages carry the details. Nothing is
 * thrown for a check that holds.
 */
#include "platform/os_error.h"

void RaiseOSError(uint32_t code, const std::string& text) {
  if (code == 0) throw EOSError(0, text.empty() ? "A call to an OS function failed" : "A call to an OS function failed\n" + text);
  // The line break after the code stays even when the text is empty.
  throw EOSError(code, "System Error. Code: " + std::to_string(code) + ".\n" + text);
}

void Assert(bool condition, const char* message, SourceLocation where) {
  if (condition) return;
  throw EAssertionFailed(std::string(message) + " (" + where.file_name() + ", line " + std::to_string(where.line()) +
                         ")");
}
