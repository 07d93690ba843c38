// The operating-system error, raised as an exception, and the assertion failure.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#if __has_include(<source_location>)
#include <source_location>
using SourceLocation = std::source_location;
#else
// Emscripten 3.1.6's C++ library has no <source_location>; its compiler's builtins give the
// same place.
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return {file, line};
  }
  constexpr const char* file_name() const { return file; }
  constexpr unsigned line() const { return lineNumber; }
  const char* file;
  unsigned lineNumber;
};
#endif

class EOSError : public std::runtime_error {
 public:
  EOSError(uint32_t code, const std::string& message) : std::runtime_error(message), ErrorCode(code) {}
  uint32_t ErrorCode;
};

class EAssertionFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "System Error. Code: N.\n<text>"; for code 0, "A call to an OS function failed", then the
// text, if any, on a line of its own.
[[noreturn]] void RaiseOSError(uint32_t code, const std::string& text);
// The same for the last failure a system call recorded, with the system's text for it.
[[noreturn]] void RaiseLastOSError();

// Throws EAssertionFailed with the message and the place of the check.
void Assert(bool condition, const char* message, SourceLocation where = SourceLocation::current());
