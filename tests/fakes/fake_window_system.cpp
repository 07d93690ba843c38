/*
 * Plays the window system's part in making a rendering context: the calls are logged and then
 * answered from one shared script. A step that the script marks as failing first records the
 * scripted error and then returns its failure value, and platformRaiseContextFailure turns that
 * record into the exception. The handles are addresses of static objects, and the log names them
 * by comparing addresses.
 */
#include "tests/fakes/fake_window_system.h"

#include <string>

#include "platform/gl_api.h"
#include "platform/loader_backend.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"
#include "platform/x11/device_context.h"
#include "platform/x11/glx_context.h"
#include "platform/x11/last_error.h"
#include "platform/x11/native_window.h"
#include "tests/support/call_log.h"

namespace {

fake_window_system::Script script;
NativeWindow window{};
DeviceContext context{&window};
RenderingContext renderingContext{};
PIXELFORMATDESCRIPTOR lastRequest{};

std::string Name(HDC dc) { return dc == &context ? "dc" : dc == nullptr ? "null" : "other"; }
std::string Name(HGLRC rc) { return rc == &renderingContext ? "rc" : rc == nullptr ? "null" : "other"; }

void Fail(const char* where) {
  // With failureRecorded false the last error keeps whatever it held, which lets a test reach the
  // path where a call fails with code 0.
  if (script.failureRecorded) x11SetError(script.failureCode, std::string("scripted failure in ") + where);
}

HGLRC CreateLayerContext(HDC dc, int layer) {
  LogCall("wglCreateLayerContext", {Name(dc), std::to_string(layer)});
  if (!script.contextMade) Fail("wglCreateLayerContext");
  return script.contextMade ? &renderingContext : nullptr;
}

BOOL MakeCurrent(HDC dc, HGLRC rc) {
  LogCall("wglMakeCurrent", {Name(dc), Name(rc)});
  if (!script.madeCurrent) Fail("wglMakeCurrent");
  return script.madeCurrent;
}

BOOL DeleteContext(HGLRC rc) {
  LogCall("wglDeleteContext", {Name(rc)});
  return true;
}

void InstallContextCalls() {
  gl.wglCreateLayerContext = CreateLayerContext;
  gl.wglMakeCurrent = MakeCurrent;
  gl.wglDeleteContext = DeleteContext;
}

}  // namespace

namespace fake_window_system {
void Reset(const Script& newScript) {
  script = newScript;
  lastRequest = {};
  // This comes before the install, so that the entries left in the table are the ones set here.
  platformReset();
  InstallContextCalls();
}
HDC Context() { return &context; }
HGLRC RenderingContextMade() { return &renderingContext; }
const PIXELFORMATDESCRIPTOR& LastRequest() { return lastRequest; }
}  // namespace fake_window_system

// As the backend does: the context calls come with the OpenGL library, or not at all.
void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary) {
  // Installing first and clearing afterwards means a library without a handle leaves null entries,
  // even if an earlier resolve had filled them.
  InstallContextCalls();
  if (glLibrary.handle != nullptr) return;
  gl.wglCreateLayerContext = nullptr;
  gl.wglMakeCurrent = nullptr;
  gl.wglDeleteContext = nullptr;
}
// As the backends do: the failed call's record, or the cause when it left code 0.
void platformRaiseContextFailure(const std::string& cause) {
  // With the default script the code is 1234, so the recorded error is raised and the cause is
  // dropped. The cause is used only when the code is 0.
  if (GetLastError() != 0) RaiseLastOSError();
  RaiseOSError(0, cause);
}

HDC GetDC(HWND) {
  LogCall("GetDC");
  return &context;
}

int ReleaseDC(HWND, HDC dc) {
  LogCall("ReleaseDC", {Name(dc)});
  return 1;
}

DWORD GetObjectType(HGDIOBJ object) {
  const HDC dc = static_cast<HDC>(object);
  LogCall("GetObjectType", {Name(dc)});
  // A null context fails whatever type the script holds, and then both the record and the returned
  // 0 are those of a failure.
  if (dc == nullptr || script.objectType == 0) Fail("GetObjectType");
  return dc == nullptr ? 0 : script.objectType;
}

BOOL SwapBuffers(HDC dc) {
  LogCall("SwapBuffers", {Name(dc)});
  return true;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  LogCall("ChangeDisplaySettingsA", {mode ? "mode" : "null", std::to_string(flags)});
  // Zero is the Win32 code for a successful mode change.
  return 0;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  LogCall("ChoosePixelFormat", {Name(dc)});
  // Copied, so that a test can still read the request once the caller's own structure is gone. The
  // pointer must not be null.
  lastRequest = *request;
  if (script.chosenFormat == 0) Fail("ChoosePixelFormat");
  return script.chosenFormat;
}

int GetPixelFormat(HDC dc) {
  LogCall("GetPixelFormat", {Name(dc)});
  // The answer comes from the script alone, so an earlier SetPixelFormat does not change it.
  return script.currentFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  LogCall("SetPixelFormat", {Name(dc), std::to_string(format)});
  if (!script.setFormatSucceeds) Fail("SetPixelFormat");
  return script.setFormatSucceeds;
}
