// What the platform core keeps between calls: the libraries the GL loader loaded by name. Each
// backend keeps its own state in its folder, and the stand-ins theirs (platform/stand_ins). Only
// the program-wide objects the program itself names live elsewhere: Application, the `gl`
// table, the generator and DecimalSeparator.
#pragma once

#include <cstdint>
#include <string>

// A library loaded at run time by name.
struct LoadedLibrary {
  std::string name;
  void* handle = nullptr;
  uint32_t errorCode = 0;  // the operating-system error of a failed load
  std::string loadError;   // why it is not loaded, naming it; empty once loaded
};

struct PlatformState {
  LoadedLibrary glLibrary, gluLibrary;
};

extern PlatformState platformState;
