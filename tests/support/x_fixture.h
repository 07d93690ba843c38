// A test on a private X server, watched through a connection of its own. The screenshots it
// keeps are saved when it fails.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/screenshots.h"
#include "tests/support/x_server.h"

class OnPrivateXServer : public testing::Test {
 protected:
  explicit OnPrivateXServer(const XServerOptions& options = {}) : server_(options) {}

  void SetUp() override {
    ASSERT_FALSE(server_.Name().empty()) << "Xvfb did not start";
    observer_ = XOpenDisplay(server_.Name().c_str());
    ASSERT_NE(observer_, nullptr);
  }
  void TearDown() override {
    if (observer_) XCloseDisplay(observer_);
    shots_.SaveIfFailed();
  }

  XServer server_;
  Display* observer_ = nullptr;
  Screenshots shots_;
};
