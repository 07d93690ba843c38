// The running demo as a person sees it: the picture, its motion and the frame-rate readout.
// The readout shows what the machine allows, so it is checked against what holds on any
// machine, busy or quiet; the pace a quiet machine reaches is a benchmark's figure.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/system_api.h"
#include "tests/support/bitmap_text.h"
#include "tests/support/generated_locales.h"
#include "tests/support/program.h"
#include "tests/support/readout.h"
#include "tests/support/table_case.h"
#include "tests/support/x_fixture.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

constexpr auto kPatience = 60s;
constexpr int kReadoutRows = 24;
constexpr int kReadoutColumns = 160;

// The overlay's font, and where its readout starts: a baseline at (5, 15) in a 640 by 480
// space from the top-left corner, stretched over the window.
const FontRequest kReadoutFont{12, FW_MEDIUM, "MS Sans Serif"};
constexpr double kReadoutX = 5.0 / 640;
constexpr double kReadoutY = 15.0 / 480;

class RunningDemo : public OnPrivateXServer {
 protected:
  void TearDown() override {
    if (program_ && window_ != None && WaitForFocus(observer_, window_, kPatience)) {
      RunOn(server_.Name(), "xdotool key Escape");
      EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
    }
    OnPrivateXServer::TearDown();
  }

  void Start(const std::vector<std::string>& environment = {}) {
    std::string error;
    glyphs_ = GlyphsInEnvironment(kReadoutFont, environment, error);
    ASSERT_TRUE(glyphs_.has_value()) << error;
    program_ = std::make_unique<Program>(server_.Name(), environment);
    window_ = WaitForWindow(observer_, "Quendrel", kPatience);
    ASSERT_NE(window_, None) << program_->StandardError();
  }

  const Image& Shot(const std::string& what) { return shots_.Keep(what, Capture(observer_, window_)); }

  // The picture below the readout.
  static Image Scene(const Image& shot) {
    return Crop(shot, 0, kReadoutRows, shot.width, shot.height - kReadoutRows);
  }

  static int WhitePixels(const Image& image) {
    return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFFFFu));
  }

  // Waits until the window shows the floor and the cubes, and keeps that picture.
  bool WaitForScene(const std::string& what, Image& shot) {
    return PollUntil(kPatience, [&] {
      shot = Shot(what);
      return WhitePixels(Scene(shot)) > 1000;
    });
  }

  // Two equal pictures a second apart: every cube has landed and nothing crosses the readout.
  bool WaitForRest() {
    Image previous = Scene(Shot("settling"));
    return PollUntil(90s, [&] {
      std::this_thread::sleep_for(1s);
      Image current = Scene(Shot("settling"));
      const bool still = !current.pixels.empty() && current.pixels == previous.pixels;
      previous = std::move(current);
      return still;
    });
  }

  // A picture of the whole window, tall enough to hold the readout.
  Image ReadoutPicture(const std::string& what) {
    Image shot;
    PollUntil(kPatience, [&] {
      shot = Shot(what);
      return shot.height >= kReadoutRows && shot.width >= kReadoutColumns;
    });
    return shot;
  }

  static Image Readout(const Image& shot) { return Crop(shot, 0, 0, kReadoutColumns, kReadoutRows); }

  // The readout's text, read glyph by glyph; a failure, and the picture kept, where it does
  // not read.
  std::string ReadReadout(const Image& shot) {
    const double rasterX = kReadoutX * shot.width;
    const double rasterY = (1 - kReadoutY) * shot.height;
    const TextReading reading =
        ReadBitmapText(shot, *glyphs_, kReadoutCharacters, rasterX, rasterY, {0, 0, kReadoutColumns, kReadoutRows});
    EXPECT_EQ(reading.error, "") << "the readout does not read in the " << (glyphs_->builtin ? "built-in" : "installed")
                                 << " font";
    return reading.text;
  }

  // Holds on any machine: a number and " fps", above zero once the first interval has closed
  // and never above the cap.
  static void ExpectHonestRate(const Reading& reading) {
    ASSERT_TRUE(reading.rate.has_value()) << "not a rate: \"" << reading.text << "\"";
    EXPECT_GT(*reading.rate, 0) << reading.text;
    EXPECT_LE(*reading.rate, kHonestRateCap) << reading.text;
  }

  bool Stopped() {
    std::ifstream stat("/proc/" + std::to_string(program_->Pid()) + "/stat");
    std::string pid, name, state;
    stat >> pid >> name >> state;
    return state == "T";
  }

  std::unique_ptr<Program> program_;
  Window window_ = None;
  std::optional<GlyphBitmaps> glyphs_;  // the readout's, in the demo's font environment
};

TEST_F(RunningDemo, DrawsWhiteOutlinesOnBlackOnly) {
  Start();
  Image shot;
  ASSERT_TRUE(WaitForScene("drawn", shot)) << "the floor and the cubes are never drawn";
  for (uint32_t pixel : shot.pixels) ASSERT_TRUE(pixel == 0x000000 || pixel == 0xFFFFFF) << std::hex << pixel;
}

TEST_F(RunningDemo, CubesFallThenComeToRest) {
  Start();
  Image shot;
  ASSERT_TRUE(WaitForScene("first", shot));
  const Image first = Scene(shot);
  EXPECT_TRUE(PollUntil(kPatience, [&] {
    const Image now = Scene(Shot("moving"));
    return !now.pixels.empty() && now.pixels != first.pixels;
  })) << "nothing moves";
  EXPECT_TRUE(WaitForRest()) << "the pile never came to rest";
  EXPECT_GT(WhitePixels(Scene(Shot("at rest"))), 1000);
}

struct LocaleCase : TableCase {
  std::vector<std::string> generated;  // locales to make for the run
  std::vector<std::string> environment;
  char separator;
  bool noFontInstalled = false;  // the readout comes in the built-in font
};

class Readout : public RunningDemo, public testing::WithParamInterface<LocaleCase> {};

TEST_P(Readout, IsARateAboveZeroAndNeverAboveTheTimersCap) {
  GeneratedLocales locales(GetParam().generated);
  ASSERT_TRUE(locales.Error().empty()) << locales.Error();
  std::vector<std::string> environment = GetParam().environment;
  if (!GetParam().generated.empty()) environment.push_back("LOCPATH=" + locales.Directory());
  if (GetParam().noFontInstalled) environment.push_back("FONTCONFIG_FILE=" QUENDREL_NO_FONTS_CONFIG);
  Start(environment);
  ASSERT_TRUE(WaitForRest());

  // Eight readouts, each from a half-second interval of its own.
  std::vector<Image> pictures;
  for (int i = 0; i < 8; ++i) {
    pictures.push_back(ReadoutPicture("readout " + std::to_string(i + 1)));
    std::this_thread::sleep_for(550ms);
  }
  int withFraction = 0;
  for (const Image& picture : pictures) {
    const Reading reading = ParseReadout(ReadReadout(picture));
    ExpectHonestRate(reading);
    if (reading.separator != 0) {
      EXPECT_EQ(reading.separator, GetParam().separator) << reading.text;
      ++withFraction;
    }
  }
  // A rate is whole only when the interval divides its frames into whole seconds exactly.
  EXPECT_GT(withFraction, 0) << "the separator never showed";

  EXPECT_EQ(glyphs_->builtin, GetParam().noFontInstalled) << "the font environment did not take";

  // The built-in font is announced once; an installed font needs no word.
  const std::string notice = "built-in bitmap font";
  const std::string standardError = program_->StandardError();
  if (GetParam().noFontInstalled) {
    EXPECT_THAT(standardError, HasSubstr(notice));
    EXPECT_EQ(standardError.find(notice), standardError.rfind(notice)) << "said more than once";
  } else {
    EXPECT_THAT(standardError, Not(HasSubstr(notice)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, Readout,
    testing::Values(LocaleCase{"Default", {}, {}, '.'},
                    LocaleCase{"German", {"de_DE"}, {"LC_ALL=de_DE.UTF-8"}, ','},
                    LocaleCase{"NoFontInstalled", {}, {}, '.', true},
                    LocaleCase{"NoFontInstalledGerman", {"de_DE"}, {"LC_ALL=de_DE.UTF-8"}, ',', true}),
    CaseName);

TEST_F(RunningDemo, ReadoutComesBackAfterTheProcessIsStoppedAndContinued) {
  Start();
  ASSERT_TRUE(WaitForRest());
  ExpectHonestRate(ParseReadout(ReadReadout(ReadoutPicture("before"))));

  kill(program_->Pid(), SIGSTOP);
  ASSERT_TRUE(PollUntil(kPatience, [&] { return Stopped(); }));
  const Image held = Readout(ReadoutPicture("held"));
  std::this_thread::sleep_for(1s);  // the hold-up
  kill(program_->Pid(), SIGCONT);

  Image after;
  EXPECT_TRUE(PollUntil(kPatience, [&] {
    after = ReadoutPicture("after");
    return !after.pixels.empty() && Readout(after).pixels != held.pixels;
  })) << "the readout never changed after the hold-up";
  ExpectHonestRate(ParseReadout(ReadReadout(after)));
  EXPECT_FALSE(program_->WaitForExit(0ms).has_value()) << program_->StandardError();
}

TEST_F(RunningDemo, SurvivesShrinkingAndMinimizing) {
  Start();
  const std::string id = std::to_string(window_);
  RunOn(server_.Name(), "xdotool windowsize --sync " + id + " 646 1");
  ASSERT_TRUE(PollUntil(kPatience, [&] { return Shot("one row").height == 1; }));
  RunOn(server_.Name(), "xdotool windowsize --sync " + id + " 500 300");
  EXPECT_TRUE(PollUntil(kPatience, [&] {
    const Image& shot = Shot("shrunk");
    return shot.width == 500 && shot.height == 300 && WhitePixels(Scene(shot)) > 500;
  })) << "blank or the wrong size after shrinking";

  RunOn(server_.Name(), "xdotool windowminimize --sync " + id);
  ASSERT_TRUE(PollUntil(kPatience, [&] { return FindWindows(observer_, "Quendrel").empty(); }));
  RunOn(server_.Name(), "wmctrl -i -a " + id);
  ASSERT_NE(WaitForWindow(observer_, "Quendrel", kPatience), None);
  EXPECT_TRUE(PollUntil(kPatience, [&] { return WhitePixels(Scene(Shot("restored"))) > 500; }))
      << "blank after minimizing";
  EXPECT_FALSE(program_->WaitForExit(0ms).has_value()) << program_->StandardError();
}

}  // namespace
