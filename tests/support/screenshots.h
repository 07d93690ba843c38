// Screenshots a test looked at, kept for when it fails.
#pragma once

#include <string>
#include <vector>

#include "tests/support/x_tools.h"

// The pictures a test looked at, the first and the latest under each name. Once the test has
// failed, SaveIfFailed writes them as PNG files under screenshots/<test name>/ beside the
// test binary and prints their paths.
class Screenshots {
 public:
  const Image& Keep(const std::string& what, Image image);
  void SaveIfFailed() const;

 private:
  struct Kept {
    std::string what;
    Image first, latest;
    int count = 0;
  };
  std::vector<Kept> kept_;
};
