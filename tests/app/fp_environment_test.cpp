// The real program under gdb, started with floating-point exceptions unmasked and rounding
// toward zero: its own start-up must mask them, and they must stay masked in the frame loop,
// with the GL driver loaded and drawing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "tests/support/program.h"
#include "tests/support/x_server.h"

namespace {

using namespace std::chrono_literals;

struct ControlWords {
  unsigned x87 = 0, mxcsr = 0;
};

// Reads "<place>: fctrl=0x... mxcsr=0x..." from gdb's log; nullopt when the place was never reached.
std::optional<ControlWords> At(const std::string& log, const std::string& place) {
  std::smatch match;
  if (!std::regex_search(log, match, std::regex(place + ": fctrl=(0x[0-9a-f]+) mxcsr=(0x[0-9a-f]+)")))
    return std::nullopt;
  return ControlWords{static_cast<unsigned>(std::stoul(match[1], nullptr, 16)),
                      static_cast<unsigned>(std::stoul(match[2], nullptr, 16))};
}

TEST(FloatingPointEnvironment, StartUpMasksWhatItInheritedAndTheFrameLoopKeepsItMasked) {
  XServer server({.windowManager = false});
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  const std::string log = "/tmp/quendrel-fp-" + std::to_string(getpid()) + ".log";
  auto report = [&](const char* place) {
    return "printf \"" + std::string(place) + ": fctrl=%#x mxcsr=%#x\\n\", $fctrl, $mxcsr";
  };
  const std::vector<std::string> gdb = {
      "gdb", "-batch", "-nx", "-ex", "set pagination off", "-ex", "set confirm off",
      "-ex", "set logging file " + log, "-ex", "set logging overwrite on", "-ex", "set logging enabled on",
      "-ex", "break main", "-ex", "run",
      // Invalid operation, division by zero and overflow unmasked on both units; x87 at
      // single precision; both rounding toward zero.
      "-ex", "set $fctrl = 0x0c72", "-ex", "set $mxcsr = 0x7900", "-ex", report("inherited"),
      "-ex", "break NewtonCreate", "-ex", "continue", "-ex", report("start-up"),
      // The thirtieth pass: the window is up and has been drawn into many times.
      "-ex", "break NewtonUpdate", "-ex", "ignore 3 29", "-ex", "continue", "-ex", report("frame loop"),
      "-ex", "kill", "--args"};
  Program program(server.Name(), {}, gdb);
  EXPECT_EQ(program.WaitForExit(120s), 0) << program.StandardError();

  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  unlink(log.c_str());
  const std::optional<ControlWords> inherited = At(text.str(), "inherited");
  ASSERT_TRUE(inherited.has_value()) << text.str() << program.StandardError();
  EXPECT_EQ(inherited->x87, 0x0C72u) << "gdb did not unmask";
  EXPECT_EQ(inherited->mxcsr, 0x7900u) << "gdb did not unmask";
  for (const char* place : {"start-up", "frame loop"}) {
    SCOPED_TRACE(place);
    const std::optional<ControlWords> words = At(text.str(), place);
    ASSERT_TRUE(words.has_value()) << text.str() << program.StandardError();
    // Bit 6 of the x87 word is reserved; the low six bits of MXCSR are sticky flags.
    EXPECT_EQ(words->x87 & ~0x40u, 0x133Fu) << std::hex << words->x87;
    EXPECT_EQ(words->mxcsr & 0xFFC0u, 0x1F80u) << std::hex << words->mxcsr;
  }
}

}  // namespace
