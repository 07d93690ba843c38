/*
 * Keeps two records of the same calls, one structured and one as text such as name(a,b)=result.
 * LogCall appends to both and ClearCallLog empties both, so an index means the same call in
 * either. CallLogFrom and CallLogUntil search the text by whole line and return copies.
 */
#include "tests/support/call_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
std::vector<std::string> text;
std::vector<LoggedCall> calls;
void (*callWatch)() = nullptr;
bool watching = false;
}  // namespace

std::string CallText(const LoggedCall& call) {
  std::string line = call.name;
  for (size_t i = 0; i < call.arguments.size(); ++i) line.append(i == 0 ? "(" : ",").append(call.arguments[i]);
  if (!call.arguments.empty()) line += ")";
  if (!call.result.empty()) line.append("=").append(call.result);
  return line;
}

const std::vector<std::string>& CallLog() { return text; }
const std::vector<LoggedCall>& LoggedCalls() { return calls; }

void ClearCallLog() {
  text.clear();
  calls.clear();
}

void WatchCallLog(void (*watch)()) { callWatch = watch; }

void LogCall(std::string name, std::vector<std::string> arguments, std::string result) {
  // The watcher may log calls itself. The flag keeps those from running it again and recursing
  // without end, and they land ahead of the call being logged.
  if (callWatch != nullptr && !watching) {
    watching = true;
    callWatch();
    watching = false;
  }
  calls.push_back(LoggedCall{std::move(name), std::move(arguments), std::move(result)});
  text.push_back(CallText(calls.back()));
}

std::vector<std::string> CallLogFrom(const std::string& first) {
  return std::vector<std::string>(std::find(text.begin(), text.end(), first), text.end());
}

std::vector<std::string> CallLogUntil(const std::string& last) {
  const auto end = std::find(text.begin(), text.end(), last);
  // With no match the whole log comes back, where CallLogFrom returns nothing.
  return std::vector<std::string>(text.begin(), end == text.end() ? end : end + 1);
}

std::string ShortestReal(double value) {
  if (std::isnan(value)) return "nan";  // the sign of a NaN carries no meaning
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
