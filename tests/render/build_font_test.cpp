// The main window's glyph lists built by the X11 backend's own fonts: a list for every
// character code, from the font asked for. The request at the window's DPI is
// tests/app/main_window_test's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/gl_api.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/x11/device_context.h"
#include "platform/x11/font_bitmaps.h"
#include "platform/x11/native_window.h"
#include "tests/support/recording_gl.h"

namespace {

TEST(BuildFont, BuildsAllGlyphListsFromTheRequestedFont) {
  RecordingGL recorder;
  recorder.SetNextListBase(1000);
  gl.wglUseFontBitmapsA = standInUseFontBitmaps;  // the backend's own, as the loader installs it
  NativeWindow window{};
  TGLForm form;
  form.DC = GetDC(&window);
  form.BuildFont("MS Sans Serif");

  EXPECT_EQ(form.FontBase, 1000u);
  const std::vector<std::string>& calls = recorder.Calls();
  ASSERT_EQ(calls.size(), 1 + 2 + 3 * 256 + 1);
  EXPECT_EQ(calls[0], "glGenLists(256)");
  EXPECT_EQ(calls[1], "glPushClientAttrib(0x1)");
  EXPECT_EQ(calls[2], "glPixelStorei(0xCF5,1)");
  for (unsigned code = 0; code < 256; ++code) {
    EXPECT_EQ(calls[3 + 3 * code], "glNewList(" + std::to_string(1000 + code) + ",0x1300)");
    EXPECT_EQ(calls[4 + 3 * code].rfind("glBitmap(", 0), 0u) << calls[4 + 3 * code];
    EXPECT_EQ(calls[5 + 3 * code], "glEndList");
  }
  EXPECT_EQ(calls.back(), "glPopClientAttrib");

  // The font stays selected, deleted, until the context goes; it holds what of the request
  // shapes the glyphs.
  const LogicalFont* font = form.DC->font;
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->deleted);
  EXPECT_EQ(font->faceName, "MS Sans Serif");
  EXPECT_EQ(font->height, 12);
  EXPECT_EQ(font->weight, FW_MEDIUM);
  EXPECT_FALSE(font->italic);
  EXPECT_EQ(ReleaseDC(&window, form.DC), 1);
}

}  // namespace
