// The window framework on a real backend, seen from outside: the close roads, the keys, the
// idle calls, the error box and the window's place. The same cases on every backend; the
// backend's Outside declares what its system has, and a case on anything else is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/platform/conformance/conformance.h"

namespace conformance {
namespace {

// What the form saw, for the case to judge once the loop has ended.
struct Seen {
  std::string typed;  // the characters OnKeyPress got
  int destroyed = 0;
  bool hiddenAtDestroy = false;  // the window still existed, hidden, in OnDestroy
};
Seen seen;

class RecordingForm : public TForm {
 public:
  RecordingForm() : TForm({212, 151, 648, 514, "Conformance"}) {
    OnKeyPress = [this](TObject*, char& key) {
      seen.typed += key;
      if (key == 27) Close();
    };
    OnDestroy = [this](TObject*) {
      ++seen.destroyed;
      seen.hiddenAtDestroy = TheOutside().ExistsHidden(window);
    };
    window = Handle();
  }
  HWND window;
};

class Conformance : public testing::Test {
 protected:
  void SetUp() override {
    seen = Seen{};
    TheOutside().WatchThisThread();  // the backend's outside first: it may set the program's display
    Application->Initialize();
    Application->CreateForm(form_);
    ASSERT_NE(form_->window, nullptr) << "no window";
  }

  // A case that left before its loop ran (skipped, or failed at the start) ends what SetUp
  // began, or the next case would run the form left over.
  void TearDown() override {
    if (seen.destroyed != 0) return;
    Application->Terminate();
    Application->Run();
  }

  // Runs the loop with an idle handler that leaves Done false and calls turn, with the number of
  // the call, until the loop ends; a loop that has not ended in good time is ended, and the test
  // fails. Returns the number of idle calls.
  int RunTurning(const std::function<void(int call)>& turn) {
    int calls = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    Application->OnIdle = [&](TObject*, bool& done) {
      EXPECT_TRUE(done) << "the framework sets Done before each call";
      done = false;
      turn(++calls);
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the loop did not end in good time";
        Application->Terminate();
      }
      std::this_thread::sleep_for(1ms);
    };
    Application->Run();
    return calls;
  }

  RecordingForm* form_ = nullptr;
};

class CloseRoads : public Conformance, public testing::WithParamInterface<CloseRoad> {
 protected:
  // False when the road failed.
  bool Take(Road road) {
    Outside& outside = TheOutside();
    switch (road) {
      case Road::escape:
        return outside.Press(form_->window, Key::escape);
      case Road::ctrlBracket:
        return outside.Press(form_->window, Key::ctrlBracket);
      case Road::closeRequest:
        return outside.RequestClose(form_->window);
      case Road::formClose:
        form_->Close();
        return true;
      case Road::windowDestroyed:
        return outside.DestroyWindow(form_->window);
    }
    return false;
  }
};

// Each road ends the loop with one run of the destruction handler, which finds the window
// hidden and not yet destroyed, unless the road destroyed it.
TEST_P(CloseRoads, EndTheLoopWithOneDestruction) {
  if (!TheOutside().offers.Has(GetParam().road)) GTEST_SKIP() << "the system has no such road";
  bool taken = true;
  const int calls = RunTurning([&](int call) {
    if (call == 1 && !(taken = Take(GetParam().road))) Application->Terminate();
  });
  ASSERT_TRUE(taken) << "the road failed";
  EXPECT_GE(calls, 1) << "the loop never ran";
  EXPECT_EQ(seen.destroyed, 1);
  if (GetParam().windowLives) {
    EXPECT_TRUE(seen.hiddenAtDestroy) << "the handler runs hidden, before the window goes";
  }
}

INSTANTIATE_TEST_SUITE_P(Framework, CloseRoads, testing::ValuesIn(kCloseRoads), CaseName);

TEST_F(Conformance, OtherKeysReachTheFormAsTheirCharactersAndDoNotClose) {
  std::string expected;
  for (const TypedKey& other : kOtherKeys) expected += other.character;
  bool endedHere = false;
  RunTurning([&](int call) {
    if (call == 1) {
      for (const TypedKey& other : kOtherKeys) ASSERT_TRUE(TheOutside().Press(form_->window, other.key));
    }
    // Every key has been handled once the last one has arrived.
    if (seen.typed.size() >= expected.size() && !endedHere) {
      endedHere = true;
      Application->Terminate();
    }
  });
  EXPECT_EQ(seen.typed, expected);
  EXPECT_TRUE(endedHere) << "a key other than 27 ended the loop";
  EXPECT_EQ(seen.destroyed, 1);
}

// Left true, Done makes the loop sleep until the next message: it wakes for a key, and sleeps
// again. A loop that spun would call the handler without end.
TEST_F(Conformance, AnIdleHandlerThatLeavesDoneTrueSleepsUntilTheNextMessage) {
  Outside& outside = TheOutside();
  if (!outside.offers.loopBlocks) GTEST_SKIP() << "the system's loop never blocks";
  std::atomic<bool> keySeen = false;
  form_->OnKeyPress = [&](TObject*, char&) { keySeen = true; };
  int calls = 0;
  bool asleepAtStart = false, asleepAfterKey = false;
  bool pressed = false, closeRequested = false;
  std::thread outsider;
  const HWND window = form_->window;
  Application->OnIdle = [&](TObject*, bool& done) {
    EXPECT_TRUE(done);
    if (++calls == 1)
      outsider = std::thread([&, window] {
        asleepAtStart = PollUntil(kPatience, [&] { return outside.LoopAsleep(); });
        pressed = outside.Press(window, Key::letterA);
        asleepAfterKey = PollUntil(kPatience, [&] { return keySeen && outside.LoopAsleep(); });
        closeRequested = outside.RequestClose(window);
      });
  };
  Application->Run();
  outsider.join();
  ASSERT_TRUE(pressed) << "the key failed";
  ASSERT_TRUE(closeRequested) << "the close request failed";
  EXPECT_TRUE(asleepAtStart) << "the loop never slept after the first idle call";
  EXPECT_TRUE(asleepAfterKey) << "the loop never slept after the key";
  // At least once at start and once after the key. Each message the window gets (shown,
  // painted, the key) may wake the loop once more; a loop that spun would call it millions of
  // times.
  EXPECT_GE(calls, 2);
  EXPECT_LE(calls, 100);
}

TEST_F(Conformance, AnErrorEscapingTheIdleHandlerIsShownInOneBoxAndTheLoopGoesOn) {
  std::atomic<bool> dismissed = false;
  std::thread dismisser([&] { dismissed = TheOutside().DismissErrorBox(); });
  int calls = 0;
  Application->OnIdle = [&](TObject*, bool& done) {
    done = false;
    if (++calls == 1) throw std::runtime_error("idle went wrong");
    Application->Terminate();
  };
  Application->Run();
  dismisser.join();
  EXPECT_TRUE(dismissed) << "no error box";
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen.destroyed, 1);
}

// The stored place and size, stated at 96 DPI, taken at the screen's DPI: the window opens
// there, its frame included.
TEST_F(Conformance, TheWindowOpensAtItsStoredPlaceAndSizeAtTheScreensDpi) {
  std::optional<Place> place;
  int dpi = 0;
  RunTurning([&](int call) {
    if (call != 1) return;
    dpi = form_->Dpi();
    place = TheOutside().OuterPlace(form_->window);
    Application->Terminate();
  });
  ASSERT_TRUE(place.has_value()) << "the window never showed";
  EXPECT_EQ(place->x, ScaledToDpi(212, dpi));
  EXPECT_EQ(place->y, ScaledToDpi(151, dpi));
  EXPECT_EQ(place->width, ScaledToDpi(648, dpi));
  EXPECT_EQ(place->height, ScaledToDpi(514, dpi));
}

// Moved to a screen of another DPI, the window takes the place and size the system suggests.
TEST_F(Conformance, OnAScreenOfAnotherDpiTheWindowTakesThePlaceAndSizeTheSystemSuggests) {
  if (!TheOutside().offers.suggestsPlaceAtDpi) GTEST_SKIP() << "the system suggests no place at another DPI";
  const Place suggested{300, 200, 810, 643};  // 125 %
  bool moved = false;
  std::optional<Place> place;
  RunTurning([&](int call) {
    if (call != 1) return;
    moved = TheOutside().SuggestPlaceAtDpi(form_->window, 120, suggested);
    if (moved) place = TheOutside().OuterPlace(form_->window);
    Application->Terminate();
  });
  ASSERT_TRUE(moved) << "the move failed";
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->x, suggested.x);
  EXPECT_EQ(place->y, suggested.y);
  EXPECT_EQ(place->width, suggested.width);
  EXPECT_EQ(place->height, suggested.height);
}

}  // namespace
}  // namespace conformance
