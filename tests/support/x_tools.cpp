/*
 * Looks at an X display in two ways: through Xlib on the test's own connection, and through
 * command line tools run by Shell, whose output is searched with regular expressions. FindWindows
 * walks the window tree and the waiting functions ask again and again through PollUntil. Capture
 * turns a window into an Image of RGB pixels, which Crop, SavePng and ReadTextBlock then work on.
 * Code that reads windows which may vanish swaps in an error handler for the whole process and
 * puts the previous one back afterwards.
 */
#include "tests/support/x_tools.h"

#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

// The status stays -1 when the shell could not be started or was ended by a signal. Reading goes
// on until every holder of the pipe's write end has closed it, so a background process that
// inherits the output delays the return.
CommandResult Shell(const std::string& command) {
  CommandResult result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Meant for one simple command: in a pipeline or a list the assignment in front would reach only
// the first command, and the redirection only the last.
std::string RunOn(const std::string& display, const std::string& command) {
  return Shell("DISPLAY=" + display + " " + command + " 2>/dev/null").output;
}

namespace {

// Replaces the first occurrence only. The 2 is the length of the mark, so a mark has to be two
// characters long; a command without it comes back unchanged.
std::string Replaced(std::string command, const char* mark, const std::string& value) {
  if (const size_t at = command.find(mark); at != std::string::npos) command.replace(at, 2, value);
  return command;
}

}  // namespace

std::string ForWindow(std::string command, Window window) { return Replaced(std::move(command), "%W", std::to_string(window)); }

// For window 42 and the point 3,4, "mousemove --window %W %X %Y" becomes "mousemove --window 42 3
// 4".
std::string ForWindow(std::string command, Window window, Point at) {
  command = Replaced(ForWindow(std::move(command), window), "%X", std::to_string(at.x));
  return Replaced(std::move(command), "%Y", std::to_string(at.y));
}

namespace {

bool HasClass(Display* display, Window window, const std::string& className) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool match = hint.res_class != nullptr && className == hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return match;
}

// Goes through the whole tree, since a window manager puts client windows inside its frames, below
// the root's direct children. A match does not end the descent. Viewable means that the window and
// all its ancestors are mapped.
void Collect(Display* display, Window window, const std::string& className, std::vector<Window>& found) {
  XWindowAttributes attributes;
  if (HasClass(display, window, className) && XGetWindowAttributes(display, window, &attributes) &&
      attributes.map_state == IsViewable)
    found.push_back(window);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) Collect(display, children[i], className, found);
  if (children) XFree(children);
}

// Xlib's default handler ends the process on a protocol error. With this one the failing call just
// returns its failure.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// On a screen with a colour map a pixel is an index into it: look each one up.
void ToColours(Display* display, Colormap colormap, Image& image) {
  std::map<uint32_t, uint32_t> colours;
  // The map holds each distinct pixel once, so a single request fetches the colours of the whole
  // picture.
  for (uint32_t pixel : image.pixels) colours[pixel] = 0;
  std::vector<XColor> entries;
  for (const auto& [pixel, colour] : colours) {
    XColor entry{};
    entry.pixel = pixel;
    entries.push_back(entry);
  }
  XQueryColors(display, colormap, entries.data(), static_cast<int>(entries.size()));
  // The server gives 16 bits a channel and the high byte of each is kept: red 0xFFFF, green 0x8080
  // and blue 0 become 0xFF8000.
  for (const XColor& entry : entries)
    colours[static_cast<uint32_t>(entry.pixel)] = (entry.red >> 8) << 16 | (entry.green >> 8) << 8 | entry.blue >> 8;
  for (uint32_t& pixel : image.pixels) pixel = colours[pixel];
}

// Finds the number behind a label in xwininfo's output: "Width: 648" gives 648, and a label that
// is not there gives -1. The label becomes part of the pattern, so characters special to a regular
// expression would need escaping.
int Field(const std::string& text, const std::string& label) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(label + ":\\s+(-?\\d+)"))) return -1;
  return std::stoi(match[1]);
}

}  // namespace

std::vector<Window> FindWindows(Display* display, const std::string& className) {
  // Windows may vanish while the tree is walked.
  auto previous = XSetErrorHandler(IgnoreErrors);
  std::vector<Window> found;
  Collect(display, DefaultRootWindow(display), className, found);
  // Lets errors still on their way arrive while they are ignored, before the previous handler is
  // back.
  XSync(display, False);
  XSetErrorHandler(previous);
  return found;
}

// The condition is asked at least once, even with a limit of zero. The limit is checked only
// between rounds, so a slow condition can overrun it.
bool PollUntil(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

Window WaitForWindow(Display* display, const std::string& className, std::chrono::milliseconds timeout) {
  Window window = None;
  PollUntil(timeout, [&] {
    const std::vector<Window> found = FindWindows(display, className);
    // Two matches count as none: the wait goes on until a single window is left.
    window = found.size() == 1 ? found.front() : None;
    return window != None;
  });
  return window;
}

bool WaitForFocus(Display* display, Window window, std::chrono::milliseconds timeout) {
  return PollUntil(timeout, [&] {
    Window focus;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    // Focus on a child of the window or on its frame does not count.
    return focus == window;
  });
}

Geometry OuterFrame(const std::string& display, Window client) {
  const std::string tree = RunOn(display, "xwininfo -tree -id " + std::to_string(client));
  std::smatch match;
  std::string frame = std::to_string(client);
  // The second group matches only when the parent is the root. The window then has no frame, and
  // its own geometry is reported.
  if (std::regex_search(tree, match, std::regex("Parent window id: (0x[0-9a-f]+)( \\(the root window\\))?")) &&
      !match[2].matched)
    frame = match[1];
  const std::string info = RunOn(display, "xwininfo -id " + frame);
  return {Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"), Field(info, "Width"),
          Field(info, "Height")};
}

std::string WindowName(const std::string& display, Window client) {
  const std::string info = RunOn(display, "xwininfo -id " + std::to_string(client));
  std::smatch match;
  return std::regex_search(info, match, std::regex("Window id: \\S+ \"([^\"]*)\"")) ? match[1].str() : "";
}

Image Capture(Display* display, Window window) {
  // The window may shrink, hide or go between the two requests; then there is no picture.
  auto previous = XSetErrorHandler(IgnoreErrors);
  XWindowAttributes attributes;
  XImage* shot = nullptr;
  // Both requests wait for the server's reply, so their errors arrive before the handler is put
  // back.
  if (XGetWindowAttributes(display, window, &attributes))
    shot = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  XSetErrorHandler(previous);
  Image image;
  if (shot == nullptr) return image;
  image.width = attributes.width;
  image.height = attributes.height;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.pixels[static_cast<size_t>(y) * image.width + x] = XGetPixel(shot, x, y) & 0xFFFFFF;
  XDestroyImage(shot);
  // On a TrueColor screen the pixel values are taken as RGB as they stand; other visuals go
  // through the colour map.
  if (attributes.visual->c_class != TrueColor) ToColours(display, attributes.colormap, image);
  return image;
}

std::string SavePng(const Image& image, const std::string& path) {
  const std::string raw = path + ".rgb";
  {
    // Plain red, green and blue bytes without a header, which is why the command has to state size
    // and depth. The block closes the file, so that everything is written before convert reads it.
    std::ofstream out(raw, std::ios::binary);
    for (uint32_t pixel : image.pixels) {
      const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
      out.write(rgb, 3);
    }
  }
  const std::string command = "convert -size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                              " -depth 8 rgb:" + raw + " " + path;
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "convert could not write %s\n", path.c_str());
  std::remove(raw.c_str());
  return path;
}

// Cuts the size down at the right and bottom edges: from an image 100 wide, 20 columns at x = 90
// become 10, and at x = 120 none. x and y must not be negative.
Image Crop(const Image& image, int x, int y, int width, int height) {
  Image part;
  part.width = std::max(0, std::min(width, image.width - x));
  part.height = std::max(0, std::min(height, image.height - y));
  width = part.width;
  height = part.height;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) part.pixels.push_back(image.At(column, row));
  return part;
}

std::string ReadTextBlock(const Image& image) {
  // One name per process, so calls within a process must follow one another.
  const std::string base = "/tmp/quendrel-ocr-" + std::to_string(getpid());
  SavePng(image, base + ".png");
  // --psm 6: one uniform block of text.
  const std::string command = "convert " + base + ".png -resize 400% " + base + "-large.png && tesseract " + base +
                              "-large.png stdout --psm 6 2>/dev/null";
  std::string text = Shell(command).output;
  std::remove((base + ".png").c_str());
  std::remove((base + "-large.png").c_str());
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\f')) text.pop_back();
  return text;
}
