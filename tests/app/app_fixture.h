// The main window on the null backend, with the real window framework and GL loader, and the
// recording physics library: every platform, GL and physics call lands in one log.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/null/call_log.h"
#include "platform/null/null_platform.h"
#include "tests/fakes/recording_physics.h"
#include "tests/support/recording_gl.h"

// The idle handler and the timer are installed by assignment, which no recorder can see. This
// watch logs each change of them before the next call, and at LogHandleChanges().
inline void LogHandleChanges() {
  static bool idleInstalled = false;
  static THiResTimer* timer = nullptr;
  if (static_cast<bool>(Application->OnIdle) != idleInstalled) {
    idleInstalled = !idleInstalled;
    LogCall(idleInstalled ? "idle handler installed" : "idle handler removed");
  }
  if (Timer != timer) {
    if (timer != nullptr) LogCall("Timer freed");
    timer = Timer;
    if (timer != nullptr) LogCall("Timer created, LastTime=" + std::to_string(timer->LastTime));
  }
}

// Calls that hold the expected ones in their order, others between them allowed.
MATCHER_P(HoldsInOrder, expected, "holds " + testing::PrintToString(expected) + " in this order") {
  auto at = arg.begin();
  for (const std::string& call : expected) {
    at = std::find(at, arg.end(), call);
    if (at == arg.end()) {
      *result_listener << "without " << call << " in its place";
      return false;
    }
    ++at;
  }
  return true;
}

class MainWindowOnNull : public testing::Test {
 protected:
  void SetUp() override {
    nullReset();
    nullSetModuleSymbols(RecordedEntryPoint);
    fake_physics::Reset();
    nullScriptTickCount({1000});
    nullScriptMultimediaTime({5000});
    Application->Initialize();
    LogHandleChanges();
    WatchCallLog(LogHandleChanges);
    ClearCallLog();
  }
  void TearDown() override {
    if (GLForm != nullptr) Destroy();
    LogHandleChanges();
    WatchCallLog(nullptr);
  }

  // Creation, with a change the last call left unlogged logged at the end.
  void Create() {
    Application->CreateForm(GLForm);
    LogHandleChanges();
  }
  // The window's close request, then the loop: it takes the request before any idle pass,
  // and ends with the teardown.
  void Destroy() {
    nullPostMessage(nullCloseRequest(GLForm->Handle()));
    Run();
  }
  void Run() {
    Application->Run();
    GLForm = nullptr;
    LogHandleChanges();
  }

  RecordingGL gl_;
};
