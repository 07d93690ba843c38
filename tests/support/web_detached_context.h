// A rendering context of the test's own making, with no WebGL under it, made current through
// the loader as start-up makes the program's: the GL subset's state runs and its batches stay
// to be read. For the browser's tests under node, where no page can give a WebGL context.
#pragma once

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/gl_api.h"
#include "platform/gl_loader.h"
#include "platform/web/device_context.h"
#include "platform/web/wgl_context.h"

class DetachedContext {
 public:
  DetachedContext() {
    platformReset();
    LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName);
    // Handle 0: making it current leaves no WebGL context current, and it has no device.
    context_ = new RenderingContext{{}, {}, dc_.canvas, 0};
    ActivateGLContext(&dc_, context_);
  }
  ~DetachedContext() {
    DeactivateGLContext();
    delete context_;
    platformReset();
    gl = GLApi{};
  }
  DetachedContext(const DetachedContext&) = delete;
  DetachedContext& operator=(const DetachedContext&) = delete;

  HDC Dc() { return &dc_; }
  WebGLState& State() { return context_->gl; }

 private:
  DeviceContext dc_{"#quendrel"};
  RenderingContext* context_ = nullptr;
};
