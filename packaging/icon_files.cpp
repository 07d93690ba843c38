// Writes the program's icon as files for the desktop: icon_files <svg-path> <png-path> <png-size>.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/window_icon.h"

namespace {

bool WritePng(const char* path, int size) {
  std::vector<unsigned char> bytes;
  // Pixels hold alpha in the top byte, then red, green and blue; the shifts put them in
  // PNG_FORMAT_RGBA's byte order, so 0x80FF4020 becomes FF 40 20 80.
  for (const uint32_t pixel : DrawWindowIcon(size))
    for (const int shift : {16, 8, 0, 24}) bytes.push_back(static_cast<unsigned char>(pixel >> shift));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng the rows are packed without padding, as the loop above leaves
  // them.
  return png_image_write_to_file(&image, path, 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_files <svg-path> <png-path> <png-size>\n");
    return 2;
  }
  std::ofstream svg(argv[1]);
  svg << WindowIconSvg();
  // Flushing brings out a failed open or buffered write here, while it can still change the exit
  // status.
  if (!svg.flush()) {
    std::fprintf(stderr, "icon_files: cannot write %s\n", argv[1]);
    return 1;
  }
  if (!WritePng(argv[2], std::atoi(argv[3]))) {
    std::fprintf(stderr, "icon_files: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
