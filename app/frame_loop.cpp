// One frame pass, run whenever the message loop finds no event waiting.
#include "app/main_window.h"
#include "platform/system_api.h"
#include "render/wireframe_view.h"
#include "timing/hi_res_timer.h"

namespace {
constexpr uint32_t kRateInterval = 500;  // milliseconds
}  // namespace

void TGLForm::ApplicationEventsIdle(TObject*, bool& Done) {
  // Where the loop may not be held within a frame (a page), the timer's wait is the loop's own
  // frames: the pass runs once the timer lets a frame through, and until then returns at once.
  if (Application->LoopYields() && !Timer->TryAcceptFrame()) {
    Done = false;
    return;
  }
  // The picture shows the world before this pass's step.
  DrawSceneView(NewtonWorld, ClientWidth(), ClientHeight());
  RenderText();
  SwapBuffers(DC);
  Done = false;

  const float step = Timer->GetFrameTime();
  NewtonUpdate(NewtonWorld, step);

  ++FrameCount;
  // The clock is read three times on purpose, not once: for the test, for the divisor and for
  // the next interval's start. Time passing between the last two readings belongs to no
  // interval; that is how the readout is defined, and the frame-loop tests pin it.
  if (GetTickCount() - StartTick < kRateInterval) return;
  const uint32_t elapsed = GetTickCount() - StartTick;
  // long double is the x87's 64-bit significand: the quotient and the product round there,
  // and only the stored float rounds to 24 bits, once.
  FPS = static_cast<float>(static_cast<long double>(FrameCount) / elapsed * 1000);
  FrameCount = 0;
  StartTick = GetTickCount();
}
