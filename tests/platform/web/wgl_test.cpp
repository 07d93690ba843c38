// The loader, WGL and the font objects in the browser, where node stands in for a page with no
// canvas: the libraries built into the module, the failures and what they say, the fonts'
// lifetime and the glyphs they give with no text engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/backend.h"
#include "platform/gl_api.h"
#include "platform/gl_loader.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_in_state.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/web/device_context.h"
#include "platform/web/font_bitmaps.h"
#include "platform/web/wgl_context.h"
#include "render/gl_context.h"
#include "tests/support/web_detached_context.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Each test starts from a reset platform state and leaves none behind. The global gl table is
// emptied as well: LoadGLLibraries fills it, and tests that expect a null entry would otherwise
// see one left by an earlier test.
class PageWithoutCanvas : public testing::Test {
 protected:
  void SetUp() override { platformReset(); }
  void TearDown() override {
    platformReset();
    gl = GLApi{};
  }
  // Its address serves as the HDC throughout, and its canvas name turns up in the expected error
  // texts.
  DeviceContext dc_{"#quendrel"};
};

TEST_F(PageWithoutCanvas, TheLibrariesAreTheModulesOwnAndGiveTheWglAndGluEntries) {
  EXPECT_TRUE(LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName));
  EXPECT_NE(gl.wglCreateLayerContext, nullptr);
  EXPECT_NE(gl.wglMakeCurrent, nullptr);
  EXPECT_NE(gl.wglDeleteContext, nullptr);
  EXPECT_NE(gl.wglUseFontBitmapsA, nullptr);
  EXPECT_NE(gl.gluPerspective, nullptr);
  EXPECT_EQ(gl.glBegin, nullptr) << "GL's entries come with a current context";
}

// The failed load must leave the table untouched as well as keep its error code and text in
// platformState.
TEST_F(PageWithoutCanvas, ALibraryOfAnotherNameDoesNotLoadAndSaysWhichThereAre) {
  EXPECT_FALSE(LoadGLLibraries("libGL.so.1", kGLULibraryName));
  EXPECT_EQ(gl.wglCreateLayerContext, nullptr);
  EXPECT_EQ(platformState.glLibrary.errorCode, uint32_t(ENOENT));
  EXPECT_EQ(platformState.glLibrary.loadError,
            "The OpenGL library libGL.so.1 could not be loaded: the page has only its own, webgl and webglu.");
}

// An unknown GLU name does not fail the load, which still returns true. The failure is kept until
// ActivateGLContext, which throws it as an EOSError.
TEST_F(PageWithoutCanvas, WithoutGluTheContextCannotBeActivatedAndTheErrorNamesIt) {
  EXPECT_TRUE(LoadGLLibraries(kOpenGLLibraryName, "GLU32.dll"));
  // The context names dc_'s own canvas, so a canvas mismatch cannot be what stops the activation.
  RenderingContext detached{{}, {}, dc_.canvas, 0};
  try {
    ActivateGLContext(&dc_, &detached);
    ADD_FAILURE() << "activated without GLU";
  } catch (const EOSError& error) {
    EXPECT_THAT(error.what(), HasSubstr("The GLU library GLU32.dll could not be loaded"));
  }
  // Reached whether or not activation threw, while detached still exists, so no current context
  // outlives this local.
  DeactivateGLContext();
}

struct RefusedContext {
  const char* name;
  HDC dc;
  int layer;
  uint32_t code;
  const char* text;
};

TEST_F(PageWithoutCanvas, ContextCreationFailsSayingWhy) {
  // There is no page in any row, yet the last two give EINVAL and not ENODEV: the layer and the
  // device context are checked before the page is looked for.
  const RefusedContext cases[] = {
      {"no page", &dc_, 0, ENODEV,
       "No WebGL context could be made: there is no page to hold the canvas \"#quendrel\"."},
      {"an overlay plane", &dc_, 1, EINVAL, "Only the main plane (layer 0) has rendering contexts."},
      {"no device context", nullptr, 0, EINVAL, "The device context is not valid."},
  };
  for (const RefusedContext& example : cases) {
    SCOPED_TRACE(example.name);
    // Two rows in a row expect EINVAL, so without this reset the code left by one could pass for
    // the next one's.
    SetLastError(0);
    EXPECT_EQ(platformCreateContext(example.dc, example.layer), nullptr);
    EXPECT_EQ(GetLastError(), example.code);
    EXPECT_EQ(standInErrorText(), example.text);
  }
}

TEST_F(PageWithoutCanvas, TheProgramsContextFailureIsTheErrorBoxText) {
  LoadGLLibraries(kOpenGLLibraryName, kGLULibraryName);
  try {
    CreateMainWindowContext(&dc_);
    ADD_FAILURE() << "a context without a page";
  } catch (const EOSError& error) {
    EXPECT_EQ(error.ErrorCode, uint32_t(ENODEV));
    // The number is taken from ENODEV because errno values differ between platforms.
    EXPECT_EQ(std::string(error.what()), "System Error. Code: " + std::to_string(ENODEV) +
                                             ".\nNo WebGL context could be made: there is no page to hold the canvas "
                                             "\"#quendrel\".");
  }
}

// Works through the refusals first, then changes only the canvas name to show that the same
// context is accepted once it matches.
TEST_F(PageWithoutCanvas, MakingCurrentChecksTheContextAndItsCanvas) {
  RenderingContext detached{{}, {}, "#elsewhere", 0};
  EXPECT_TRUE(platformMakeContextCurrent(nullptr, nullptr)) << "nothing current: nothing to release";
  EXPECT_FALSE(platformMakeContextCurrent(&dc_, nullptr));
  EXPECT_EQ(GetLastError(), uint32_t(EINVAL));
  EXPECT_FALSE(platformMakeContextCurrent(&dc_, &detached));
  EXPECT_EQ(standInErrorText(),
            "The rendering context draws on the canvas \"#elsewhere\", not on \"#quendrel\".");
  // None of the refused calls may leave a context current.
  EXPECT_EQ(webCurrentGLState(), nullptr);

  detached.canvas = dc_.canvas;
  EXPECT_TRUE(platformMakeContextCurrent(&dc_, &detached));
  // The current state is the context's own gl member, not a copy, so it is valid only as long as
  // the context is.
  EXPECT_EQ(webCurrentGLState(), &detached.gl);
  // Releases detached before it goes out of scope; the current-state pointer would dangle
  // otherwise.
  EXPECT_TRUE(platformMakeContextCurrent(nullptr, nullptr));
  EXPECT_EQ(webCurrentGLState(), nullptr);
  EXPECT_FALSE(platformDeleteContext(nullptr));
}

// Only the height varies between tests; zero is the height for which no glyphs are made.
HFONT OverlayFont(int height) {
  return CreateFontA(height, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

// DeleteObject on a selected font only marks it, and the SelectObject that replaces it does the
// freeing. A replaced font is normally handed back to the caller, but a deleted one must come back
// as null, since its handle is already dead.
TEST_F(PageWithoutCanvas, AFontLivesWhileSelectedEvenAfterDeleteObject) {
  const HFONT first = OverlayFont(12);
  const HFONT second = OverlayFont(18);
  EXPECT_EQ(SelectObject(&dc_, first), nullptr) << "nothing was selected";
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_FALSE(DeleteObject(first)) << "no longer a live handle";
  EXPECT_EQ(dc_.font, first) << "still selected, so still there";
  EXPECT_EQ(SelectObject(&dc_, second), nullptr) << "the deleted font is freed now, not handed back";
  // The previous call freed this font, so the handle is passed purely as a value. The refusal must
  // leave the second font selected.
  EXPECT_EQ(SelectObject(&dc_, first), nullptr) << "a dead handle selects nothing";
  EXPECT_EQ(dc_.font, second);
  EXPECT_EQ(SelectObject(nullptr, second), nullptr);
  // Once deselected, the second font is freed by DeleteObject at once, which the empty font list
  // below confirms.
  standInDeselectFont(&dc_);
  EXPECT_EQ(dc_.font, nullptr);
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_FALSE(standInIsLiveFont(second));
  EXPECT_TRUE(standIns.fonts.empty());
}

TEST_F(PageWithoutCanvas, WithNoTextEngineTheGlyphsAreTheBuiltInFonts) {
  const HFONT font = OverlayFont(12);
  const std::optional<GlyphBitmaps> glyphs = webRenderGlyphBitmaps(*font, 0, 256);
  ASSERT_TRUE(glyphs);
  const GlyphBitmaps builtin = BuiltinGlyphBitmaps(0, 256, "");
  EXPECT_TRUE(glyphs->builtin);
  EXPECT_EQ(GlyphListing(*glyphs), GlyphListing(builtin));
  // A font of height zero gives an empty optional, not the built-in glyphs.
  const HFONT noHeight = OverlayFont(0);
  EXPECT_FALSE(webRenderGlyphBitmaps(*noHeight, 0, 256));
  DeleteObject(font);
  DeleteObject(noHeight);
}

TEST(GlyphListsInThePage, AreBuiltOnlyForAFontWithAHeightAndCodesInEightBits) {
  DetachedContext context;
  const HDC dc = context.Dc();
  EXPECT_FALSE(standInUseFontBitmaps(dc, 0, 256, 1)) << "no font selected";
  SelectObject(dc, OverlayFont(0));
  EXPECT_FALSE(standInUseFontBitmaps(dc, 0, 256, 1)) << "no height";
  SelectObject(dc, OverlayFont(12));
  // 57 codes from 200 on run to 256, one more than eight bits hold; 56 would end at 255.
  EXPECT_FALSE(standInUseFontBitmaps(dc, 200, 57, 1)) << "past code 255";
  EXPECT_FALSE(standInUseFontBitmaps(nullptr, 0, 1, 1));
  // The refusals above must not leave a partial set of lists or a glyph listing behind.
  EXPECT_TRUE(context.State().lists.empty());
  EXPECT_STREQ(webGlyphListing(), "");

  // Codes 65 to 67 go to lists 100 to 102: the list number is the base plus the offset from the
  // first code, not plus the code itself.
  EXPECT_TRUE(standInUseFontBitmaps(dc, 'A', 3, 100));
  EXPECT_EQ(context.State().lists.size(), 3u);
  EXPECT_EQ(context.State().lists.count(102), 1u);
  EXPECT_EQ(std::string(webGlyphListing()), GlyphListing(BuiltinGlyphBitmaps('A', 3, "")));
}

}  // namespace
