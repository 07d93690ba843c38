
#include <gmock/gmock.h>

#include "tests/app/app_fixture.h"
#include "tests/support/table_case.h"

namespace {

using testing::ElementsAre;

class FramePass : public MainWindowOnFakes {
 protected:
  void SetUp() override {
    MainWindowOnFakes::SetUp();
    Create();
    ClearCallLog();
  }

  bool Pass() {
    bool done = true;
    Application->OnIdle(Application, done);
    return done;
  }
};

TEST_F(FramePass, DrawsPresentsThenStepsTheWorldItDrew) {
  fake_physics::SetFaces(1, {{0, 0.05, 0}});
  // The frame timer's clock reads 5000 at construction; 5015 lets the first frame through.
  scripted_clock::ScriptMultimediaTime({5015});
  scripted_clock::ScriptTickCount({1100});
  EXPECT_FALSE(Pass());

  const std::vector<std::string>& log = CallLog();
  auto at = [&](const std::string& call) { return std::find(log.begin(), log.end(), call) - log.begin(); };
  ASSERT_LT(at("glEnd"), static_cast<long>(log.size()));
  EXPECT_LT(at("glVertex3d(0,0.05,0)"), at("glEnd"));
  EXPECT_LT(at("glEnd"), at("glRasterPos2i(5,15)"));
  EXPECT_LT(at("glRasterPos2i(5,15)"), at("SwapBuffers(dc)"));
  // The widened 15 ms float, not 0.015.
  EXPECT_THAT(std::vector<std::string>(log.begin() + at("SwapBuffers(dc)"), log.end()),
              ElementsAre("SwapBuffers(dc)", "NewtonUpdate(0.014999999664723873)", "GetTickCount=1100"));
  EXPECT_EQ(GLForm->FrameCount, 1);
}

TEST_F(FramePass, TheNextPassUsesTheNewClientSize) {
  fake_shell::SetClientSize(640, 480);
  Pass();
  EXPECT_THAT(CallLogFrom("glViewport(0,0,640,480)"), testing::Contains("gluPerspective(60,1.3333333333333333,1,256)"));
  ClearCallLog();
  fake_shell::SetClientSize(300, 0);
  Pass();
  EXPECT_THAT(CallLog(), testing::Contains("glViewport(0,0,300,0)"));
  EXPECT_THAT(CallLog(), testing::Contains("gluPerspective(60,inf,1,256)"));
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
  scripted_clock::ScriptTickCount(c.tickReads);
  EXPECT_FALSE(Pass());
  EXPECT_EQ(GLForm->FPS, c.fps);
  EXPECT_EQ(GLForm->FrameCount, c.frameCountAfter);
  EXPECT_EQ(GLForm->StartTick, c.startTickAfter);
  EXPECT_EQ(scripted_clock::TickCountReads(), static_cast<int>(c.tickReads.size()));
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

TEST_F(FramePass, RateStaysZeroUntilTheFirstIntervalCloses) {
  GLForm->StartTick = 0;
  for (uint32_t tick = 0; tick < 500; tick += 15) {
    scripted_clock::ScriptTickCount({tick});
    EXPECT_FALSE(Pass());
    EXPECT_EQ(GLForm->FPS, 0.0f) << "at " << tick << " ms";
  }
  EXPECT_EQ(GLForm->FrameCount, 34);
  scripted_clock::ScriptTickCount({510, 510, 511});
  Pass();
  EXPECT_EQ(GLForm->FPS, static_cast<float>(35.0L / 510 * 1000));
}

}  // namespace
