// The demo's frame pass through the browser's GL subset, for bench/web/frame_pass.mjs: the
// scene of a fixed seed, the context and glyph lists as start-up makes them, and a function the
// page calls to time passes: the scene view and the readout, then, unless only the drawing is
// timed, the step. With the device waited for, each pass ends only when WebGL has drawn it.
#include <emscripten.h>

#include "physics/physics_api.h"
#include "physics/scene.h"
#include "platform/forms.h"
#include "platform/gl_loader.h"
#include "platform/random.h"
#include "platform/web/device_context.h"
#include "render/gl_context.h"
#include "render/text_overlay.h"
#include "render/wireframe_view.h"

namespace {

// The step a pass at the frame timer's cap takes, 15 ms, as the Linux benchmark backdates it.
constexpr float kStep = 0.015f;

PhysicsWorld* world = nullptr;
uint32_t fontBase = 0;

EM_JS(void, framePassReady, (const char* error), { window.framePass = {ready : true, error : UTF8ToString(error)}; });

// A one-pixel read waits until WebGL has drawn everything before it.
EM_JS(void, framePassWaitForDevice, (), {
  GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, new Uint8Array(4));
});

}  // namespace

// Runs the passes; the mean time of one, in microseconds.
extern "C" EMSCRIPTEN_KEEPALIVE double framePassMicroseconds(int passes, int withStep, int waitForDevice) {
  const double start = emscripten_get_now();
  for (int pass = 0; pass < passes; ++pass) {
    DrawSceneView(world, 640, 480);
    DrawFrameRate(fontBase, 66.6666641f);
    if (waitForDevice) framePassWaitForDevice();
    if (withStep) NewtonUpdate(world, kStep);
  }
  return (emscripten_get_now() - start) * 1000 / passes;
}

int main() {
  LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName);
  static DeviceContext dc{"#quendrel"};
  try {
    ActivateGLContext(&dc, CreateMainWindowContext(&dc));
    SetFixedRenderState();
    fontBase = BuildGlyphLists(&dc, "MS Sans Serif", kDefaultDpi);
    world = NewtonCreate(nullptr, nullptr);
    SeedRandom(1);
    BuildScene(world);
    framePassReady("");
  } catch (const std::exception& error) {
    framePassReady(error.what());
  }
  return 0;
}
