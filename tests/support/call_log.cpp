#include "tests/support/call_log.h"

#include <charconv>
#include <cmath>

std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {
void (*callWatch)() = nullptr;
bool watching = false;
}  // namespace

void WatchCallLog(void (*watch)()) { callWatch = watch; }

void LogCall(std::string call) {
  if (callWatch != nullptr && !watching) {
    watching = true;
    callWatch();
    watching = false;
  }
  CallLog().push_back(std::move(call));
}

std::string ShortestReal(double value) {
  if (std::isnan(value)) return "nan";  // the sign of a NaN carries no meaning
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
