// The scene with the real generator: every run of the program builds a different one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "physics/scene.h"
#include "platform/null/call_log.h"
#include "platform/random.h"
#include "tests/fakes/recording_physics.h"

namespace {

PhysicsWorld* const kWorld = reinterpret_cast<PhysicsWorld*>(0x1);

std::string BuildScene() {
  fake_physics::Reset();
  ClearCallLog();
  BuildScene(kWorld);
  std::string log;
  for (const std::string& call : CallLog()) log.append(call).append("\n");
  return log;
}

// One run is a fresh process that seeds as the program's start-up does and builds the scene:
// a fixed seed, or one counted up within a process, gives every run the same scene.
std::string SceneOfOneRun() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "";
  const pid_t run = fork();
  if (run == 0) {
    close(pipeFds[0]);
    Randomize();
    const std::string log = BuildScene();
    const bool written = write(pipeFds[1], log.data(), log.size()) == static_cast<ssize_t>(log.size());
    _exit(written ? 0 : 1);
  }
  close(pipeFds[1]);
  std::string log;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) log.append(buffer, got);
  close(pipeFds[0]);
  int status = 0;
  waitpid(run, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? log : "";
}

TEST(RandomScene, TwoRunsBuildDifferentScenes) {
  const std::string first = SceneOfOneRun();
  const std::string second = SceneOfOneRun();
  ASSERT_THAT(first, testing::HasSubstr("NewtonBodySetMatrix(body2,"));
  ASSERT_THAT(second, testing::HasSubstr("NewtonBodySetMatrix(body2,"));
  EXPECT_TRUE(first != second) << "both runs built:\n" << first;
}

TEST(RandomScene, TheSameSeedBuildsTheSameScene) {
  SeedRandom(20240611);
  const std::string first = BuildScene();
  SeedRandom(20240611);
  EXPECT_EQ(BuildScene(), first);
}

}  // namespace
