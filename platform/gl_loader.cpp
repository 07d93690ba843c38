#include "platform/gl_loader.h"

#include <string>

#include "platform/gl_api.h"
#include "platform/loader_backend.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"

namespace {

struct EntryPoint {
  const char* name;
  void** slot;
};

#define GL_ENTRY(name) EntryPoint{#name, reinterpret_cast<void**>(&gl.name)}

const EntryPoint kGluEntryPoints[] = {GL_ENTRY(gluPerspective)};

const EntryPoint kGlEntryPoints[] = {
    GL_ENTRY(glEnable),       GL_ENTRY(glDisable),      GL_ENTRY(glDepthFunc),    GL_ENTRY(glClearColor),
    GL_ENTRY(glClear),        GL_ENTRY(glViewport),     GL_ENTRY(glMatrixMode),   GL_ENTRY(glLoadIdentity),
    GL_ENTRY(glTranslatef),   GL_ENTRY(glRotatef),      GL_ENTRY(glOrtho),        GL_ENTRY(glBegin),
    GL_ENTRY(glEnd),          GL_ENTRY(glVertex3d),     GL_ENTRY(glRasterPos2i),  GL_ENTRY(glPushAttrib),
    GL_ENTRY(glPopAttrib),    GL_ENTRY(glPushClientAttrib), GL_ENTRY(glPopClientAttrib), GL_ENTRY(glPixelStorei),
    GL_ENTRY(glGenLists),     GL_ENTRY(glNewList),      GL_ENTRY(glEndList),      GL_ENTRY(glListBase),
    GL_ENTRY(glCallLists),    GL_ENTRY(glBitmap),
};

#undef GL_ENTRY

template <size_t N>
void Resolve(const LoadedLibrary& library, const EntryPoint (&entries)[N]) {
  for (const EntryPoint& entry : entries) *entry.slot = platformModuleSymbol(library, entry.name);
}

template <size_t N>
void ListUnresolved(const EntryPoint (&entries)[N], std::string& names) {
  for (const EntryPoint& entry : entries)
    if (*entry.slot == nullptr) names += (names.empty() ? "" : ", ") + std::string(entry.name);
}

std::string Describe(const PIXELFORMATDESCRIPTOR& request) {
  return "RGBA, " + std::to_string(request.cColorBits) + " colour bits, " + std::to_string(request.cDepthBits) +
         " depth bits, drawable in a window";
}

}  // namespace

bool LoadGLLibraries(const char* glLibraryName, const char* gluLibraryName) {
  platformLoadModule(platformState.glLibrary, glLibraryName, "OpenGL");
  platformLoadModule(platformState.gluLibrary, gluLibraryName, "GLU");
  platformResolveContextEntryPoints(platformState.glLibrary);
  Resolve(platformState.gluLibrary, kGluEntryPoints);
  return platformState.glLibrary.handle != nullptr;
}

HGLRC CreateGLContext(HDC dc, TRCOptions options, int32_t colorBits, int32_t depthBits, int32_t stencilBits,
                      int32_t accumBits, int32_t auxBuffers, int32_t layer) {
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_SUPPORT_OPENGL;
  if (options & opDoubleBuffered) request.dwFlags |= PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = static_cast<BYTE>(colorBits);
  request.cDepthBits = static_cast<BYTE>(depthBits);
  request.cStencilBits = static_cast<BYTE>(stencilBits);
  request.cAccumBits = static_cast<BYTE>(accumBits);
  request.cAuxBuffers = static_cast<BYTE>(auxBuffers);
  request.iLayerType = static_cast<BYTE>(layer);

  // Every call whose failure is reported starts from a clear last error: a failure that
  // records no code then reads as code 0 with the cause, never as a code an earlier call left.
  SetLastError(0);
  if (GetObjectType(dc) == 0) platformRaiseContextFailure("the device context is not valid");
  request.dwFlags |= PFD_DRAW_TO_WINDOW;

  // Without the OpenGL library no pixel format can be chosen either: say what is missing.
  const LoadedLibrary& library = platformState.glLibrary;
  if (!library.loadError.empty()) RaiseOSError(library.errorCode, library.loadError);
  if (gl.wglCreateLayerContext == nullptr)
    RaiseOSError(platformMissingEntryPointError, "These OpenGL entry points are missing: wglCreateLayerContext.");

  SetLastError(0);
  const int format = ChoosePixelFormat(dc, &request);
  if (format == 0) platformRaiseContextFailure("no pixel format fits the request (" + Describe(request) + ")");
  if (format != GetPixelFormat(dc)) {
    SetLastError(0);
    if (!SetPixelFormat(dc, format, &request))
      platformRaiseContextFailure("the window could not take pixel format " + std::to_string(format));
  }
  SetLastError(0);
  HGLRC context = gl.wglCreateLayerContext(dc, layer);
  if (context == nullptr) platformRaiseContextFailure("the OpenGL driver is missing or refused it");
  return context;
}

void ActivateGLContext(HDC dc, HGLRC rc) {
  Assert(dc != nullptr, "DC must not be 0");
  Assert(rc != nullptr, "RC must not be 0");
  SetLastError(0);
  if (!gl.wglMakeCurrent(dc, rc))
    platformRaiseContextFailure("the OpenGL driver refused to make it current on the window");
  Resolve(platformState.glLibrary, kGlEntryPoints);

  const LoadedLibrary& glu = platformState.gluLibrary;
  if (glu.handle == nullptr) RaiseOSError(glu.errorCode, glu.loadError);
  std::string missing;
  ListUnresolved(kGlEntryPoints, missing);
  ListUnresolved(kGluEntryPoints, missing);
  if (!missing.empty())
    RaiseOSError(platformMissingEntryPointError, "These OpenGL entry points are missing: " + missing + ".");
}

void DeactivateGLContext() {
  if (gl.wglMakeCurrent != nullptr) gl.wglMakeCurrent(nullptr, nullptr);
}
