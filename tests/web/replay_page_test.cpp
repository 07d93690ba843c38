// The pose replay built for the browser, run in a real page in Debian's chromium: what the
// physics library prints there must be what the x86-64 Linux build prints, line for line, as
// under node (compare_replays).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/browser_page.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;

const std::string kPages = std::string(QUENDREL_WEB_BUILD) + "/pages";

TEST(ReplayPage, PrintsWhatTheLinuxBuildPrints) {
  ASSERT_TRUE(std::filesystem::exists(kPages + "/replay/pose_replay.wasm"))
      << kPages << "/replay has no replay page: build the browser tree first (scripts/test web)";
  const CommandResult linux = Shell(QUENDREL_POSE_REPLAY);
  ASSERT_EQ(linux.status, 0);
  const std::vector<std::string> expected = Lines(linux.output);
  ASSERT_GT(expected.size(), 500u);

  BrowserPage page(kPages, "replay/index.html");
  ASSERT_EQ(page.Error(), "");
  // A few seconds of work in a browser; minutes on a busy machine.
  ASSERT_TRUE(page.PollUntil("window.replay !== undefined", 900s)) << testing::PrintToString(page.Errors());
  EXPECT_EQ(page.Evaluate("window.replay.status").value_or(""), "0");
  const std::vector<std::string> printed = Lines(page.EvaluateString("window.replay.text").value_or(""));

  ASSERT_EQ(printed.size(), expected.size());
  size_t differing = 0, first = expected.size();
  for (size_t i = 0; i < expected.size(); ++i)
    if (printed[i] != expected[i] && differing++ == 0) first = i;
  EXPECT_EQ(differing, 0u) << "first at line " << first << "\n Linux:    " << expected[first].substr(0, 200)
                           << "\n chromium: " << (first < printed.size() ? printed[first].substr(0, 200) : "");
  EXPECT_TRUE(page.Errors().empty()) << testing::PrintToString(page.Errors());
}

}  // namespace
