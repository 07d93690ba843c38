// What the stand-ins keep between calls (platform/stand_ins/stand_ins.h): the live fonts, the
// last error and whether the built-in font has been announced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LogicalFont;

struct StandInState {
  // The live fonts, so that a stale or foreign handle is refused without reading through it.
  std::vector<LogicalFont*> fonts;
  uint32_t lastErrorCode = 0;
  std::string lastErrorText;
  bool builtinFontAnnounced = false;  // said once a run
};

extern StandInState standIns;
