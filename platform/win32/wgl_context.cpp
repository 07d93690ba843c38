// Rendering contexts on Windows: the system's own WGL functions, taken from the OpenGL
// library by name like every other entry point.
#include "platform/entry_points.h"
#include "platform/gl_api.h"
#include "platform/backend.h"
#include "platform/os_error.h"
#include "platform/win32/win32_platform.h"

namespace {
const EntryPoint kWglEntryPoints[] = {
    ENTRY_POINT(gl, wglCreateLayerContext),
    ENTRY_POINT(gl, wglMakeCurrent),
    ENTRY_POINT(gl, wglDeleteContext),
    ENTRY_POINT(gl, wglUseFontBitmapsA),
};
}  // namespace

void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary) { ResolveEntryPoints(glLibrary, kWglEntryPoints); }

// The system's text names the error, not what the program was doing: the cause says that.
void platformRaiseContextFailure(const std::string& cause) {
  const DWORD code = GetLastError();
  std::string text = code != 0 ? win32ErrorText(code) : "";
  if (!text.empty()) text += "\n";
  RaiseOSError(code, text + "No OpenGL context could be made: " + cause + ".");
}
