// The operating-system error: the last failure a platform call recorded, raised as an exception.
#pragma once

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>

class EOSError : public std::runtime_error {
 public:
  EOSError(uint32_t code, const std::string& message) : std::runtime_error(message), ErrorCode(code) {}
  uint32_t ErrorCode;
};

class EAssertionFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Platform calls record why they failed; a success leaves the record alone.
void SetLastError(uint32_t code, std::string text);
uint32_t GetLastError();
const std::string& GetLastErrorText();

// "System Error. Code: N.\n<text>", or "A call to an OS function failed" for code 0.
[[noreturn]] void RaiseLastOSError();

// Throws EAssertionFailed with the message and the place of the check.
void Assert(bool condition, const char* message, std::source_location where = std::source_location::current());
