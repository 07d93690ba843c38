// The main window on recording fakes: every platform, GL and physics call lands in one log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "tests/fakes/fake_shell.h"
#include "tests/fakes/fake_window_system.h"
#include "tests/fakes/recording_physics.h"
#include "tests/fakes/scripted_clock.h"
#include "tests/fakes/scripted_random.h"
#include "tests/support/call_log.h"
#include "tests/support/recording_gl.h"

// The idle handler and the timer are installed by assignment, which no fake can see. This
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

class MainWindowOnFakes : public testing::Test {
 protected:
  void SetUp() override {
    fake_shell::Reset();
    fake_window_system::Reset();
    fake_physics::Reset();
    scripted_random::Script({0});
    scripted_clock::ScriptTickCount({1000});
    scripted_clock::ScriptMultimediaTime({5000});
    Application->Initialize();
    LogHandleChanges();
    WatchCallLog(LogHandleChanges);
    ClearCallLog();
  }
  void TearDown() override {
    if (GLForm != nullptr) Application->Run();
    GLForm = nullptr;
    LogHandleChanges();
    WatchCallLog(nullptr);
  }

  // Creation and teardown, with a change the last call left unlogged logged at the end.
  void Create() {
    Application->CreateForm(GLForm);
    LogHandleChanges();
  }
  void Destroy() {
    Application->Run();
    GLForm = nullptr;
    LogHandleChanges();
  }

  RecordingGL gl_;
};
