#include "platform/gl_loader.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

#include "platform/device_context.h"
#include "platform/glx_api.h"
#include "platform/glx_context.h"
#include "platform/os_error.h"
#include "platform/pixel_format.h"
#include "platform/platform_state.h"

namespace {

struct EntryPoint {
  const char* name;
  void** slot;
};

#define GL_ENTRY(name) EntryPoint{#name, reinterpret_cast<void**>(&gl.name)}
#define GLX_ENTRY(name) EntryPoint{#name, reinterpret_cast<void**>(&glx.name)}

const EntryPoint kGlxEntryPoints[] = {
    GLX_ENTRY(glXQueryExtension),   GLX_ENTRY(glXGetFBConfigs),       GLX_ENTRY(glXGetFBConfigAttrib),
    GLX_ENTRY(glXGetVisualFromFBConfig), GLX_ENTRY(glXCreateNewContext), GLX_ENTRY(glXMakeContextCurrent),
    GLX_ENTRY(glXDestroyContext),   GLX_ENTRY(glXSwapBuffers),
};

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
#undef GLX_ENTRY

void Open(LoadedLibrary& library, const char* name, const char* kind) {
  library.name = name;
  library.handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  library.loadError.clear();
  if (library.handle == nullptr)
    library.loadError = std::string("The ") + kind + " library " + name + " could not be loaded: " + dlerror();
}

template <size_t N>
void Resolve(const LoadedLibrary& library, const EntryPoint (&entries)[N]) {
  for (const EntryPoint& entry : entries) *entry.slot = library.handle ? dlsym(library.handle, entry.name) : nullptr;
}

template <size_t N>
void ListUnresolved(const EntryPoint (&entries)[N], std::string& names) {
  for (const EntryPoint& entry : entries)
    if (*entry.slot == nullptr) names += (names.empty() ? "" : ", ") + std::string(entry.name);
}

}  // namespace

bool LoadGLLibraries(const char* glLibraryName, const char* gluLibraryName) {
  LoadedLibrary& glLibrary = platformState.glLibrary;
  LoadedLibrary& gluLibrary = platformState.gluLibrary;
  Open(glLibrary, glLibraryName, "OpenGL");
  Open(gluLibrary, gluLibraryName, "GLU");
  Resolve(glLibrary, kGlxEntryPoints);
  Resolve(gluLibrary, kGluEntryPoints);
  return glLibrary.handle != nullptr;
}

const std::string& GLLibraryLoadError() { return platformState.glLibrary.loadError; }

HGLRC CreateGLContext(HDC dc, TRCOptions options, int32_t colorBits, int32_t depthBits, int32_t stencilBits,
                      int32_t accumBits, int32_t auxBuffers, int32_t layer) {
  PixelFormatDescriptor request{};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_SUPPORT_OPENGL;
  if (options & opDoubleBuffered) request.dwFlags |= PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = static_cast<uint8_t>(colorBits);
  request.cDepthBits = static_cast<uint8_t>(depthBits);
  request.cStencilBits = static_cast<uint8_t>(stencilBits);
  request.cAccumBits = static_cast<uint8_t>(accumBits);
  request.cAuxBuffers = static_cast<uint8_t>(auxBuffers);
  request.iLayerType = static_cast<uint8_t>(layer);

  if (GetObjectType(dc) == 0) {
    SetLastError(EINVAL, kInvalidDeviceContext);
    RaiseLastOSError();
  }
  request.dwFlags |= PFD_DRAW_TO_WINDOW;

  const int format = ChoosePixelFormat(dc, &request);
  if (format == 0) RaiseLastOSError();
  if (format != GetPixelFormat(dc) && !SetPixelFormat(dc, format, &request)) RaiseLastOSError();
  HGLRC context = wglCreateLayerContext(dc, layer);
  if (context == nullptr) RaiseLastOSError();
  return context;
}

void ActivateGLContext(HDC dc, HGLRC rc) {
  Assert(dc != nullptr, "DC must not be 0");
  Assert(rc != nullptr, "RC must not be 0");
  if (!wglMakeCurrent(dc, rc)) RaiseLastOSError();
  Resolve(platformState.glLibrary, kGlEntryPoints);

  if (!platformState.gluLibrary.loadError.empty()) {
    SetLastError(ELIBACC, platformState.gluLibrary.loadError);
    RaiseLastOSError();
  }
  std::string missing;
  ListUnresolved(kGlEntryPoints, missing);
  ListUnresolved(kGluEntryPoints, missing);
  if (!missing.empty()) {
    SetLastError(ELIBACC, "These OpenGL entry points are missing: " + missing + ".");
    RaiseLastOSError();
  }
}

void DeactivateGLContext() { wglMakeCurrent(nullptr, nullptr); }
