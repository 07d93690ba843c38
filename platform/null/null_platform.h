// The null backend as a test scripts it: the only way in. The null backend is a platform of
// its own for the program's tests: no window system, every call recorded into its call log
// (platform/null/call_log.h), handles named window1, dc1, rc1, font1 in the order made. Its
// windows take the client size and DPI a test sets and the messages a test posts; its clocks
// read what a test scripts; any call a test names fails. Its glyphs are the built-in font's,
// and its box says its text on standard error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_api.h"

// Everything back to how a new process finds it: the platform state, the posted messages,
// the failures, the libraries' entry points, the clocks' scripts and the call log.
void nullReset();

// Windows.

// The client size and DPI of the screen new windows are made on: 640 by 480 at 96 DPI.
void nullSetScreen(int32_t clientWidth, int32_t clientHeight, int32_t dpi);
// A window's client size from now on, as when the user resizes it.
void nullSetClientSize(HWND window, int32_t width, int32_t height);

// Messages.

struct NullMessage {
  enum class Kind { key, closeRequest, destroyed, dpiChanged };
  Kind kind;
  HWND window;
  char key;     // the character a key press types
  int32_t dpi;  // the DPI a window takes
};
NullMessage nullKey(HWND window, char key);
NullMessage nullCloseRequest(HWND window);
// The window destroyed from outside.
NullMessage nullWindowDestroyed(HWND window);
// The window moved to a screen of that DPI: it has it from the dispatch on.
NullMessage nullDpiChanged(HWND window, int32_t dpi);
// Waiting in the queue from now on.
void nullPostMessage(const NullMessage& message);
// The loop as a page runs it: the system takes the thread back after every frame
// (platformLoopYields). Frames still follow one another here.
void nullSetLoopYields(bool yields);
// Arriving once the loop waits for a message. A wait with no message waiting and none to
// arrive would never end: it raises std::logic_error instead, out of Application->Run().
void nullPostWhenWaiting(const NullMessage& message);

// The loop. By default the null backend lets the core loop, as a desktop does. Running its
// frames itself, as a page does, it keeps the frame the core hands over, and Application->Run()
// returns at once; each nullRunFrame() then runs one frame and says whether the loop goes on.
void nullRunFramesItself(bool itself);
bool nullRunFrame();

// Failures.

// Every later call of the function so named fails as it can (null, false, 0): with code, it
// records code and "scripted failure in <name>" as the last error; with 0, it leaves the
// last error as it finds it. Names: GetObjectType, ChoosePixelFormat, SetPixelFormat,
// wglCreateLayerContext, wglMakeCurrent, and platformStart, whose why is then that text.
void nullFailCall(const std::string& name, uint32_t code);

// Libraries.

// The null system holds the two libraries the program loads, kOpenGLLibraryName and
// kGLULibraryName ("libGL.so.1" and "libGLU.so.1", as on Linux); every other fails to load.
// Their entry points are what lookup gives for a name (null: none). The WGL entries are the
// null backend's own.
void nullSetModuleSymbols(void* (*lookup)(const char* name));

// The pixel-format request ChoosePixelFormat was last given.
const PIXELFORMATDESCRIPTOR& nullLastPixelFormatRequest();

// Clocks. Each reads from its script; once a script runs out, each further reading is one
// millisecond later than the last, as a real clock polled in a tight loop would be. GetTickCount
// is recorded with its reading; timeGetTime, which the frame timer polls while it spins, is not.
void nullScriptTickCount(std::vector<uint32_t> readings);
void nullScriptMultimediaTime(std::vector<uint32_t> readings);
// Readings since the clock's script was last set.
int nullTickCountReads();
int nullMultimediaTimeReads();
