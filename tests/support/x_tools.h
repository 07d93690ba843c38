// Looking at a test's X server as a person would: finding windows, reading their geometry,
// pressing keys, taking screenshots.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CommandResult {
  int status = -1;     // the exit status; -1 when it did not exit
  std::string output;  // standard output only
};
// Runs a shell command.
CommandResult Shell(const std::string& command);
// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// Runs a shell command with DISPLAY set; returns its standard output.
std::string RunOn(const std::string& display, const std::string& command);
// The command with %W, where it stands, replaced by the window's id.
std::string ForWindow(std::string command, Window window);
struct Point {
  int x, y;
};
// The same, with %X and %Y, where they stand, replaced by the point's coordinates.
std::string ForWindow(std::string command, Window window, Point at);

// Asks until the answer is yes or the limit has passed; false then. Limits are generous: on
// a busy machine everything takes longer, and a poll costs nothing once the answer is yes.
bool PollUntil(std::chrono::milliseconds limit, const std::function<bool()>& condition);

// Top-level client windows whose WM_CLASS class is className, viewable ones only.
std::vector<Window> FindWindows(Display* display, const std::string& className);
// Waits until exactly one such window is viewable; None on timeout.
Window WaitForWindow(Display* display, const std::string& className, std::chrono::milliseconds timeout);

// Waits until window has the keyboard focus, as a window manager gives it to a new window.
bool WaitForFocus(Display* display, Window window, std::chrono::milliseconds timeout);

struct Geometry {
  int x, y, width, height;
};
// The outer frame as xwininfo reports it: the window manager's frame around the client.
Geometry OuterFrame(const std::string& display, Window client);
std::string WindowName(const std::string& display, Window client);

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row from the top
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// An empty image when the window cannot be read as it stands.
Image Capture(Display* display, Window window);
// Saves as PNG through ImageMagick; returns the path.
std::string SavePng(const Image& image, const std::string& path);
// A rectangle of the image, as much of it as lies inside.
Image Crop(const Image& image, int x, int y, int width, int height);
// Reads a block of lines with tesseract, the image first scaled up four times; the lines come
// back separated by '\n'. Text drawn from the platform's own glyph bitmaps is read exactly by
// tests/support/bitmap_text instead.
std::string ReadTextBlock(const Image& image);
