// The window framework for real, on a private X server: the close roads, the idle calls and
// the error box.
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/x11/native_window.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/x_server.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// A second thread here talks to the server while the loop or the error box runs, each on a
// connection of its own; Xlib's shared state still needs its locks, taken before any call.
[[maybe_unused]] const Status xlibLocks = XInitThreads();

class RecordingForm : public TForm {
 public:
  RecordingForm() : TForm({212, 151, 320, 200, "Framework test"}) {
    OnKeyPress = [this](TObject*, char& key) {
      if (key == 27) Close();
    };
    OnDestroy = [this](TObject*) {
      ++destroyed;
      XWindowAttributes attributes;
      windowAliveAtDestroy = window->xid != None &&
                             XGetWindowAttributes(window->display, window->xid, &attributes) &&
                             attributes.map_state == IsUnmapped;
    };
    window = Handle();
  }
  static inline int destroyed = 0;
  static inline bool windowAliveAtDestroy = false;
  HWND window;
};

class Framework : public testing::Test {
 public:
  void SendKey(Window target, KeySym symbol, unsigned modifiers) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = observer_;
    event.xkey.window = target;
    event.xkey.root = DefaultRootWindow(observer_);
    event.xkey.keycode = XKeysymToKeycode(observer_, symbol);
    event.xkey.state = modifiers;
    event.xkey.same_screen = True;
    XSendEvent(observer_, target, False, KeyPressMask, &event);
    XFlush(observer_);
  }

  void SendDeleteWindow(Window target) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(observer_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(observer_, "WM_DELETE_WINDOW", False));
    XSendEvent(observer_, target, False, NoEventMask, &event);
    XFlush(observer_);
  }

 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.Name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server_.Name().c_str(), 1);
    Application->Initialize();
    observer_ = XOpenDisplay(server_.Name().c_str());
    RecordingForm::destroyed = 0;
    RecordingForm::windowAliveAtDestroy = false;
  }
  void TearDown() override { XCloseDisplay(observer_); }

  // Runs the loop; the road is taken from the first idle call. A loop that does not end
  // in good time is ended, and the test fails. Returns the number of idle calls.
  int RunWithRoad(std::function<void(RecordingForm*)> road) {
    RecordingForm* form = nullptr;
    Application->CreateForm(form);
    int calls = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    Application->OnIdle = [&](TObject*, bool& done) {
      EXPECT_TRUE(done);
      done = false;
      if (++calls == 1) road(form);
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the close road did not end the loop";
        Application->Terminate();
      }
      std::this_thread::sleep_for(1ms);
    };
    Application->Run();
    return calls;
  }

  XServer server_{XServerOptions{.windowManager = false}};
  Display* observer_ = nullptr;
};

TEST_F(Framework, EveryCloseRoadEndsTheLoopWithOneDestruction) {
  struct Road {
    const char* name;
    std::function<void(Framework*, RecordingForm*)> take;
  };
  const Road roads[] = {
      {"Escape", [](Framework* f, RecordingForm* form) { f->SendKey(form->window->xid, XK_Escape, 0); }},
      {"Ctrl+[", [](Framework* f, RecordingForm* form) { f->SendKey(form->window->xid, XK_bracketleft, ControlMask); }},
      {"WM_DELETE_WINDOW", [](Framework* f, RecordingForm* form) { f->SendDeleteWindow(form->window->xid); }},
      {"Close", [](Framework*, RecordingForm* form) { form->Close(); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    if (road.name != roads[0].name) Application->Initialize();
    RecordingForm::destroyed = 0;
    EXPECT_GE(RunWithRoad([&](RecordingForm* form) { road.take(this, form); }), 1) << "the loop never ran";
    EXPECT_EQ(RecordingForm::destroyed, 1);
    EXPECT_TRUE(RecordingForm::windowAliveAtDestroy) << "the handler runs hidden, before the window goes";
  }
}

TEST_F(Framework, OtherKeysDoNotClose) {
  RecordingForm* form = nullptr;
  Application->CreateForm(form);
  const auto keyPress = form->OnKeyPress;
  std::string seen;
  form->OnKeyPress = [&](TObject* sender, char& key) {
    seen += key;
    keyPress(sender, key);
  };
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  bool endedHere = false;
  Application->OnIdle = [&](TObject*, bool& done) {
    done = false;
    if (seen.empty() && !endedHere) {
      SendKey(form->window->xid, XK_a, 0);
      SendKey(form->window->xid, XK_Return, 0);
      SendKey(form->window->xid, XK_bracketleft, 0);
      seen = "sent:";
    }
    // Every key has been handled once the last one has arrived.
    if (seen.back() == '[' || std::chrono::steady_clock::now() > deadline) {
      endedHere = true;
      Application->Terminate();
    }
    std::this_thread::sleep_for(1ms);
  };
  Application->Run();
  EXPECT_EQ(seen, "sent:a\r[");
  EXPECT_TRUE(endedHere) << "a key other than 27 ended the loop";
  EXPECT_EQ(RecordingForm::destroyed, 1);
}

TEST_F(Framework, AWindowDestroyedFromOutsideEndsTheProgramCleanly) {
  EXPECT_GE(RunWithRoad([&](RecordingForm* form) {
              XDestroyWindow(observer_, form->window->xid);
              XFlush(observer_);
            }),
            1);
  EXPECT_EQ(RecordingForm::destroyed, 1);
}

// Whether the thread is asleep, as a loop blocked waiting for the next event is; a loop that
// spun would be running or ready to run.
bool Asleep(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t nameEnd = line.rfind(')');
  return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S';
}

TEST_F(Framework, IdleThatLeavesDoneTrueSleepsUntilTheNextEvent) {
  RecordingForm* form = nullptr;
  Application->CreateForm(form);
  const Window target = form->window->xid;
  std::atomic<bool> keySeen = false;
  form->OnKeyPress = [&](TObject*, char&) { keySeen = true; };
  const pid_t loop = gettid();
  int calls = 0;
  bool asleepAtStart = false, asleepAfterKey = false;
  std::thread sender;
  Application->OnIdle = [&](TObject*, bool& done) {
    EXPECT_TRUE(done);
    if (++calls == 1)
      sender = std::thread([&, target] {
        asleepAtStart = PollUntil(kPatience, [&] { return Asleep(loop); });
        SendKey(target, XK_a, 0);
        asleepAfterKey = PollUntil(kPatience, [&] { return keySeen && Asleep(loop); });
        SendDeleteWindow(target);
      });
  };
  Application->Run();
  sender.join();
  EXPECT_TRUE(asleepAtStart) << "the loop never slept after the first idle call";
  EXPECT_TRUE(asleepAfterKey) << "the loop never slept after the key";
  // At least once at start and once after the key. Each event the window gets (map, expose,
  // the key) may wake the loop once more; a loop that spun would call it millions of times.
  EXPECT_GE(calls, 2);
  EXPECT_LE(calls, 100);
}

TEST_F(Framework, AnErrorEscapingTheIdleHandlerIsShownAndTheLoopGoesOn) {
  RecordingForm* form = nullptr;
  Application->CreateForm(form);
  int calls = 0;
  int boxes = 0;
  std::thread dismisser([&] {
    const Window box = WaitForWindow(observer_, "QuendrelError", kPatience);
    if (box == None) return;
    ++boxes;
    SendKey(box, XK_Return, 0);
  });
  Application->OnIdle = [&](TObject*, bool& done) {
    done = false;
    if (++calls == 1) throw std::runtime_error("idle went wrong");
    Application->Terminate();
  };
  Application->Run();
  dismisser.join();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(calls, 2);
}

// Sizes stated at 96 DPI, at another: to the nearest pixel, halves away from zero. X has no
// DPI of its own, so forms stay at 96 there.
TEST(Dpi, ScalesStatedSizesToTheNearestPixel) {
  struct Case {
    int32_t pixels, dpi, scaled;
  };
  for (const Case& c : {Case{648, 96, 648}, Case{648, 144, 972}, Case{514, 144, 771}, Case{212, 144, 318},
                        Case{151, 144, 227}, Case{12, 144, 18}, Case{151, 120, 189}, Case{12, 72, 9},
                        Case{-151, 144, -227}})
    EXPECT_EQ(ScaledToDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " pixels at " << c.dpi << " DPI";
  EXPECT_EQ(TForm({212, 151, 648, 514, "DPI"}).Dpi(), kDefaultDpi);
}

}  // namespace
