/*
 * Keeps the log as two parallel vectors, structured calls and their text, where the same index
 * means the same call. LogCall appends to both and ClearCallLog empties both, which lets CallLogOf
 * match names in one and copy lines from the other. CallLog and LoggedCalls return references to
 * the live vectors, while the filtered queries return copies that later calls do not change.
 */
#include "platform/null/call_log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  // The watch may call LogCall itself. The flag keeps that nested call from starting the watch
  // again, and what it logs lands ahead of the call that set it off.
  if (callWatch != nullptr && !watching) {
    watching = true;
    callWatch();
    watching = false;
  }
  calls.push_back(LoggedCall{std::move(name), std::move(arguments), std::move(result)});
  text.push_back(CallText(calls.back()));
}

std::vector<std::string> CallLogOf(const std::vector<std::string>& names) {
  std::vector<std::string> of;
  for (size_t i = 0; i < calls.size(); ++i)
    if (std::find(names.begin(), names.end(), calls[i].name) != names.end()) of.push_back(text[i]);
  return of;
}

std::vector<std::string> CallLogFrom(const std::string& first) {
  return std::vector<std::string>(std::find(text.begin(), text.end(), first), text.end());
}

std::vector<std::string> CallLogUntil(const std::string& last) {
  const auto end = std::find(text.begin(), text.end(), last);
  // The range's end is one past the match, so the match is included; without a match the end
  // iterator must not be advanced.
  return std::vector<std::string>(text.begin(), end == text.end() ? end : end + 1);
}

#if defined(__cpp_lib_to_chars)
std::string ShortestReal(double value) {
  if (std::isnan(value)) return "nan";  // the sign of a NaN carries no meaning
  char buffer[32];
  // to_chars writes no terminating null, so the text's end comes from result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
#else
// A C++ library without floating-point to_chars (the browser's): the same text, made with
// printf. to_chars writes the fewest digits that read back as the value, in plain or
// scientific notation, whichever is shorter, plain on a tie.
std::string ShortestReal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char scientific[32];
  // Precision 16 gives 17 significant digits, enough to identify every finite double, so the last
  // pass reads back exactly if no earlier one did.
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
    if (std::strtod(scientific, nullptr) == value) break;
  }
  const std::string text(scientific);
  const bool negative = std::signbit(value);
  const size_t mark = text.find('e');
  const int exponent = std::atoi(text.c_str() + mark + 1);
  std::string digits = text.substr(negative ? 1 : 0, mark - (negative ? 1 : 0));
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());

  std::string plain(negative ? "-" : "");
  if (exponent < 0) {
    // 0.00015 is 1.5e-04: digits "15" after three zeros.
    plain.append("0.").append(-exponent - 1, '0').append(digits);
  } else if (digits.size() <= size_t(exponent) + 1) {
    plain.append(digits).append(size_t(exponent) + 1 - digits.size(), '0');
  } else {
    plain.append(digits, 0, size_t(exponent) + 1).append(".").append(digits, size_t(exponent) + 1);
  }
  // 100000 stays "1e+05", five characters against six.
  return plain.size() <= text.size() ? plain : text;
}
#endif
