/*
 * Stands in for the forms framework, the GL loader and the font calls, answering from a few
 * file-level variables and writing most calls to the log. Reset restores the client size and the
 * failure switch and puts the font call into the shared gl table, so it has to run before code
 * that makes bitmap fonts through that table. It leaves the list of forms alone: Initialize
 * empties that list and Run drains it. The window and font handles are addresses of static
 * objects, valid for the whole run and not to be freed.
 */
#include "tests/fakes/fake_shell.h"

#include <string>

#include "platform/forms.h"
#include "platform/gl_api.h"
#include "platform/gl_loader.h"
#include "platform/os_error.h"
#include "platform/x11/font_bitmaps.h"
#include "platform/x11/last_error.h"
#include "platform/x11/native_window.h"
#include "tests/fakes/fake_window_system.h"
#include "tests/support/call_log.h"

namespace {
TApplication theApplication;
NativeWindow window{};
LogicalFont font{};
int32_t clientWidth = 640, clientHeight = 480;
bool contextCreationFails = false;

// Reached only through the gl table. The device context is not logged, so tests can compare the
// glyph range and the list base alone.
BOOL UseFontBitmaps(HDC, DWORD first, DWORD count, DWORD listBase) {
  LogCall("wglUseFontBitmapsA", {std::to_string(first), std::to_string(count), std::to_string(listBase)});
  return true;
}
}  // namespace

namespace fake_shell {
void Reset() {
  clientWidth = 640;
  clientHeight = 480;
  contextCreationFails = false;
  gl.wglUseFontBitmapsA = UseFontBitmaps;
}
void SetClientSize(int32_t width, int32_t height) {
  clientWidth = width;
  clientHeight = height;
}
void FailContextCreation(bool fail) { contextCreationFails = fail; }
}  // namespace fake_shell

TApplication* Application = &theApplication;

TForm::~TForm() = default;
HWND TForm::Handle() { return &window; }
int32_t TForm::ClientWidth() const { return clientWidth; }
int32_t TForm::ClientHeight() const { return clientHeight; }
int32_t TForm::Dpi() const { return kDefaultDpi; }
void TForm::Close() { LogCall("Close"); }

void TApplication::Initialize() {
  // The application object is shared by every test in the program, so forms and an idle handler
  // left from an earlier run must not carry over.
  forms_.clear();
  OnIdle = nullptr;
}

// No loop: straight to the teardown the real loop ends with.
void TApplication::Run() {
  while (!forms_.empty()) {
    // Forms go in reverse of list order: with A then B in the list, B is destroyed first. Each
    // leaves the list before its OnDestroy runs, and is deleted only afterwards, so the handler
    // still gets a live object. Deleting it here means that forms must come from new.
    TForm* form = forms_.back();
    forms_.pop_back();
    form->OnDestroy(form);
    delete form;
  }
}

void TApplication::Terminate() { LogCall("Terminate"); }

void TApplication::ShowException(const std::exception& error) { LogCall("ShowException", {error.what()}); }

bool LoadGLLibraries(const char* glLibraryName, const char* gluLibraryName) {
  LogCall("LoadGLLibraries", {glLibraryName, gluLibraryName});
  return true;
}

HGLRC CreateGLContext(HDC dc, TRCOptions options, int32_t colorBits, int32_t depthBits, int32_t stencilBits,
                      int32_t accumBits, int32_t auxBuffers, int32_t layer) {
  // Any context but the one fake_window_system hands out, null included, is logged as "other".
  std::vector<std::string> arguments{dc == fake_window_system::Context() ? "dc" : "other"};
  for (int64_t value : {int64_t{options}, int64_t{colorBits}, int64_t{depthBits}, int64_t{stencilBits},
                        int64_t{accumBits}, int64_t{auxBuffers}, int64_t{layer}})
    arguments.push_back(std::to_string(value));
  // Logged before the scripted failure, so an attempt that raises still shows in the log.
  LogCall("CreateGLContext", std::move(arguments));
  if (contextCreationFails) {
    // The error has to be recorded before the raise, which takes its code and message from the
    // last error.
    x11SetError(2000, "no context here");
    RaiseLastOSError();
  }
  return fake_window_system::RenderingContextMade();
}

void ActivateGLContext(HDC, HGLRC) { LogCall("ActivateGLContext"); }
void DeactivateGLContext() { LogCall("DeactivateGLContext"); }

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outputPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
  std::vector<std::string> arguments;
  // One common type lets signed sizes and unsigned flags share a list, and each keeps its value: a
  // height of -12 is logged as "-12".
  for (int64_t value : {int64_t{height}, int64_t{width}, int64_t{escapement}, int64_t{orientation}, int64_t{weight},
                        int64_t{italic}, int64_t{underline}, int64_t{strikeOut}, int64_t{charSet},
                        int64_t{outputPrecision}, int64_t{clipPrecision}, int64_t{quality}, int64_t{pitchAndFamily}})
    arguments.push_back(std::to_string(value));
  // This builds a std::string, so the face name must not be null.
  arguments.push_back(faceName);
  LogCall("CreateFontA", std::move(arguments));
  return &font;
}

HGDIOBJ SelectObject(HDC, HGDIOBJ) {
  LogCall("SelectObject");
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ) {
  LogCall("DeleteObject");
  return true;
}
