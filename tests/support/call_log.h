// One log of calls shared by every recorder and fake, so a test sees how GL calls, platform
// calls and physics calls interleave.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& CallLog();
void LogCall(std::string call);
