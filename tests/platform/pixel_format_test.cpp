/*
 * Checks which framebuffer configuration standInChooseClosestFormat picks for one fixed window
 * request on a 24-bit screen. Each case is a list of configurations, built from an ideal one by
 * changing a field or two, together with the position that must win, so a case shows how those
 * fields rank against each other. Positions count from 1, and 0 means that nothing qualifies.
 */
#include <gtest/gtest.h>

#include "platform/stand_ins/stand_ins.h"
#include "tests/support/table_case.h"

#include <vector>

namespace {

// The empty braces zero the fields not set here, so the request asks for no stencil and no
// accumulation bits; the cases that prefer a configuration without them depend on that.
PIXELFORMATDESCRIPTOR MainWindowRequest() {
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;
  request.cColorBits = 32;
  request.cDepthBits = 24;
  return request;
}

// Double-buffered RGBA8888 with a 24-bit depth buffer on the 24-bit TrueColor screen visual.
FramebufferTraits Ideal() {
  // Level, stencil, accumulation and sample counts stay zero from the braces, which makes them
  // part of the ideal too.
  FramebufferTraits traits{};
  traits.rgba = traits.drawsToWindow = traits.hasVisual = traits.doubleBuffered = traits.trueColor = true;
  traits.bufferBits = 32;
  traits.depthBits = 24;
  traits.visualDepth = 24;
  return traits;
}

// Changes a fresh copy, so one case's alteration cannot reach another's.
template <class Change>
FramebufferTraits IdealBut(Change change) {
  FramebufferTraits traits = Ideal();
  change(traits);
  return traits;
}

struct ChoiceCase : TableCase {
  std::vector<FramebufferTraits> configs;
  // One-based: with depths 32, 16 and 24 in that order, the exact match is the third and the value
  // is 3, not 2.
  int chosen;
};

class ClosestConfig : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ClosestConfig, PicksTheNearestQualifyingConfiguration) {
  const ChoiceCase& c = GetParam();
  // For the empty list data() may be null, so the count of 0 has to be enough to get the answer 0.
  // The final 24 agrees with the visualDepth of Ideal().
  EXPECT_EQ(standInChooseClosestFormat(c.configs.data(), static_cast<int>(c.configs.size()), MainWindowRequest(), 24), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClosestConfig,
    testing::Values(
        ChoiceCase{"NoneAtAll", {}, 0},
        ChoiceCase{"NoneQualifies",
                   {IdealBut([](auto& config) { config.rgba = false; }), IdealBut([](auto& config) { config.hasVisual = false; }),
                    IdealBut([](auto& config) { config.drawsToWindow = false; }), IdealBut([](auto& config) { config.level = 1; })},
                   0},
        // glXChooseFBConfig would put the deeper buffers first; the closest match does not.
        ChoiceCase{"DepthBitsCloserWins",
                   {IdealBut([](auto& config) { config.depthBits = 32; }), IdealBut([](auto& config) { config.depthBits = 16; }), Ideal()},
                   3},
        ChoiceCase{"NoStencilWanted", {IdealBut([](auto& config) { config.stencilBits = 8; }), Ideal()}, 2},
        ChoiceCase{"NoAccumulationWanted", {IdealBut([](auto& config) { config.accumBits = 64; }), Ideal()}, 2},
        ChoiceCase{"NoSamplesWanted", {IdealBut([](auto& config) { config.samples = 4; }), Ideal()}, 2},
        ChoiceCase{"DoubleBufferingFirst",
                   {IdealBut([](auto& config) { config.doubleBuffered = false; }),
                    IdealBut([](auto& config) { config.depthBits = 16; config.stencilBits = 8; })},
                   2},
        // An ARGB visual would make the black, alpha 0 clear colour see-through under a compositor.
        ChoiceCase{"ScreenDepthVisualBeforeExactBufferSize",
                   {IdealBut([](auto& config) { config.visualDepth = 32; }),
                    IdealBut([](auto& config) { config.bufferBits = 24; })},
                   2},
        ChoiceCase{"TrueColorPreferred", {IdealBut([](auto& config) { config.trueColor = false; }), Ideal()}, 2},
        ChoiceCase{"FirstOfEqualsWins", {Ideal(), Ideal()}, 1},
        ChoiceCase{"OnlyAPoorOneStillServes",
                   {IdealBut([](auto& config) { config.depthBits = 0; config.bufferBits = 16; })},
                   1}),
    CaseName);

}  // namespace
