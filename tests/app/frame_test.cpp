// The running demo as a person sees it: the picture, its motion and the frame-rate readout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "tests/support/generated_locales.h"
#include "tests/support/program.h"
#include "tests/support/x_server.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;
using testing::EndsWith;

constexpr double kPace = 1000.0 / 15.0;  // the frame timer's 15 ms minimum
constexpr int kReadoutRows = 24;

class RunningDemo : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.Name().empty()) << "Xvfb did not start";
    observer_ = XOpenDisplay(server_.Name().c_str());
    ASSERT_NE(observer_, nullptr);
  }
  void TearDown() override {
    if (program_ && window_ != None && WaitForFocus(observer_, window_, 2s)) {
      RunOn(server_.Name(), "xdotool key Escape");
      EXPECT_EQ(program_->WaitForExit(3s), 0) << program_->StandardError();
    }
    XCloseDisplay(observer_);
  }

  void Start(const std::vector<std::string>& environment = {}) {
    program_ = std::make_unique<Program>(server_.Name(), environment);
    window_ = WaitForWindow(observer_, "Quendrel", 10s);
    ASSERT_NE(window_, None) << program_->StandardError();
  }

  Image Shot() { return Capture(observer_, window_); }

  // The picture below the readout.
  static Image Scene(const Image& shot) {
    return Crop(shot, 0, kReadoutRows, shot.width, shot.height - kReadoutRows);
  }

  static int WhitePixels(const Image& image) {
    return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFFFFu));
  }

  // The readout as it stands, kept as a picture: reading it takes long enough to disturb the pace.
  Image Readout() { return Crop(Shot(), 0, 0, 160, kReadoutRows); }

  static double Rate(std::string text, char separator) {
    std::replace(text.begin(), text.end(), separator, '.');
    return std::strtod(text.c_str(), nullptr);
  }

  // Reads the readout a few times, half-second intervals apart. One interval comes out low
  // when the machine delays a single pass by a few milliseconds, so the pace is judged on the
  // middle reading. Called once every cube has landed: a falling cube can cross the readout.
  void ExpectReadoutsAtPace(char separator) {
    std::vector<Image> readouts;
    for (int reading = 0; reading < 5; ++reading) {
      readouts.push_back(Readout());
      std::this_thread::sleep_for(550ms);
    }
    std::vector<double> rates;
    for (const Image& readout : readouts) {
      const std::string text = ReadTextLine(readout);
      EXPECT_THAT(text, EndsWith(" fps"));
      // The rate always has a fraction, so the separator shows.
      EXPECT_NE(text.find(separator), std::string::npos) << text;
      EXPECT_EQ(text.find(separator == '.' ? ',' : '.'), std::string::npos) << text;
      rates.push_back(Rate(text, separator));
      EXPECT_GT(rates.back(), 0) << text;
    }
    std::nth_element(rates.begin(), rates.begin() + 2, rates.end());
    EXPECT_NEAR(rates[2], kPace, kPace * 0.01);
  }

  XServer server_;
  Display* observer_ = nullptr;
  std::unique_ptr<Program> program_;
  Window window_ = None;
};

TEST_F(RunningDemo, DrawsWhiteOutlinesOnBlackOnly) {
  Start();
  std::this_thread::sleep_for(1s);
  const Image shot = Shot();
  for (uint32_t pixel : shot.pixels) ASSERT_TRUE(pixel == 0x000000 || pixel == 0xFFFFFF) << std::hex << pixel;
  EXPECT_GT(WhitePixels(Scene(shot)), 1000) << "the floor and the cubes are drawn";
}

TEST_F(RunningDemo, CubesFallThenComeToRest) {
  Start();
  std::this_thread::sleep_for(300ms);
  const Image early = Scene(Shot());
  std::this_thread::sleep_for(2700ms);
  const Image later = Scene(Shot());
  EXPECT_NE(early.pixels, later.pixels) << "nothing moved between 0.3 s and 3 s";

  // All scenes are at rest within about 10 s of simulated time; look for two equal pictures a
  // second apart.
  std::this_thread::sleep_for(5s);
  Image previous = Scene(Shot());
  bool still = false;
  for (int second = 8; second < 30 && !still; ++second) {
    std::this_thread::sleep_for(1s);
    const Image current = Scene(Shot());
    still = current.pixels == previous.pixels;
    previous = current;
  }
  EXPECT_TRUE(still) << "the pile never came to rest";
  EXPECT_GT(WhitePixels(previous), 1000);
}

// Every cube has landed 3 s after the start.
constexpr auto kLanded = 3s;

TEST_F(RunningDemo, ReadoutShowsTheTimersPace) {
  Start();
  std::this_thread::sleep_for(kLanded);
  ExpectReadoutsAtPace('.');
}

TEST_F(RunningDemo, CarriesOnAtPaceAfterBeingHeldUp) {
  Start();
  std::this_thread::sleep_for(kLanded);
  kill(program_->Pid(), SIGSTOP);
  std::this_thread::sleep_for(1s);
  kill(program_->Pid(), SIGCONT);
  // The interval that held the stop closes low; the one after it is back at pace.
  std::this_thread::sleep_for(1200ms);
  ASSERT_FALSE(program_->WaitForExit(0ms).has_value()) << program_->StandardError();
  ExpectReadoutsAtPace('.');
}

TEST_F(RunningDemo, SurvivesShrinkingAndMinimizing) {
  Start();
  const std::string id = std::to_string(window_);
  RunOn(server_.Name(), "xdotool windowsize --sync " + id + " 646 1");
  std::this_thread::sleep_for(300ms);
  RunOn(server_.Name(), "xdotool windowsize --sync " + id + " 500 300");
  std::this_thread::sleep_for(500ms);
  Image shot = Shot();
  EXPECT_EQ(shot.width, 500);
  EXPECT_EQ(shot.height, 300);
  EXPECT_GT(WhitePixels(Scene(shot)), 500) << "blank after shrinking";

  RunOn(server_.Name(), "xdotool windowminimize --sync " + id);
  std::this_thread::sleep_for(300ms);
  RunOn(server_.Name(), "wmctrl -i -a " + id);
  ASSERT_NE(WaitForWindow(observer_, "Quendrel", 5s), None);
  std::this_thread::sleep_for(500ms);
  EXPECT_GT(WhitePixels(Scene(Shot())), 500) << "blank after minimizing";
  EXPECT_FALSE(program_->WaitForExit(0ms).has_value()) << program_->StandardError();
}

TEST_F(RunningDemo, ReadoutUsesTheLocalesDecimalSeparator) {
  GeneratedLocales locales({"de_DE"});
  ASSERT_TRUE(locales.Error().empty()) << locales.Error();
  Start({"LOCPATH=" + locales.Directory(), "LC_ALL=de_DE.UTF-8"});
  std::this_thread::sleep_for(kLanded);
  ExpectReadoutsAtPace(',');
}

}  // namespace
