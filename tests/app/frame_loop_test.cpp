// The frame pass and the frame-rate counter, on the null backend: one pass at a time as the
// idle handler, and passes as the window framework's loop runs them.
#include <gmock/gmock.h>

#include "tests/app/app_fixture.h"
#include "tests/support/table_case.h"

namespace {

using testing::ElementsAre;

class FramePass : public MainWindowOnNull {
 protected:
  void SetUp() override {
    MainWindowOnNull::SetUp();
    Create();
    ClearCallLog();
  }

  bool Pass() {
    bool done = true;
    Application->OnIdle(Application, done);
    return done;
  }
};

// A pass in its order: the scene, the readout, the swap, then the step.
TEST_F(FramePass, DrawsPresentsThenStepsTheWorldItDrew) {
  fake_physics::SetFaces(1, {{0, 0.05, 0}});
  // The frame timer's clock reads 5000 at construction; 5015 lets the first frame through.
  nullScriptMultimediaTime({5015});
  nullScriptTickCount({1100});
  EXPECT_FALSE(Pass());

  EXPECT_THAT(CallLog(), HoldsInOrder(std::vector<std::string>{"glClear(0x4100)", "glVertex3d(0,0.05,0)", "glEnd",
                                                               "glRasterPos2i(5,15)", "SwapBuffers(dc1)"}));
  // The widened 15 ms float, not 0.015.
  EXPECT_THAT(CallLogFrom("SwapBuffers(dc1)"),
              ElementsAre("SwapBuffers(dc1)", "NewtonUpdate(0.014999999664723873)", "GetTickCount=1100"));
  EXPECT_EQ(GLForm->FrameCount, 1);
}

// The projection follows the window's client size of each pass (its aspect cases are
// tests/render/wireframe_view_test's).
TEST_F(FramePass, TheNextPassUsesTheNewClientSize) {
  Pass();
  EXPECT_THAT(CallLogOf({"glViewport"}), ElementsAre("glViewport(0,0,640,480)"));
  ClearCallLog();
  nullSetClientSize(GLForm->Handle(), 300, 200);
  Pass();
  EXPECT_THAT(CallLogOf({"glViewport"}), ElementsAre("glViewport(0,0,300,200)"));
}

struct RateCase : TableCase {
  uint32_t startTick;
  int32_t frameCount;               // before the pass
  std::vector<uint32_t> tickReads;  // test, divisor, new start
  float fps;                        // after the pass; starts at 0
  int32_t frameCountAfter;
  uint32_t startTickAfter;
};

class FrameRate : public FramePass, public testing::WithParamInterface<RateCase> {};

TEST_P(FrameRate, ClosesTheIntervalAtFiveHundredMilliseconds) {
  const RateCase& c = GetParam();
  GLForm->StartTick = c.startTick;
  GLForm->FrameCount = c.frameCount;
  nullScriptTickCount(c.tickReads);
  EXPECT_FALSE(Pass());
  EXPECT_EQ(GLForm->FPS, c.fps);
  EXPECT_EQ(GLForm->FrameCount, c.frameCountAfter);
  EXPECT_EQ(GLForm->StartTick, c.startTickAfter);
  EXPECT_EQ(nullTickCountReads(), static_cast<int>(c.tickReads.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Counter, FrameRate,
    testing::Values(RateCase{"JustBelow", 1000, 5, {1499}, 0.0f, 6, 1000},
                    RateCase{"ThirtyThreeFramesInHalfASecond", 1000, 32, {1500, 1500, 1502}, 66.0f, 0, 1502},
                    RateCase{"DivisorReadLater", 0, 32, {500, 520, 521}, static_cast<float>(33.0L / 520 * 1000), 0, 521},
                    RateCase{"WrapCloses", 4294967000u, 39, {300, 300, 301}, static_cast<float>(40.0L / 596 * 1000), 0,
                             301},
                    RateCase{"WrapDoesNotClose", 4294967000u, 3, {100}, 0.0f, 4, 4294967000u}),
    CaseName);

// Where the loop may not be held within a frame (a page's), a pass the timer would hold back
// returns at once: nothing drawn, presented, stepped or counted, the timer as it was. The
// pass the timer lets through draws, presents and steps by the time measured when it let it
// through, waiting no more.
TEST_F(FramePass, OnALoopThatYieldsAPassTooSoonReturnsAndTheNextDueOneRunsWithoutWaiting) {
  nullSetLoopYields(true);
  nullScriptMultimediaTime({5003});
  EXPECT_FALSE(Pass()) << "the loop calls it again";
  EXPECT_THAT(CallLogOf({"glClear", "SwapBuffers", "NewtonUpdate", "GetTickCount"}), ElementsAre());
  EXPECT_EQ(GLForm->FrameCount, 0);
  EXPECT_EQ(Timer->LastTime, 5000u);
  EXPECT_EQ(nullMultimediaTimeReads(), 1) << "one look at the clock, no spin";

  nullScriptMultimediaTime({5017});
  EXPECT_FALSE(Pass());
  EXPECT_THAT(CallLogOf({"glClear", "SwapBuffers", "NewtonUpdate"}),
              ElementsAre("glClear(0x4100)", "SwapBuffers(dc1)", "NewtonUpdate(0.017000000923871994)"));
  EXPECT_EQ(GLForm->FrameCount, 1);
  EXPECT_EQ(Timer->LastTime, 5017u) << "the frame was accepted before the pass drew";
  EXPECT_EQ(nullMultimediaTimeReads(), 1);
}

TEST_F(FramePass, RateStaysZeroUntilTheFirstIntervalCloses) {
  GLForm->StartTick = 0;
  for (uint32_t tick = 0; tick < 500; tick += 15) {
    nullScriptTickCount({tick});
    EXPECT_FALSE(Pass());
    EXPECT_EQ(GLForm->FPS, 0.0f) << "at " << tick << " ms";
  }
  EXPECT_EQ(GLForm->FrameCount, 34);
  nullScriptTickCount({510, 510, 511});
  Pass();
  EXPECT_EQ(GLForm->FPS, static_cast<float>(35.0L / 510 * 1000));
}

// The loop as it runs: passes one after another while no message waits, never waiting, and a
// message taken between two passes, never in the middle of one. Esc arrives during the third,
// which still steps its world before the teardown.
TEST_F(FramePass, TheLoopRunsPassesUntilEscapeThenTearsDown) {
  const TIdleEvent pass = Application->OnIdle;
  int passes = 0;
  Application->OnIdle = [&](TObject* sender, bool& done) {
    pass(sender, done);
    if (++passes == 3) nullPostMessage(nullKey(GLForm->Handle(), 27));
  };
  Run();
  EXPECT_EQ(passes, 3);
  EXPECT_THAT(CallLogOf({"SwapBuffers", "NewtonUpdate", "platformWaitMessage", "NewtonDestroy"}),
              ElementsAre("SwapBuffers(dc1)", "NewtonUpdate(0.014999999664723873)", "SwapBuffers(dc1)",
                          "NewtonUpdate(0.014999999664723873)", "SwapBuffers(dc1)",
                          "NewtonUpdate(0.014999999664723873)", "NewtonDestroy"));
}

}  // namespace
