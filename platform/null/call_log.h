// The null backend's record of calls. The tests' recorders of GL and of the physics library
// write into it too, so a test sees how platform, GL and physics calls interleave. Each entry is
// kept structured and as one line of text.
#pragma once

#include <string>
#include <vector>

// One call as its recorder saw it.
struct LoggedCall {
  std::string name;
  std::vector<std::string> arguments;  // each as text: reals shortest, GL enums in hex
  std::string result;                  // empty when the call returned nothing worth keeping
};

// The entry as text: the name, "(a,b,...)" when there are arguments, "=result" when there is
// a result, such as "NewtonCreateBox(1,1,1,null)=shape2". Tests compare sequences this way.
std::string CallText(const LoggedCall& call);

// The log as text, and the same entries structured, for a test that looks at one argument.
const std::vector<std::string>& CallLog();
const std::vector<LoggedCall>& LoggedCalls();
void ClearCallLog();

void LogCall(std::string name, std::vector<std::string> arguments = {}, std::string result = {});
// Runs before each call is logged (never for what it logs itself), so a test can log changes
// of state that no call shows. Null stops it.
void WatchCallLog(void (*watch)());

// The calls to the functions named, in the order made: the log as seen by a test that is
// about those alone.
std::vector<std::string> CallLogOf(const std::vector<std::string>& names);
// The calls from the first that reads `first` to the end; empty when none does.
std::vector<std::string> CallLogFrom(const std::string& first);
// The calls up to and including the first that reads `last`; the whole log when none does.
std::vector<std::string> CallLogUntil(const std::string& last);

// The shortest text that reads back as exactly this double: 0.1 is "0.1", 0.1f is
// "0.10000000149011612".
std::string ShortestReal(double value);
