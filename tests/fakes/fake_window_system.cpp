#include "tests/fakes/fake_window_system.h"

#include <string>

#include "platform/native_window.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "tests/support/call_log.h"

namespace {

fake_window_system::Script script;
NativeWindow window{};
DeviceContext context{&window};
RenderingContext renderingContext{};
PixelFormatDescriptor lastRequest{};

std::string Name(HDC dc) { return dc == &context ? "dc" : dc == nullptr ? "null" : "other"; }
std::string Name(HGLRC rc) { return rc == &renderingContext ? "rc" : rc == nullptr ? "null" : "other"; }

void Fail(const char* where) { SetLastError(script.failureCode, std::string("scripted failure in ") + where); }

}  // namespace

namespace fake_window_system {
void Reset(const Script& newScript) {
  script = newScript;
  lastRequest = {};
  ResetPlatform();
}
HDC Context() { return &context; }
HGLRC RenderingContextMade() { return &renderingContext; }
const PixelFormatDescriptor& LastRequest() { return lastRequest; }
}  // namespace fake_window_system

HDC GetDC(HWND) {
  LogCall("GetDC");
  return &context;
}

int ReleaseDC(HWND, HDC dc) {
  LogCall("ReleaseDC", {Name(dc)});
  return 1;
}

uint32_t GetObjectType(HDC dc) {
  LogCall("GetObjectType", {Name(dc)});
  return dc == nullptr ? 0 : script.objectType;
}

bool SwapBuffers(HDC dc) {
  LogCall("SwapBuffers", {Name(dc)});
  return true;
}

int32_t ChangeDisplaySettingsA(const void* mode, uint32_t flags) {
  LogCall("ChangeDisplaySettingsA", {mode ? "mode" : "null", std::to_string(flags)});
  return 0;
}

int ChoosePixelFormat(HDC dc, const PixelFormatDescriptor* request) {
  LogCall("ChoosePixelFormat", {Name(dc)});
  lastRequest = *request;
  if (script.chosenFormat == 0) Fail("ChoosePixelFormat");
  return script.chosenFormat;
}

int GetPixelFormat(HDC dc) {
  LogCall("GetPixelFormat", {Name(dc)});
  return script.currentFormat;
}

bool SetPixelFormat(HDC dc, int format, const PixelFormatDescriptor*) {
  LogCall("SetPixelFormat", {Name(dc), std::to_string(format)});
  if (!script.setFormatSucceeds) Fail("SetPixelFormat");
  return script.setFormatSucceeds;
}

HGLRC wglCreateLayerContext(HDC dc, int layer) {
  LogCall("wglCreateLayerContext", {Name(dc), std::to_string(layer)});
  if (!script.contextMade) Fail("wglCreateLayerContext");
  return script.contextMade ? &renderingContext : nullptr;
}

bool wglMakeCurrent(HDC dc, HGLRC rc) {
  LogCall("wglMakeCurrent", {Name(dc), Name(rc)});
  if (!script.madeCurrent) Fail("wglMakeCurrent");
  return script.madeCurrent;
}

bool wglDeleteContext(HGLRC rc) {
  LogCall("wglDeleteContext", {Name(rc)});
  return true;
}
