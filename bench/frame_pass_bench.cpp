// One frame pass's own work on Mesa's software renderer, beside a pass that only clears and
// presents. The frame timer's wait is taken out by backdating its last frame by 15 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "app/main_window.h"
#include "platform/clock.h"
#include "platform/gl_api.h"
#include "tests/support/x_server.h"

namespace {

// The demo as start-up leaves it, on a private X server, its window shown.
void StartDemo() {
  static XServer server(XServerOptions{.windowManager = false});
  if (GLForm != nullptr) return;
  setenv("DISPLAY", server.Name().c_str(), 1);
  Application->Initialize();
  Application->CreateForm(GLForm);
  ShowNativeWindow(GLForm->Handle());
}

void FramePass(benchmark::State& state) {
  StartDemo();
  bool done;
  for (auto _ : state) {
    Timer->LastTime = timeGetTime() - 15;
    GLForm->ApplicationEventsIdle(Application, done);
  }
}

void ClearAndSwap(benchmark::State& state) {
  StartDemo();
  for (auto _ : state) {
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SwapBuffers(GLForm->DC);
  }
}

BENCHMARK(FramePass)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(ClearAndSwap)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
