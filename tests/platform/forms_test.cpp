// The window framework's core on the null backend: the turns of the loop, the close road, the
// guarded handlers, the error box and the teardown, whatever the window system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/null/null_platform.h"
#include "tests/support/call_log.h"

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
const std::vector<std::string> kLoop = {"platformShowWindow",     "platformTakeMessage",   "platformDispatchMessage",
                                        "platformWaitMessage",    "platformPostQuitMessage", "platformHideWindow",
                                        "platformDestroyWindow",  "platformStop",          "OnCreate",
                                        "OnDestroy",              "OnKeyPress",            "OnIdle",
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

// Waiting messages one per turn, then one idle call with Done true; left true, the loop waits,
// and takes the next message once it arrives. The close request's quit message comes after
// the messages before it, and the teardown hides the form before its handler, and destroys
// the window after it.
TEST_F(Forms, EachTurnTakesOneMessageThenIdlesThenWaits) {
  IdleLeavingDone(true);
  nullPostMessage(nullKey(window_, 'a'));
  nullPostMessage(nullKey(window_, 'b'));
  nullPostWhenWaiting(nullKey(window_, 27));
  nullPostWhenWaiting(nullKey(window_, 'c'));
  Run();
  EXPECT_THAT(CallLogOf(kLoop),
              ElementsAre("platformShowWindow(window1)", "platformTakeMessage=key(window1,97)",
                          "platformDispatchMessage(key(window1,97))", "OnKeyPress(97)",
                          "platformTakeMessage=key(window1,98)", "platformDispatchMessage(key(window1,98))",
                          "OnKeyPress(98)", "platformTakeMessage=none", "OnIdle(true)", "platformWaitMessage",
                          "platformTakeMessage=key(window1,27)", "platformDispatchMessage(key(window1,27))",
                          "OnKeyPress(27)", "platformPostQuitMessage", "platformTakeMessage=quit",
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

TEST_F(Forms, TheCloseRequestEndsTheLoopWithOneDestruction) {
  nullPostMessage(nullCloseRequest(window_));
  Run();
  EXPECT_THAT(CallLogOf(kLoop), ElementsAre("platformShowWindow(window1)", "platformTakeMessage=closeRequest(window1)",
                                            "platformDispatchMessage(closeRequest(window1))", "platformPostQuitMessage",
                                            "platformTakeMessage=quit", "platformHideWindow(window1)", "OnDestroy",
                                            "platformDestroyWindow(window1)", "platformStop"));
}

// A second request while the first is on its way posts no second quit message.
TEST_F(Forms, TerminatePostsTheQuitMessageOnce) {
  nullPostMessage(nullCloseRequest(window_));
  nullPostMessage(nullKey(window_, 27));
  Run();
  EXPECT_THAT(CallLogOf({"platformPostQuitMessage", "OnDestroy"}), ElementsAre("platformPostQuitMessage", "OnDestroy"));
}

TEST_F(Forms, AWindowDestroyedFromOutsideEndsTheProgramCleanly) {
  nullPostMessage(nullWindowDestroyed(window_));
  Run();
  EXPECT_THAT(CallLogOf({"platformPostQuitMessage", "OnDestroy", "platformStop"}),
              ElementsAre("platformPostQuitMessage", "OnDestroy", "platformStop"));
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
