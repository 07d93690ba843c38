// Prints where the system has the window of a class: the left and top edges of its outer
// rectangle on the screen, its width and its height, in pixels. A test runs it under Wine, in
// the prefix and on the display it runs quendrel.exe in, to see the place Wine hit-tests the
// pointer against, which is not always where X shows the window.
//
//   print_window_place <class name>
#include <cstdio>

#include "platform/system_api.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <class name>\n", argv[0]);
    return 2;
  }
  // Real pixels, as the program's own window has them: it is aware of DPI.
  SetProcessDPIAware();
  const HWND window = FindWindowA(argv[1], nullptr);
  RECT place{};
  if (window == nullptr || !GetWindowRect(window, &place)) {
    std::fprintf(stderr, "print_window_place: no window of the class \"%s\"\n", argv[1]);
    return 1;
  }
  std::printf("%ld %ld %ld %ld\n", place.left, place.top, place.right - place.left, place.bottom - place.top);
  return 0;
}
