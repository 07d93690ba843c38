// The operating-system error as the browser backend's stand-ins record it: a code and the
// stand-in's own text for it. GetLastError (platform/system_api.h) reads the code.
#pragma once

#include <cstdint>
#include <string>

// Records why a stand-in failed; a success leaves the record alone.
void webSetError(uint32_t code, std::string text);
