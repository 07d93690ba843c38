// fontconfig with a configuration that names no font directory, as on a system with no font
// installed: it finds nothing. The configuration in force comes back afterwards.
#pragma once

#include <fontconfig/fontconfig.h>

class NoFontInstalled {
 public:
  NoFontInstalled() : saved_(FcConfigReference(nullptr)) {
    FcConfig* empty = FcConfigCreate();
    FcConfigSetCurrent(empty);
    FcConfigDestroy(empty);
  }
  ~NoFontInstalled() {
    FcConfigSetCurrent(saved_);
    FcConfigDestroy(saved_);
  }
  NoFontInstalled(const NoFontInstalled&) = delete;
  NoFontInstalled& operator=(const NoFontInstalled&) = delete;

 private:
  FcConfig* saved_;
};
