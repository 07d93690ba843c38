// fontconfig with a configuration of the test's own, knowing the given font files and nothing
// else; with none, it is a system with no font installed and finds nothing. The configuration
// in force comes back afterwards.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

class OnlyFontFiles {
 public:
  explicit OnlyFontFiles(const std::vector<std::string>& files) : saved_(FcConfigReference(nullptr)) {
    FcConfig* config = FcConfigCreate();
    for (const std::string& file : files)
      listed_ = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str())) && listed_;
    FcConfigSetCurrent(config);
    FcConfigDestroy(config);
  }
  ~OnlyFontFiles() {
    FcConfigSetCurrent(saved_);
    FcConfigDestroy(saved_);
  }
  OnlyFontFiles(const OnlyFontFiles&) = delete;
  OnlyFontFiles& operator=(const OnlyFontFiles&) = delete;

  // Whether fontconfig took every file.
  bool Listed() const { return listed_; }

 private:
  FcConfig* saved_;
  bool listed_ = true;
};

class NoFontInstalled : public OnlyFontFiles {
 public:
  NoFontInstalled() : OnlyFontFiles({}) {}
};
