// The icon the running program's window carries, read back from the X server.

#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/png_image.h"
#include "tests/support/program.h"
#include "tests/support/x_server.h"
#include "tests/support/x_tools.h"

namespace {

using namespace std::chrono_literals;

// Reads the icon images a running program has set on its window and checks each one's look.
// ReadWindowIcons turns the raw property into a list of IconImage, and the test then walks that
// list: black corners, opaque grey pixels and a bounded share of bright ones at each size. The
// 48-pixel image is also compared, pixel by pixel, with a PNG on disk.
struct IconImage {
  int size = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

// The images of _NET_WM_ICON, each "width, height, pixels"; false when the property is
// missing or its images do not add up to its length.
bool ReadWindowIcons(Display* display, Window window, std::vector<IconImage>& icons) {
  Atom type;
  int format;
  unsigned long count, remaining;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units, so up to 4 MiB is read in one go; a longer property
  // leaves remaining above zero and is rejected below.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                         XA_CARDINAL, &type, &format, &count, &remaining, &data) != Success ||
      data == nullptr)
    return false;
  // Xlib hands format 32 data back as an array of long, even where long is 64 bits wide, so
  // stepping through it as uint32_t would misread it.
  const long* items = reinterpret_cast<const long*>(data);
  unsigned long at = 0;
  bool whole = format == 32 && remaining == 0;
  while (whole && at < count) {
    const unsigned long width = count - at >= 2 ? items[at] : 0, height = count - at >= 2 ? items[at + 1] : 0;
    // A lone trailing item gives width 0 and stops here, before the subtraction could wrap. A
    // single 48x48 image needs 2 + 2304 = 2306 items.
    whole = width > 0 && width == height && count - at - 2 >= width * height;
    if (!whole) break;
    IconImage icon{static_cast<int>(width), {}};
    for (unsigned long i = 0; i < width * height; ++i) icon.pixels.push_back(static_cast<uint32_t>(items[at + 2 + i]));
    icons.push_back(icon);
    at += 2 + width * height;
  }
  XFree(data);
  return whole && !icons.empty();
}

TEST(WindowIcon, IsAWhiteWireframeOnBlackAtEverySizeAndTheInstalledPictureAt48) {
  XServer server({.windowManager = false});
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  Display* observer = XOpenDisplay(server.Name().c_str());
  ASSERT_NE(observer, nullptr);
  Program program(server.Name());
  const Window window = WaitForWindow(observer, "Quendrel", 30s);
  ASSERT_NE(window, None) << program.StandardError();

  std::vector<IconImage> icons;
  ASSERT_TRUE(ReadWindowIcons(observer, window, icons)) << "no well-formed _NET_WM_ICON";
  XCloseDisplay(observer);

  const IconImage* icon48 = nullptr;
  for (const IconImage& icon : icons) {
    SCOPED_TRACE("size " + std::to_string(icon.size));
    // The pointer stays valid because icons is not changed after this loop starts.
    if (icon.size == 48) icon48 = &icon;
    const auto at = [&](int x, int y) { return icon.pixels[static_cast<size_t>(y) * icon.size + x]; };
    const int last = icon.size - 1;
    for (const uint32_t corner : {at(0, 0), at(last, 0), at(0, last), at(last, last)}) EXPECT_EQ(corner, 0xFF000000u);
    int bright = 0;
    for (const uint32_t pixel : icon.pixels) {
      ASSERT_EQ(pixel >> 24, 0xFFu) << "every pixel opaque";
      const uint32_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
      ASSERT_TRUE(red == green && green == blue) << std::hex << pixel << ": grey only";
      if (red >= 128) ++bright;
    }
    // Thin lines: neither an empty square nor a filled one.
    const double share = double(bright) / icon.pixels.size();
    // At 48x48, 2304 pixels, the two bounds admit 70 to 921 bright ones.
    EXPECT_GT(share, 0.03);
    EXPECT_LT(share, 0.4);
  }
  ASSERT_NE(icon48, nullptr) << "no 48x48 image, the size of the installed bitmap icon";
  EXPECT_TRUE(std::count(icon48->pixels.begin(), icon48->pixels.end(), 0xFFFFFFFFu) > 0)
      << "two-pixel lines leave some pixels wholly white";

  const Image installed = ReadPng(QUENDREL_ICON_PNG);
  ASSERT_EQ(installed.width, 48);
  ASSERT_EQ(installed.height, 48);
  // The mask drops the alpha byte, 0xFF in the window's pixels, since the PNG's are compared as
  // plain 0xRRGGBB.
  for (size_t i = 0; i < installed.pixels.size(); ++i)
    ASSERT_EQ(installed.pixels[i], icon48->pixels[i] & 0xFFFFFF) << "pixel " << i % 48 << "," << i / 48;
}

}  // namespace
