// One log of calls shared by every recorder and fake, so a test sees how GL calls, platform
// calls and physics calls interleave.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& CallLog();
void LogCall(std::string call);
// Runs before each call is logged (never for what it logs itself), so a test can log changes
// of state that no call shows. Null stops it.
void WatchCallLog(void (*watch)());

// The shortest text that reads back as exactly this double: 0.1 is "0.1", 0.1f is
// "0.10000000149011612".
std::string ShortestReal(double value);
