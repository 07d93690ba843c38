// What a backend gives the platform core: every function a backend defines, by concern, with
// its units and who calls it. The core (platform/forms.cpp, platform/gl_loader.cpp) is written
// once over these; a backend is a folder of platform/ that defines them, and CMake links the
// one of the target system (docs/ARCHITECTURE.md, "Adding a backend"). They are plain
// functions, not a table: one backend is linked into a program, and the linker names every
// function a new backend still lacks.
//
// Pixels are device pixels, the pixels the window's drawing buffer holds and glViewport takes,
// unless a comment says otherwise; stored places and sizes are stated at 96 DPI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system_api.h"

class TForm;               // platform/forms.h
struct WindowSettings;     // platform/forms.h
struct LoadedLibrary;      // platform/platform_state.h
struct LogicalFont;        // platform/stand_ins/stand_ins.h
struct FramebufferTraits;  // platform/stand_ins/stand_ins.h
struct GlyphBitmaps;       // platform/stand_ins/glyph_bitmaps.h

// Start and stop. TApplication::Initialize starts the backend; the loop's teardown stops it.

// Connects to the window system. False when it cannot, with why in words the user can act on:
// the core shows them in its error box and the program exits with status 1.
bool platformStart(std::string& why);
// Lets go of the window system and forgets what belonged to the connection. The loaded
// libraries stay: their entry points may still be in the tables.
void platformStop();
// For tests: platformStop, then every handle the backend made freed, and its state, the
// stand-ins' and platformState as a new process finds them.
void platformReset();

// Windows. TForm makes one for its form on first demand of its handle and drives it; a window
// belongs to one form, which its events name to the core.

// The form's window, made hidden at the stored place, size and caption. These are stated at
// 96 DPI: a backend whose screens have a DPI of their own takes them at the window's. Null,
// with the last error set, when the system refuses.
HWND platformCreateWindow(TForm* form, const WindowSettings& settings);
// Shows the window at its stored place, its outer size the stored one, frame included.
void platformShowWindow(HWND window);
void platformHideWindow(HWND window);
void platformDestroyWindow(HWND window);

// A size in device pixels.
struct ClientSize {
  int32_t width, height;
};
// The client area's size in device pixels; while the window is minimised, the size it will be
// restored to. TForm::ClientWidth and ClientHeight read it for every frame.
ClientSize platformClientSize(HWND window);
// Dots per inch of the screen the window is on, 96 at 100 %; for no window, the system's.
// TForm::Dpi reads it.
int32_t platformWindowDpi(HWND window);

// Messages. The core's frame (TApplication::Frame) takes and dispatches every waiting
// message, one per turn, then runs one idle turn. The core owns the quit: once the program
// has asked to end, the frame takes what still waits, then tears down instead of idling.

// Takes the next waiting message without blocking: false when none waits.
bool platformTakeMessage();
// Hands the message just taken to its window; what a form must see comes back into the core
// through the forms* calls below.
void platformDispatchMessage();
// Blocks until a message waits. The core calls it after an idle turn that left Done true, and
// never once the program has asked to end. Where nothing may block (a page), returns at once:
// the next frame comes anyway.
void platformWaitMessage();
// The loop. Where the system runs it (a page: the browser calls back once per animation frame,
// and nothing may block), hands frame over and returns true at once; frame then runs, one
// frame a call, until it returns false. Where the program may loop (a desktop), returns false:
// TApplication::Run then loops itself, blocking in platformWaitMessage.
bool platformRunFrames(bool (*frame)());
// True where the system takes the thread back after every frame (a page): nothing may wait
// within a frame there. TApplication::LoopYields reads it.
bool platformLoopYields();

// The error box, the core's only: TApplication shows every error in it with its title. One OK
// button and the text, modal to owner where the system has modal boxes; returns once it is
// closed. owner may be null. Where there is no screen to show it on, the text goes to standard
// error.
void platformShowMessageBox(HWND owner, const std::string& title, const std::string& text);

// Libraries and rendering contexts, for the GL loader (platform/gl_loader.cpp). The names the
// program loads them by, kOpenGLLibraryName and kGLULibraryName, are the backend's too
// (declared in platform/gl_loader.h).

// Loads the library by name: its handle, or null with the operating-system error's code and
// the system's own words for why.
void* platformLoadModule(const char* name, uint32_t& errorCode, std::string& reason);
// The entry point of that name, or null when it or the library is missing.
void* platformModuleSymbol(const LoadedLibrary& library, const char* name);
// The operating-system error for an entry point a loaded library lacks.
extern const uint32_t platformMissingEntryPointError;
// Fills the WGL entries of `gl` for the OpenGL library as loaded; all null when it is not.
void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary);
// Raises the operating-system error of a failed step of context creation: the last error's
// code, and cause, which says in the program's words why no context could be made, beside the
// system's own text for the last error. A step that failed without setting the last error
// raises code 0 with the cause.
[[noreturn]] void platformRaiseContextFailure(const std::string& cause);

// What the program calls by name is the backend's too, declared where the program includes
// it: SetFloatingPointEnvironment (platform/fp_env.h, one per processor, not per backend),
// ReadLocaleSettings and DecimalSeparator (platform/locale_settings.h), RaiseLastOSError
// (platform/os_error.h), and the Windows-named calls of platform/system_api.h, which on
// Windows are the system's own.
//
// Where Windows is not the system, a backend writes only GetDC, ReleaseDC, GetObjectType and
// SwapBuffers under their Windows names, over device contexts of its own. The stand-ins
// (platform/stand_ins) give the rest once (the last error, the font objects, the pixel
// formats, wglUseFontBitmapsA, the clocks, RaiseLastOSError) over the primitives below.

// Device contexts. Where dc keeps the font selected into it, or null when dc is no live device
// context. [SelectObject, DeleteObject, wglUseFontBitmapsA]
LogicalFont** platformSelectedFont(HDC dc);

// Pixel formats. [ChoosePixelFormat, GetPixelFormat, SetPixelFormat]
// The framebuffer configurations dc's surface can take, in the system's order (format n is the
// n-th), and the colour depth of its screen in bits. False, with the last error set, when dc is
// no live device context or the system has none to list.
bool platformListPixelFormats(HDC dc, std::vector<FramebufferTraits>& formats, int32_t& screenDepth);
// The format dc's surface carries: 0 for none yet, or when dc is no live device context.
int platformSurfacePixelFormat(HDC dc);
// Gives dc's surface, which carries none yet, the format, which it keeps. False, with the last
// error set, when dc is no live device context or the system refuses.
bool platformAdoptPixelFormat(HDC dc, int format);

// Rendering contexts: the WGL entries of `gl` (standInPutContextEntryPoints), with their
// meaning. Each false or null result sets the last error.
// A context for the pixel format dc's surface carries; only the main plane, layer 0, exists.
HGLRC platformCreateContext(HDC dc, int layer);
// Makes rc current on dc for this thread; both null: no context is current afterwards.
BOOL platformMakeContextCurrent(HDC dc, HGLRC rc);
BOOL platformDeleteContext(HGLRC rc);

// Glyphs. [wglUseFontBitmapsA]
// The glyphs of font for the Windows-1252 codes first .. first + count - 1 (at most 256), in
// pixels, as the backend's text engine draws the face, or a substitute for a face it lacks;
// the built-in font's where it has none at all. False when the font has no height.
bool platformGlyphBitmaps(const LogicalFont& font, uint32_t first, uint32_t count, GlyphBitmaps& glyphs);
// Says where the user sees it (standard error, the console) that text is drawn in the built-in
// font: once a run, when it first is.
void platformAnnounceBuiltinFont(const GlyphBitmaps& glyphs);

// Clocks. [GetTickCount, timeGetTime]
// Milliseconds of a monotonic clock, as an unsigned 32-bit count that wraps.
uint32_t platformMilliseconds();

// Back into the core, from a backend's dispatch.

// A key press as the character it types: OnKeyPress runs, guarded.
void formsKeyCharacter(TForm* form, char key);
// The window's DPI changed, and platformWindowDpi gives the new one: OnDpiChanged runs,
// guarded. A window moved to a screen of another scaling takes its new size first.
void formsDpiChanged(TForm* form);
// The close box, Alt+F4, the system menu's Close: the one close request.
void formsCloseRequest(TForm* form);
// The window was destroyed from outside. Nothing is left to draw into: the main form's end
// ends the program.
void formsWindowGone(TForm* form);
