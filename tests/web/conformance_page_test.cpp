// The window framework's conformance suite on the page's backend, in Debian's chromium: the
// cases of tests/platform/conformance that apply to a page, each in its own page
// (tests/web/conformance_page.cpp), the keys pressed as a user presses them. What a page has is
// kPageOffers; its window has no place on a screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/platform/conformance/conformance.h"
#include "tests/support/browser_page.h"

namespace conformance {
namespace {

using testing::IsEmpty;

const std::string kPages = std::string(QUENDREL_WEB_BUILD) + "/pages";
constexpr auto kPageWait = 120s;

// The key as the page's keyboard names it.
std::string KeyName(Key key) {
  switch (key) {
    case Key::escape:
      return "Escape";
    case Key::ctrlBracket:
      return "Control+[";
    case Key::letterA:
      return "a";
    case Key::enter:
      return "Enter";
    case Key::bracket:
      return "[";
  }
  return "";
}

class ConformanceInThePage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kPages + "/conformance/conformance_page.wasm"))
        << kPages << "/conformance has no test page: build the browser tree first (scripts/test web)";
  }

  // Opens the case's page; true once its module has started the case and its loop has run, as
  // the desktop cases take their roads from the first idle call.
  bool Open(const std::string& name) {
    page_.emplace(kPages, "conformance/conformance_page.html?case=" + name);
    return page_->PollUntil("window.conformance?.idleCalls >= 1", kPageWait);
  }
  bool Ended() { return page_->PollUntil("window.quendrelPage?.state === 'ended'", kPageWait); }
  int Number(const std::string& field) {
    return std::stoi(page_->Evaluate("window.conformance." + field).value_or("-1"));
  }
  bool Flag(const std::string& field) { return page_->Evaluate("window.conformance." + field) == "true"; }
  std::string Typed() { return page_->EvaluateString("window.conformance.typed").value_or(""); }

  std::optional<BrowserPage> page_;
};

class CloseRoadsInThePage : public ConformanceInThePage, public testing::WithParamInterface<CloseRoad> {};

// Where a desktop window closes on Ctrl+[, the page leaves Ctrl keys to the browser: the form
// sees nothing of it, and the keys after it still reach the form, Escape closing.
TEST_P(CloseRoadsInThePage, EndTheLoopWithOneDestruction) {
  const Road road = GetParam().road;
  if (!kPageOffers.Has(road) && road != Road::ctrlBracket) GTEST_SKIP() << "a page has no such road";
  ASSERT_TRUE(Open(GetParam().name)) << page_->Error();
  if (road == Road::ctrlBracket) {
    for (Key key : {Key::ctrlBracket, Key::letterA, Key::escape}) ASSERT_TRUE(page_->Press(KeyName(key)));
  }
  if (road == Road::escape) {
    ASSERT_TRUE(page_->Press(KeyName(Key::escape)));
  }
  ASSERT_TRUE(Ended()) << "the loop did not end";
  if (road == Road::ctrlBracket) {
    EXPECT_EQ(Typed(), "a\x1b") << "Ctrl+[ reached the form";
  }
  EXPECT_GE(Number("idleCalls"), 1) << "the loop never ran";
  EXPECT_EQ(Number("destroyed"), 1);
  EXPECT_EQ(Flag("hiddenAtDestroy"), GetParam().windowLives) << "the handler runs hidden, before the window goes";
  EXPECT_THAT(page_->Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Framework, CloseRoadsInThePage, testing::ValuesIn(kCloseRoads), CaseName);

TEST_F(ConformanceInThePage, OtherKeysReachTheFormAsTheirCharactersAndDoNotClose) {
  ASSERT_TRUE(Open("OtherKeys")) << page_->Error();
  std::string expected;
  for (const TypedKey& other : kOtherKeys) {
    ASSERT_TRUE(page_->Press(KeyName(other.key)));
    expected += other.character;
  }
  // The case ends the loop itself once every key has arrived.
  ASSERT_TRUE(Ended()) << "the keys never all arrived: \"" << Typed() << "\"";
  EXPECT_EQ(Typed(), expected);
  EXPECT_EQ(Number("destroyed"), 1);
}

// The page's box is a dialog in the page; OK, as the user presses it, lets the loop go on.
TEST_F(ConformanceInThePage, AnErrorEscapingTheIdleHandlerIsShownInOneBoxAndTheLoopGoesOn) {
  ASSERT_TRUE(Open("ErrorFromIdle")) << page_->Error();
  ASSERT_TRUE(page_->PollUntil("document.querySelectorAll('dialog[open]').length === 1", kPageWait))
      << "no error box";
  ASSERT_TRUE(page_->Press("Enter"));
  ASSERT_TRUE(Ended()) << "the loop did not go on";
  EXPECT_EQ(Number("idleCalls"), 2);
  EXPECT_EQ(Number("destroyed"), 1);
  EXPECT_EQ(page_->Evaluate("document.querySelectorAll('dialog').length"), "0") << "a second box";
}

}  // namespace
}  // namespace conformance
