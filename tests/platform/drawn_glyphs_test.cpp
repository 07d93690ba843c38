// The glyph lists drawn by real GL on a private X server: the pixels are exactly the bitmaps
// x11RenderGlyphBitmaps hands out, placed as glBitmap places them, so a test that reads the
// screen with those bitmaps reads it exactly, whatever the window's size.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/gl_api.h"
#include "platform/gl_loader.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/x11/font_bitmaps.h"
#include "platform/x11/glx_context.h"
#include "tests/support/bitmap_text.h"
#include "tests/support/only_font_files.h"
#include "tests/support/table_case.h"
#include "tests/support/x_server.h"

namespace {

// Every character a frame-rate readout can hold, side by side and between blanks.
constexpr const char* kText = "+-0.123,456789E INF NAN fps";
constexpr const char* kAlphabet = "0123456789.,-+EINFAfps ";

struct Surface : TableCase {
  int width, height;
  bool noFontInstalled;
};

class DrawnGlyphs : public testing::TestWithParam<Surface> {
 protected:
  // One server and one connection for the suite, both kept to the end of the process: closing
  // the connection unloads the GL driver, and the leak check at exit could then no longer tell
  // the driver's blocks for the life of the process (tests/lsan.supp) from ours.
  static void SetUpTestSuite() {
    static const XServer* const server = new XServer(XServerOptions{.windowManager = false});
    serverName_ = server->Name();
    if (serverName_.empty()) return;
    setenv("DISPLAY", serverName_.c_str(), 1);
    Application->Initialize();
    librariesLoaded_ = LoadGLLibraries("libGL.so.1", "libGLU.so.1");
  }

  void SetUp() override {
    ASSERT_FALSE(serverName_.empty()) << "Xvfb did not start";
    ASSERT_TRUE(librariesLoaded_);
    form_ = new TForm({0, 0, GetParam().width, GetParam().height, "Drawn glyphs"});
    dc_ = GetDC(form_->Handle());
    rc_ = CreateGLContext(dc_, opDoubleBuffered, 32, 24, 0, 0, 0, 0);
    ASSERT_NE(rc_, nullptr);
    ActivateGLContext(dc_, rc_);
  }
  void TearDown() override {
    if (rc_ != nullptr) {
      DeactivateGLContext();
      platformDeleteContext(rc_);
    }
    if (dc_ != nullptr) ReleaseDC(form_->Handle(), dc_);
    delete form_;
  }

  // The back buffer as a screenshot shows it: rows from the top, 0xRRGGBB.
  Image ReadBackBuffer(int width, int height) {
    using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    constexpr GLenum kRgba = 0x1908;  // the program reads no pixels, so gl_api.h leaves it out
    const auto readPixels = reinterpret_cast<ReadPixels>(dlsym(platformState.glLibrary.handle, "glReadPixels"));
    Image image;
    if (readPixels == nullptr) return image;
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    readPixels(0, 0, width, height, kRgba, GL_UNSIGNED_BYTE, rgba.data());
    image.width = width;
    image.height = height;
    for (int y = height - 1; y >= 0; --y)
      for (int x = 0; x < width; ++x) {
        const unsigned char* pixel = &rgba[(size_t(y) * width + x) * 4];
        image.pixels.push_back(uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2]);
      }
    return image;
  }

  static inline std::string serverName_;
  static inline bool librariesLoaded_ = false;
  TForm* form_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC rc_ = nullptr;
};

// Drawn as the readout is: from (5, 15) of a 640 by 480 space from the top-left corner,
// stretched over the window.
TEST_P(DrawnGlyphs, ReadBackAsTheTextDrawn) {
  const Surface& surface = GetParam();
  std::optional<NoFontInstalled> noFont;
  if (surface.noFontInstalled) noFont.emplace();
  const HFONT font = CreateFontA(12, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
  SelectObject(dc_, font);
  const GLuint base = gl.glGenLists(256);
  ASSERT_TRUE(standInUseFontBitmaps(dc_, 0, 256, base));
  const std::optional<GlyphBitmaps> glyphs = x11RenderGlyphBitmaps(*font, 0, 256);
  ASSERT_TRUE(glyphs.has_value());
  EXPECT_EQ(glyphs->builtin, surface.noFontInstalled);

  gl.glViewport(0, 0, surface.width, surface.height);
  gl.glClearColor(0, 0, 0, 0);
  gl.glClear(GL_COLOR_BUFFER_BIT);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glOrtho(0, 640, 480, 0, -1, 1);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  gl.glRasterPos2i(5, 15);
  gl.glListBase(base);
  const std::string text = kText;
  gl.glCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());

  const Image shot = ReadBackBuffer(surface.width, surface.height);
  ASSERT_EQ(shot.pixels.size(), size_t(surface.width) * surface.height) << "glReadPixels not found";
  const double rasterX = surface.width * 5.0 / 640;
  const double rasterY = surface.height * (1 - 15.0 / 480);  // GL counts rows from the bottom
  const TextReading reading =
      ReadBitmapText(shot, *glyphs, kAlphabet, rasterX, rasterY, {0, 0, surface.width, surface.height / 8});
  EXPECT_EQ(reading.error, "");
  EXPECT_EQ(reading.text, text);
  DeleteObject(font);
}

// Whole-pixel raster positions and fractional ones (500 by 300 puts the text at
// (3.90625, 290.625)).
INSTANTIATE_TEST_SUITE_P(Sizes, DrawnGlyphs,
                         testing::Values(Surface{"InstalledFontAt640x480", 640, 480, false},
                                         Surface{"InstalledFontAt500x300", 500, 300, false},
                                         Surface{"InstalledFontAt1280x960", 1280, 960, false},
                                         Surface{"BuiltInFontAt640x480", 640, 480, true},
                                         Surface{"BuiltInFontAt500x300", 500, 300, true}),
                         CaseName);

}  // namespace
