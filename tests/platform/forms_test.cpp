// The window framework's core on the null backend: the turns of the loop, the close road, the
// guarded handlers, the error box and the teardown, whatever the window system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/null/call_log.h"
#include "platform/null/null_platform.h"

namespace {

using testing::ElementsAre;

class RecordingForm : public TForm {
 public:
  RecordingForm() : TForm({212, 151, 320, 200, "Forms test"}) {
    OnCreate = [](TObject*) { LogCall("OnCreate"); };
    OnDestroy = [](TObject*) { LogCall("OnDestroy"); };
    OnKeyPress = [this](TObject*, char& key) {
      LogCall("OnKeyPress", {std::to_string(key)});
      if (key == 27) Close();
    };
  }
};

// The calls of the loop and of the form's handlers.
const std::vector<std::string> kLoop = {"platformShowWindow",    "platformRunFrames",  "platformTakeMessage",
                                        "platformDispatchMessage", "platformWaitMessage", "platformHideWindow",
                                        "platformDestroyWindow", "platformStop",       "OnCreate",
                                        "OnDestroy",             "OnKeyPress",         "OnIdle",
                                        "platformShowMessageBox"};

class Forms : public testing::Test {
 protected:
  void SetUp() override {
    nullReset();
    Application->Initialize();
    Application->CreateForm(form_);
    window_ = form_->Handle();
  }
  // The form goes with the loop's teardown, whether or not the test ran the loop.
  void TearDown() override {
    if (ran_) return;
    nullPostMessage(nullCloseRequest(window_));
    Application->Run();
  }

  // The loop, on a cleared log.
  void Run() {
    ClearCallLog();
    ran_ = true;
    Application->Run();
  }

  // An idle handler that logs each call and leaves Done as given.
  void IdleLeavingDone(bool leave) {
    Application->OnIdle = [leave](TObject*, bool& done) {
      LogCall("OnIdle", {done ? "true" : "false"});
      done = leave;
    };
  }

  RecordingForm* form_ = nullptr;
  HWND window_ = nullptr;
  bool ran_ = false;
};

TEST_F(Forms, TheFirstFormIsCreatedHiddenAndRunsItsCreationHandler) {
  EXPECT_THAT(CallLog(), ElementsAre("platformStart", "OnCreate", "platformCreateWindow(Forms test)=window1"));
}

// The order of the loop, which every backend sees: waiting messages one per turn, then one
// idle call with Done true; left true, the loop waits, and takes the next message once it
// arrives. The close comes once no message waits, and the teardown hides the form before its
// handler and destroys the window after it.
TEST_F(Forms, EachTurnTakesOneMessageThenIdlesThenWaits) {
  IdleLeavingDone(true);
  nullPostMessage(nullKey(window_, 'a'));
  nullPostMessage(nullKey(window_, 'b'));
  nullPostWhenWaiting(nullKey(window_, 27));
  nullPostWhenWaiting(nullKey(window_, 'c'));
  Run();
  EXPECT_THAT(CallLogOf(kLoop),
              ElementsAre("platformShowWindow(window1)", "platformRunFrames=false",
                          "platformTakeMessage=key(window1,97)", "platformDispatchMessage(key(window1,97))",
                          "OnKeyPress(97)", "platformTakeMessage=key(window1,98)",
                          "platformDispatchMessage(key(window1,98))", "OnKeyPress(98)", "platformTakeMessage=none",
                          "OnIdle(true)", "platformWaitMessage", "platformTakeMessage=key(window1,27)",
                          "platformDispatchMessage(key(window1,27))", "OnKeyPress(27)", "platformTakeMessage=none",
                          "platformHideWindow(window1)", "OnDestroy", "platformDestroyWindow(window1)",
                          "platformStop"));
}

// Done left false: the next turn comes at once, with no wait.
TEST_F(Forms, AnIdleHandlerThatClearsDoneIsCalledAgainWithoutWaiting) {
  int calls = 0;
  Application->OnIdle = [&](TObject*, bool& done) {
    EXPECT_TRUE(done) << "the framework sets Done before each call";
    done = false;
    if (++calls == 3) Application->Terminate();
  };
  Run();
  EXPECT_EQ(calls, 3);
  EXPECT_THAT(CallLogOf({"platformWaitMessage"}), ElementsAre());
}

// Asked to end, the loop never waits for a message that may never come, Done or not.
TEST_F(Forms, TerminateFromTheIdleHandlerEndsWithoutWaiting) {
  Application->OnIdle = [](TObject*, bool&) { Application->Terminate(); };
  Run();
  EXPECT_THAT(CallLogOf({"platformWaitMessage", "OnDestroy"}), ElementsAre("OnDestroy"));
}

TEST_F(Forms, TheCloseRequestEndsTheLoopWithOneDestruction) {
  nullPostMessage(nullCloseRequest(window_));
  Run();
  EXPECT_THAT(CallLogOf(kLoop),
              ElementsAre("platformShowWindow(window1)", "platformRunFrames=false",
                          "platformTakeMessage=closeRequest(window1)", "platformDispatchMessage(closeRequest(window1))",
                          "platformTakeMessage=none", "platformHideWindow(window1)", "OnDestroy",
                          "platformDestroyWindow(window1)", "platformStop"));
}

// What waits behind the close request is still handed on, and a second request ends nothing
// twice.
TEST_F(Forms, MessagesWaitingBehindTheCloseRequestAreTakenBeforeTheOneTeardown) {
  nullPostMessage(nullCloseRequest(window_));
  nullPostMessage(nullKey(window_, 27));
  Run();
  EXPECT_THAT(CallLogOf({"OnKeyPress", "OnDestroy"}), ElementsAre("OnKeyPress(27)", "OnDestroy"));
}

TEST_F(Forms, AWindowDestroyedFromOutsideEndsTheProgramCleanly) {
  nullPostMessage(nullWindowDestroyed(window_));
  Run();
  EXPECT_THAT(CallLogOf({"OnIdle", "OnDestroy", "platformStop"}), ElementsAre("OnDestroy", "platformStop"));
}

// Where the system runs the loop (a page), Run hands the frame over and returns; each frame the
// system runs is one turn of the same loop, and the last one tears down.
TEST_F(Forms, ABackendThatRunsTheFramesItselfGetsTheSameLoopOneFrameACall) {
  nullRunFramesItself(true);
  IdleLeavingDone(false);
  Run();
  EXPECT_THAT(CallLogOf(kLoop), ElementsAre("platformShowWindow(window1)", "platformRunFrames=true"));
  ClearCallLog();
  EXPECT_TRUE(nullRunFrame());
  EXPECT_THAT(CallLogOf(kLoop), ElementsAre("platformTakeMessage=none", "OnIdle(true)"));
  ClearCallLog();
  nullPostMessage(nullKey(window_, 27));
  EXPECT_FALSE(nullRunFrame());
  EXPECT_THAT(CallLogOf(kLoop),
              ElementsAre("platformTakeMessage=key(window1,27)", "platformDispatchMessage(key(window1,27))",
                          "OnKeyPress(27)", "platformTakeMessage=none", "platformHideWindow(window1)", "OnDestroy",
                          "platformDestroyWindow(window1)", "platformStop"));
  EXPECT_FALSE(nullRunFrame()) << "the loop has ended";
}

// A move to a screen of another scaling reaches the form as a message of its own: the window
// has its new DPI by the time the handler runs.
TEST_F(Forms, ADpiChangeReachesTheFormWithTheNewDpi) {
  form_->OnDpiChanged = [this](TObject* sender) {
    LogCall("OnDpiChanged", {std::to_string(form_->Dpi()), sender == form_ ? "the form" : "another"});
  };
  nullPostMessage(nullDpiChanged(window_, 144));
  nullPostMessage(nullCloseRequest(window_));
  Run();
  EXPECT_THAT(CallLogOf({"platformDispatchMessage", "OnDpiChanged"}),
              ElementsAre("platformDispatchMessage(dpiChanged(window1,144))", "OnDpiChanged(144,the form)",
                          "platformDispatchMessage(closeRequest(window1))"));
}

// Shown in the error box, owned by the main form's window and titled after the program; the
// loop goes on.
TEST_F(Forms, AnErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
  form_->OnKeyPress = [](TObject*, char&) { throw std::runtime_error("key went wrong"); };
  form_->OnDpiChanged = [](TObject*) { throw std::runtime_error("dpi went wrong"); };
  int calls = 0;
  Application->OnIdle = [&](TObject*, bool& done) {
    done = false;
    if (++calls == 1) throw std::runtime_error("idle went wrong");
    Application->Terminate();
  };
  nullPostMessage(nullKey(window_, 'x'));
  nullPostMessage(nullDpiChanged(window_, 120));
  Run();
  EXPECT_EQ(calls, 2);
  EXPECT_THAT(CallLogOf({"platformShowMessageBox", "OnDestroy"}),
              ElementsAre("platformShowMessageBox(window1,Quendrel,key went wrong)",
                          "platformShowMessageBox(window1,Quendrel,dpi went wrong)",
                          "platformShowMessageBox(window1,Quendrel,idle went wrong)", "OnDestroy"));
}

TEST_F(Forms, AnErrorEscapingTheDestructionHandlerIsShownAndTeardownEnds) {
  form_->OnDestroy = [](TObject*) { throw std::runtime_error("destroy went wrong"); };
  nullPostMessage(nullCloseRequest(window_));
  Run();
  EXPECT_THAT(CallLogFrom("platformHideWindow(window1)"),
              ElementsAre("platformHideWindow(window1)", "platformShowMessageBox(window1,Quendrel,destroy went wrong)",
                          "platformDestroyWindow(window1)", "platformStop"));
}

// A program that cannot reach its window system says why in the core's box, with its title,
// and ends with status 1; the null backend's box says it on standard error.
// A process of its own ends there: where none can be made (in the browser), this is left out.
#if GTEST_HAS_DEATH_TEST
TEST(FormsStart, AFailedStartIsShownInTheBoxAndEndsTheProgram) {
  nullReset();
  nullFailCall("platformStart", 0);
  EXPECT_EXIT(Application->Initialize(), testing::ExitedWithCode(1),
              "Quendrel: scripted failure in platformStart");
  nullReset();
}
#endif

// Sizes stated at 96 DPI, at another: to the nearest pixel, halves away from zero.
TEST(FormsDpi, ScalesStatedSizesToTheNearestPixel) {
  struct Case {
    int32_t pixels, dpi, scaled;
  };
  for (const Case& c : {Case{648, 96, 648}, Case{648, 144, 972}, Case{514, 144, 771}, Case{212, 144, 318},
                        Case{151, 144, 227}, Case{12, 144, 18}, Case{151, 120, 189}, Case{12, 72, 9},
                        Case{-151, 144, -227}})
    EXPECT_EQ(ScaledToDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " pixels at " << c.dpi << " DPI";
}

// The client size is the window's once it exists, the stored size before.
TEST(FormsWithoutWindow, ClientSizeAndDpi) {
  nullReset();
  Application->Initialize();
  nullSetScreen(300, 100, 120);
  TForm form({212, 151, 648, 514, "Sizes"});
  EXPECT_EQ(form.ClientWidth(), 648);
  EXPECT_EQ(form.ClientHeight(), 514);
  EXPECT_EQ(form.Dpi(), 120) << "the system's, with no window yet";
  nullSetClientSize(form.Handle(), 200, 50);
  EXPECT_EQ(form.ClientWidth(), 200);
  EXPECT_EQ(form.ClientHeight(), 50);
  EXPECT_EQ(form.Dpi(), 120);
}

}  // namespace
