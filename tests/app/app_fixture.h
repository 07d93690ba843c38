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
    CallLog().clear();
  }
  void TearDown() override {
    if (GLForm != nullptr) Application->Run();
    GLForm = nullptr;
  }

  std::vector<std::string> LogFrom(const std::string& first) const {
    const auto start = std::find(CallLog().begin(), CallLog().end(), first);
    return std::vector<std::string>(start, CallLog().end());
  }

  RecordingGL gl_;
};
