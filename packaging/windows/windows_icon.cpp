// Writes the program's icon as a Windows icon file, each size drawn as itself by the code
// that draws the window's icon, and the picture beside the setup's first and last pages:
// windows_icon <ico-path> <wizard-bmp-path>. It runs on the build machine.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/window_icon.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 256};
// The setup's wizard picture: the size its pages leave for it, and the icon's in it.
constexpr int kWizardWidth = 164, kWizardHeight = 314, kWizardIcon = 128;

void Put16(std::string& out, uint16_t value) {
  for (int shift = 0; shift < 16; shift += 8) out.push_back(static_cast<char>(value >> shift));
}
void Put32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

// One image as the file holds it: a 32-bit bitmap, bottom row first, then an all-clear
// mask (the alpha channel decides), each mask row padded to 32 bits.
std::string IconImage(int size) {
  const std::vector<uint32_t> pixels = DrawWindowIcon(size);
  const uint32_t maskRowBytes = (static_cast<uint32_t>(size) + 31) / 32 * 4;
  std::string image;
  Put32(image, 40);  // the bitmap header's size
  Put32(image, static_cast<uint32_t>(size));
  Put32(image, static_cast<uint32_t>(2 * size));  // the picture and the mask, stacked
  Put16(image, 1);                                // planes
  Put16(image, 32);                               // bits per pixel
  for (int field = 0; field < 6; ++field) Put32(image, 0);  // no compression, sizes and colours unset
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) Put32(image, pixels[static_cast<size_t>(y) * size + x]);  // BGRA in memory
  image.append(static_cast<size_t>(maskRowBytes) * size, '\0');
  return image;
}

// The icon, opaque on its black, on black a third of the way down: a 24-bit bitmap file,
// bottom row first.
std::string WizardBitmap() {
  const std::vector<uint32_t> icon = DrawWindowIcon(kWizardIcon);
  const int left = (kWizardWidth - kWizardIcon) / 2, top = (kWizardHeight - kWizardIcon) / 3;
  const uint32_t rowBytes = (3 * kWizardWidth + 3) / 4 * 4;
  const uint32_t pixelBytes = rowBytes * kWizardHeight;
  std::string file = "BM";
  Put32(file, 14 + 40 + pixelBytes);
  Put32(file, 0);  // reserved
  Put32(file, 14 + 40);
  Put32(file, 40);
  Put32(file, kWizardWidth);
  Put32(file, kWizardHeight);
  Put16(file, 1);
  Put16(file, 24);
  for (int field = 0; field < 6; ++field) Put32(file, 0);
  for (int y = kWizardHeight - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < kWizardWidth; ++x) {
      const int iconX = x - left, iconY = y - top;
      uint32_t pixel = 0;
      if (iconX >= 0 && iconX < kWizardIcon && iconY >= 0 && iconY < kWizardIcon)
        pixel = icon[static_cast<size_t>(iconY) * kWizardIcon + iconX];
      for (const int shift : {0, 8, 16}) row.push_back(static_cast<char>(pixel >> shift));  // blue, green, red
    }
    row.resize(rowBytes, '\0');
    file += row;
  }
  return file;
}

bool Write(const char* path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  if (file.flush()) return true;
  std::fprintf(stderr, "windows_icon: cannot write %s\n", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: windows_icon <ico-path> <wizard-bmp-path>\n");
    return 2;
  }
  constexpr uint16_t count = sizeof kSizes / sizeof kSizes[0];
  std::string header, images;
  Put16(header, 0);  // reserved
  Put16(header, 1);  // an icon, not a cursor
  Put16(header, count);
  const uint32_t firstImage = 6 + 16 * count;
  for (const int size : kSizes) {
    const std::string image = IconImage(size);
    header.push_back(static_cast<char>(size < 256 ? size : 0));  // 0 stands for 256
    header.push_back(static_cast<char>(size < 256 ? size : 0));
    header.push_back(0);  // no palette
    header.push_back(0);
    Put16(header, 1);
    Put16(header, 32);
    Put32(header, static_cast<uint32_t>(image.size()));
    Put32(header, firstImage + static_cast<uint32_t>(images.size()));
    images += image;
  }
  return Write(argv[1], header + images) && Write(argv[2], WizardBitmap()) ? 0 : 1;
}
