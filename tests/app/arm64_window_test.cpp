// The 64-bit ARM program, from the arm64 build beside this one, run under qemu-aarch64 on a
// private X server with a window manager and seen from outside as the native one is: the same
// X11 backend over the arm64 Xlib, GLX and Mesa, its readout read exactly with the glyphs the
// arm64 build itself renders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/bitmap_text.h"
#include "tests/support/program.h"
#include "tests/support/x_fixture.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;

const std::string kArm64Build = QUENDREL_ARM64_BUILD;
// As the arm64 build's tests run (cmake/aarch64-linux-gnu.cmake).
const std::vector<std::string> kQemu{"qemu-aarch64", "-cpu", "max,pauth-impdef=on"};
// Everything is emulated, the program and the software renderer both: a start takes seconds.
constexpr auto kPatience = 120s;
// The timer lets a frame through at most every 15 ms, so an interval of E >= 500 ms holds at
// most E / 15 + 1 frames: no readout can honestly exceed 1000/15 + 1000/500 fps.
constexpr double kCap = 1000.0 / 15.0 + 1000.0 / 500.0;
constexpr int kReadoutRows = 24;
constexpr int kReadoutColumns = 160;
// Every character a readout can hold: a number in either notation, the infinities, NaN, the unit.
constexpr const char* kReadoutCharacters = "0123456789.,-+EINFAfps ";

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

int WhitePixels(const Image& image) {
  return static_cast<int>(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFFFFu));
}

class Arm64Window : public OnPrivateXServer {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Exists(kArm64Build + "/quendrel") && Exists(kArm64Build + "/print_glyphs"))
        << "no arm64 build in " << kArm64Build << ": run scripts/test arm64";
    OnPrivateXServer::SetUp();
  }

  void Start() {
    program_ = std::make_unique<Program>(server_.Name(), std::vector<std::string>{}, kQemu, kArm64Build + "/quendrel");
    window_ = WaitForWindow(observer_, "Quendrel", kPatience);
    ASSERT_NE(window_, None) << program_->StandardError();
  }

  // Esc, as a person presses it, ends the program with exit code 0.
  void EndWithEsc() {
    ASSERT_TRUE(WaitForFocus(observer_, window_, kPatience));
    RunOn(server_.Name(), "xdotool key Escape");
    EXPECT_EQ(program_->WaitForExit(kPatience), 0) << program_->StandardError();
  }

  // The glyphs the arm64 X11 backend builds the readout's lists from: its FreeType and
  // fontconfig, in the font environment the program runs in.
  std::optional<GlyphBitmaps> ReadoutGlyphs() {
    const CommandResult printed =
        Shell("qemu-aarch64 -cpu max,pauth-impdef=on '" + kArm64Build + "/print_glyphs' 12 500 'MS Sans Serif' 2>&1");
    std::string error;
    std::optional<GlyphBitmaps> glyphs = printed.status == 0 ? ParseGlyphs(printed.output, error) : std::nullopt;
    EXPECT_TRUE(glyphs.has_value()) << "print_glyphs exited with " << printed.status << ": " << error
                                    << printed.output.substr(0, 500);
    return glyphs;
  }

  std::unique_ptr<Program> program_;
  Window window_ = None;
};

TEST_F(Arm64Window, OpensCaptionedAtItsPlaceWithItsOuterSizeAndEscEndsIt) {
  Start();
  ASSERT_NE(window_, None);
  EXPECT_EQ(WindowName(server_.Name(), window_), "Quendrel");
  const Geometry frame = OuterFrame(server_.Name(), window_);
  EXPECT_EQ(frame.x, 212);
  EXPECT_EQ(frame.y, 151);
  EXPECT_EQ(frame.width, 648);
  EXPECT_EQ(frame.height, 514);
  EndWithEsc();
}

// White outlines on black, and a readout that reads exactly: a number and " fps", above 0 once
// the first half second has closed, never above the timer's cap.
TEST_F(Arm64Window, DrawsTheSceneAndShowsTheFrameRate) {
  const std::optional<GlyphBitmaps> glyphs = ReadoutGlyphs();
  ASSERT_TRUE(glyphs.has_value());
  Start();
  ASSERT_NE(window_, None);
  Image shot;
  ASSERT_TRUE(PollUntil(kPatience, [&] {
    shot = shots_.Keep("drawn", Capture(observer_, window_));
    return shot.height > kReadoutRows &&
           WhitePixels(Crop(shot, 0, kReadoutRows, shot.width, shot.height - kReadoutRows)) > 1000;
  })) << "the floor and the cubes are never drawn";
  for (const uint32_t pixel : shot.pixels) ASSERT_TRUE(pixel == 0x000000 || pixel == 0xFFFFFF) << std::hex << pixel;

  TextReading reading;
  std::smatch match;
  const std::regex rate("([0-9]+(\\.[0-9]+)?) fps");
  const bool read = PollUntil(kPatience, [&] {
    shot = shots_.Keep("readout", Capture(observer_, window_));
    if (shot.height < kReadoutRows || shot.width < kReadoutColumns) return false;
    reading = ReadBitmapText(shot, *glyphs, kReadoutCharacters, 5.0 / 640 * shot.width, (1 - 15.0 / 480) * shot.height,
                             {0, 0, kReadoutColumns, kReadoutRows});
    return reading.error.empty() && std::regex_match(reading.text, match, rate) && std::stod(match[1]) > 0;
  });
  ASSERT_TRUE(read) << "the readout never read as a rate above 0: \"" << reading.text << "\" " << reading.error;
  EXPECT_LE(std::stod(match[1]), kCap) << reading.text;
  EndWithEsc();
}

}  // namespace
