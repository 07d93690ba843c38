// The program's drawing sequences (the scene view, the overlay, the glyph lists) run on the
// browser's GL subset, judged by the state and the drawing they leave in it. Under node the
// canvas draws no text, so the glyphs are the built-in font's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/locale_settings.h"
#include "platform/stand_ins/glyph_bitmaps.h"
#include "platform/stand_ins/stand_in_state.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/web/font_bitmaps.h"
#include "render/gl_context.h"
#include "render/text_overlay.h"
#include "render/wireframe_view.h"
#include "tests/fakes/recording_physics.h"
#include "tests/render/drawing_cases.h"
#include "tests/support/web_detached_context.h"

namespace {

using testing::ElementsAre;
using Pixel = std::pair<int, int>;

const PhysicsWorld* const kWorld = reinterpret_cast<const PhysicsWorld*>(0x1);
const double kCotangent30 = std::sqrt(3.0);

class DrawingOnTheSubset : public testing::Test {
 protected:
  void SetUp() override {
    fake_physics::Reset();
    SetFixedRenderState();
  }
  void TearDown() override { DecimalSeparator = '.'; }

  std::vector<WebDraw::Kind> DrawKinds() {
    std::vector<WebDraw::Kind> kinds;
    for (const WebDraw& draw : State().batch.draws) kinds.push_back(draw.kind);
    return kinds;
  }
  // The vertices of the line draws, in clip coordinates.
  std::vector<std::vector<float>> LineVertices() {
    std::vector<std::vector<float>> vertices;
    for (const WebDraw& draw : State().batch.draws)
      if (draw.kind == WebDraw::kLines)
        for (uint32_t i = draw.first; i < draw.first + draw.count; ++i)
          vertices.emplace_back(State().batch.vertices.begin() + 4 * i, State().batch.vertices.begin() + 4 * i + 4);
    return vertices;
  }
  std::multiset<Pixel> LitPixels() {
    std::multiset<Pixel> pixels;
    for (const WebDraw& draw : State().batch.draws)
      if (draw.kind == WebDraw::kPixels)
        for (uint32_t i = draw.first; i < draw.first + draw.count; ++i)
          pixels.insert({int(std::floor(State().batch.vertices[4 * i])),
                         int(std::floor(State().batch.vertices[4 * i + 1]))});
    return pixels;
  }
  WebGLState& State() { return context_.State(); }

  DetachedContext context_;
};

// Where glBitmap puts each glyph's pixels: its lower-left corner at the whole pixel at or below
// the raster position less its origin, then the raster position moves on by its advance.
std::multiset<Pixel> TextPixels(const GlyphBitmaps& font, const std::string& text, double x, double y) {
  std::multiset<Pixel> pixels;
  for (const unsigned char code : text) {
    const GlyphBitmap& glyph = font.glyphs[code];
    const int left = int(std::floor(x - glyph.xOrigin)), bottom = int(std::floor(y - glyph.yOrigin));
    const size_t rowBytes = (size_t(glyph.width) + 7) / 8;
    for (int row = 0; row < glyph.rows; ++row)
      for (int column = 0; column < glyph.width; ++column)
        if (glyph.bits[size_t(row) * rowBytes + size_t(column) / 8] & (0x80 >> (column % 8)))
          pixels.insert({left + column, bottom + row});
    x += glyph.advance;
  }
  return pixels;
}

class OutlineOnTheSubset : public DrawingOnTheSubset, public testing::WithParamInterface<OutlineCase> {};

// The line vertices in clip coordinates, which are the vertices themselves under the identity.
TEST_P(OutlineOnTheSubset, GivesEveryEdgeClosingEdgeFirst) {
  std::vector<std::vector<float>> expected;
  for (const auto& [x, y, z] : GetParam().vertices) expected.push_back({float(x), float(y), float(z), 1});
  gl.glBegin(GL_LINES);
  DrawPolygonOutline(nullptr, int32_t(GetParam().face.size() / 3), GetParam().face.data());
  gl.glEnd();
  EXPECT_EQ(LineVertices(), expected);
}

INSTANTIATE_TEST_SUITE_P(Faces, OutlineOnTheSubset, testing::ValuesIn(kOutlines), CaseName);

TEST_F(DrawingOnTheSubset, AnEmptyWorldClearsAndDrawsNoLine) {
  DrawSceneView(kWorld, 640, 480);
  EXPECT_THAT(DrawKinds(), ElementsAre(WebDraw::kClear));
  const WebDraw& clear = State().batch.draws[0];
  EXPECT_EQ(clear.clearMask, 0x4100u);
  EXPECT_EQ(clear.clearColor, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(DrawingOnTheSubset, TheSceneViewSetsTheDemosProjectionAndCameraAndDrawsAllBodiesInOneDepthTestedDraw) {
  NewtonCreateBody(nullptr, nullptr);
  NewtonCreateBody(nullptr, nullptr);
  fake_physics::SetFaces(1, {{0, 0, 0, 1, 1, 1}});
  fake_physics::SetFaces(2, {{5, 5, 5}, {}});
  DrawSceneView(kWorld, 640, 480);

  EXPECT_THAT(DrawKinds(), ElementsAre(WebDraw::kClear, WebDraw::kLines));
  const WebDraw& lines = State().batch.draws[1];
  EXPECT_EQ(lines.count, 6u);
  EXPECT_TRUE(lines.depthTest);
  EXPECT_EQ(lines.depthFunc, GL_LESS);
  EXPECT_EQ(lines.viewport.width, 640);
  EXPECT_EQ(lines.viewport.height, 480);

  // gluPerspective(60, 640 / 480, 1, 256).
  const WebMatrix& projection = State().projection;
  EXPECT_DOUBLE_EQ(projection[0], kCotangent30 * 0.75);
  EXPECT_DOUBLE_EQ(projection[5], kCotangent30);
  EXPECT_DOUBLE_EQ(projection[10], -257.0 / 255);
  EXPECT_DOUBLE_EQ(projection[11], -1);
  EXPECT_DOUBLE_EQ(projection[14], -512.0 / 255);
  EXPECT_DOUBLE_EQ(projection[15], 0);
  // The camera: the eye, at (-7.5, 10.607, 7.5), 15 from the origin and 45 degrees up, sits
  // at the eye-space origin, and the origin 15 in front of it.
  const WebMatrix& modelView = State().modelView;
  const auto eyeSpace = [&](double x, double y, double z, int row) {
    return modelView[size_t(row)] * x + modelView[size_t(4 + row)] * y + modelView[size_t(8 + row)] * z +
           modelView[size_t(12 + row)];
  };
  const double up = 15 * std::sqrt(0.5);
  for (int row = 0; row < 3; ++row) EXPECT_NEAR(eyeSpace(-7.5, up, 7.5, row), 0, 1e-6) << row;
  EXPECT_NEAR(eyeSpace(0, 0, 0, 2), -15, 1e-6);
  // World up is up on the screen: y grows in eye space along world y.
  EXPECT_GT(eyeSpace(0, 1, 0, 1), 0);
  EXPECT_EQ(State().matrixMode, GL_MODELVIEW);
}

class ProjectionOnTheSubset : public DrawingOnTheSubset, public testing::WithParamInterface<ProjectionCase> {};

TEST_P(ProjectionOnTheSubset, TheProjectionAndTheViewportFollowTheClientSizeOfEachPass) {
  const ProjectionCase& c = GetParam();
  DrawSceneView(kWorld, c.width, c.height);
  EXPECT_EQ(State().viewport.width, c.width);
  EXPECT_EQ(State().viewport.height, c.height);
  // cot(30 degrees) / aspect: 0 for an infinite aspect, NaN for none, passed on without failing.
  const double xScale = kCotangent30 / c.aspect;
  if (std::isnan(xScale))
    EXPECT_TRUE(std::isnan(State().projection[0]));
  else
    EXPECT_DOUBLE_EQ(State().projection[0], xScale);
}

INSTANTIATE_TEST_SUITE_P(ClientSizes, ProjectionOnTheSubset, testing::ValuesIn(kProjections), CaseName);

class OverlayOnTheSubset : public DrawingOnTheSubset {
 protected:
  void SetUp() override {
    DrawingOnTheSubset::SetUp();
    fontBase_ = BuildGlyphLists(context_.Dc(), "MS Sans Serif", 96);
    font_ = BuiltinGlyphBitmaps(0, 256, "");
  }
  uint32_t fontBase_ = 0;
  GlyphBitmaps font_;
};

TEST_F(OverlayOnTheSubset, TheGlyphListsAreOnePerCodeFromTheFontTheCanvasDraws) {
  EXPECT_EQ(fontBase_, 1u);
  for (uint32_t code = 0; code < 256; ++code) {
    const auto list = State().lists.find(fontBase_ + code);
    ASSERT_NE(list, State().lists.end()) << code;
    ASSERT_EQ(list->second.size(), 1u) << code;
    EXPECT_EQ(list->second[0].xMove, font_.glyphs[code].advance) << code;
  }
  // No page, so no text from the canvas: the built-in font, and the page says which glyphs.
  EXPECT_EQ(std::string(webGlyphListing()), GlyphListing(font_));
  EXPECT_TRUE(standIns.builtinFontAnnounced);
  // The request as the overlay makes it, still selected after DeleteObject.
  const LogicalFont* font = context_.Dc()->font;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->height, 12);
  EXPECT_EQ(font->weight, FW_MEDIUM);
  EXPECT_EQ(font->faceName, "MS Sans Serif");
  EXPECT_TRUE(font->deleted);
  EXPECT_EQ(State().unpackAlignment, 4) << "the pixel-store state comes back";
}

TEST_F(OverlayOnTheSubset, AnEmptyStringTouchesNothing) {
  gl.glListBase(7);
  DrawTextAt(fontBase_, 5, 15, "");
  EXPECT_TRUE(State().batch.draws.empty());
  EXPECT_TRUE(State().attributeStack.empty());
  EXPECT_EQ(State().listBase, 7u);
}

TEST_F(OverlayOnTheSubset, PrintTextDrawsOneGlyphPerByteAndRestoresTheListBase) {
  gl.glViewport(0, 0, 640, 480);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glOrtho(0, 640, 480, 0, -1, 1);
  gl.glListBase(7);
  // Code 255 reaches the last of the 256 lists: the built-in font's box.
  DrawTextAt(fontBase_, 20, 30, "A\xFF");
  EXPECT_EQ(LitPixels(), TextPixels(font_, "A\xFF", 20, 450));
  EXPECT_EQ(State().listBase, 7u);
  EXPECT_TRUE(State().attributeStack.empty());
}

class ReadoutOnTheSubset : public OverlayOnTheSubset, public testing::WithParamInterface<ReadoutCase> {};

TEST_P(ReadoutOnTheSubset, IsDrawnAtItsPlaceInTheOverlaySpaceWithoutDepthTest) {
  DrawSceneView(kWorld, 640, 480);
  State().batch = {};
  DecimalSeparator = GetParam().separator;
  DrawFrameRate(fontBase_, GetParam().fps);
  // The baseline starts 5 right of the left edge and 15 below the top: row 465 from the bottom.
  EXPECT_EQ(LitPixels(), TextPixels(font_, GetParam().readout, 5, 465));
  EXPECT_THAT(DrawKinds(), ElementsAre(WebDraw::kPixels));
  EXPECT_FALSE(State().batch.draws[0].depthTest);
}

INSTANTIATE_TEST_SUITE_P(Rates, ReadoutOnTheSubset, testing::ValuesIn(kReadouts), CaseName);

TEST_F(OverlayOnTheSubset, TheReadoutKeepsItsPlaceRelativeToAResizedWindow) {
  // 1280 by 960: the overlay space stretches, so the baseline starts at (10, 930).
  DrawSceneView(kWorld, 1280, 960);
  State().batch = {};
  DrawFrameRate(fontBase_, 62.5f);
  EXPECT_EQ(LitPixels(), TextPixels(font_, "62.5 fps", 10, 930));
}

TEST_F(OverlayOnTheSubset, AfterItDepthTestAndTexturingAreOnAndTheMatricesAreTheOverlaysOrthoAndTheIdentity) {
  DrawSceneView(kWorld, 640, 480);
  gl.glListBase(3);
  DrawFrameRate(fontBase_, 62.5f);
  EXPECT_TRUE(State().depthTest);
  EXPECT_TRUE(State().texture2D);
  EXPECT_EQ(State().projection,
            (WebMatrix{2.0 / 640, 0, 0, 0, 0, -2.0 / 480, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1}));
  EXPECT_EQ(State().modelView, (WebMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(State().matrixMode, GL_MODELVIEW);
  EXPECT_EQ(State().listBase, 3u);
  EXPECT_TRUE(State().attributeStack.empty());
}

TEST_F(OverlayOnTheSubset, TheGlyphListsAskForACellScaledByTheDpi) {
  BuildGlyphLists(context_.Dc(), "MS Sans Serif", 144);
  ASSERT_NE(context_.Dc()->font, nullptr);
  EXPECT_EQ(context_.Dc()->font->height, 18);
}

}  // namespace
