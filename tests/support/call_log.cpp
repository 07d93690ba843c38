#include "tests/support/call_log.h"

std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

void LogCall(std::string call) { CallLog().push_back(std::move(call)); }
