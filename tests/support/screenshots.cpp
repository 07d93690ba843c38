/*
 * Keep collects pictures under their names in the order the names first appear, and SaveIfFailed
 * turns that list into numbered PNG files. A repeated name replaces only the latest picture, so
 * memory stays at two images a name. SaveIfFailed has to run while the test is still current,
 * because the directory is named after it.
 */
#include <gtest/gtest.h>

#include "tests/support/screenshots.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

// The reference points into kept_: a new name may move the elements, and the same name overwrites
// latest.
const Image& Screenshots::Keep(const std::string& what, Image image) {
  auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.what == what; });
  if (kept == kept_.end()) {
    kept_.push_back({what, std::move(image), {}, 1});
    return kept_.back().first;
  }
  ++kept->count;
  kept->latest = std::move(image);
  return kept->latest;
}

void Screenshots::SaveIfFailed() const {
  if (!testing::Test::HasFailure() || kept_.empty()) return;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Parameterized tests have slashes in their names, which would otherwise create nested
  // directories.
  std::replace(name.begin(), name.end(), '/', '_');
  // Beside the test binary, inside the build directory, wherever the test was started from.
  const std::filesystem::path directory =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots" / name;
  std::filesystem::remove_all(directory);  // a picture of an earlier run would mislead
  std::filesystem::create_directories(directory);
  int number = 0;
  for (const Kept& kept : kept_) {
    std::string base = std::to_string(++number) + "-" + kept.what;
    std::replace(base.begin(), base.end(), ' ', '-');
    const std::string first = (directory / (base + ".png")).string();
    std::printf("Screenshot kept: %s\n", SavePng(kept.first, first).c_str());
    // A picture kept once has no latest; kept three times as "main window", it gives
    // 1-main-window.png and 1-main-window-latest-of-3.png.
    if (kept.count < 2) continue;
    const std::string latest = (directory / (base + "-latest-of-" + std::to_string(kept.count) + ".png")).string();
    std::printf("Screenshot kept: %s\n", SavePng(kept.latest, latest).c_str());
  }
}
