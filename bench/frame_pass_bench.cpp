// One frame pass's own work on Mesa's software renderer, its drawing alone, and a pass that
// only clears and presents. The frame timer's wait is taken out by backdating its last frame by 15 ms. Then
// the loop as it runs, paced by the timer, with the rate its readout shows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "app/main_window.h"
#include "platform/gl_api.h"
#include "platform/system_api.h"
#include "platform/backend.h"
#include "render/wireframe_view.h"
#include "tests/support/x_server.h"

namespace {

// The demo as start-up leaves it, on a private X server, its window shown.
void StartDemo() {
  static XServer server(XServerOptions{.windowManager = false});
  if (GLForm != nullptr) return;
  setenv("DISPLAY", server.Name().c_str(), 1);
  Application->Initialize();
  Application->CreateForm(GLForm);
  platformShowWindow(GLForm->Handle());
}

void FramePass(benchmark::State& state) {
  StartDemo();
  bool done;
  for (auto _ : state) {
    Timer->LastTime = timeGetTime() - 15;
    GLForm->ApplicationEventsIdle(Application, done);
  }
}

// The drawing of a pass alone: the scene view, the readout and the swap, without the step.
// The browser's GL subset is timed the same way (bench/web/frame_pass.mjs).
void DrawPass(benchmark::State& state) {
  StartDemo();
  for (auto _ : state) {
    DrawSceneView(NewtonWorld, GLForm->ClientWidth(), GLForm->ClientHeight());
    GLForm->RenderText();
    SwapBuffers(GLForm->DC);
  }
}

void ClearAndSwap(benchmark::State& state) {
  StartDemo();
  for (auto _ : state) {
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SwapBuffers(GLForm->DC);
  }
}

// On a quiet machine the readout sits at the timer's cap, 1000/15 fps; tests cannot ask for
// that, since a busy machine rightly shows less.
void PacedLoop(benchmark::State& state) {
  StartDemo();
  GLForm->FrameCount = 0;
  GLForm->StartTick = GetTickCount();
  Timer->LastTime = timeGetTime();
  std::vector<float> readouts;
  bool done;
  for (auto _ : state) {
    GLForm->ApplicationEventsIdle(Application, done);
    if (GLForm->FrameCount == 0) readouts.push_back(GLForm->FPS);
  }
  if (readouts.empty()) return;
  std::nth_element(readouts.begin(), readouts.begin() + readouts.size() / 2, readouts.end());
  state.counters["readout_fps"] = readouts[readouts.size() / 2];
  state.counters["readouts"] = static_cast<double>(readouts.size());
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(FramePass)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(DrawPass)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(ClearAndSwap)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
// 400 passes: about six seconds, a dozen readouts.
BENCHMARK(PacedLoop)->Unit(benchmark::kMillisecond)->Iterations(400)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
