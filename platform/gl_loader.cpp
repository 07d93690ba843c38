/*
 * Brings OpenGL up in steps that must run in order: LoadGLLibraries opens both libraries and
 * resolves the context and GLU entries, CreateGLContext picks a pixel format and makes a context,
 * and ActivateGLContext makes it current and resolves the drawing entries. A load failure is not
 * raised when it happens; it is stored in platformState and raised by the later step that needs
 * the library. ActivateGLContext returns normally only when no slot in either table here is null.
 */
#include "platform/gl_loader.h"

#include <string>

#include "platform/entry_points.h"
#include "platform/gl_api.h"
#include "platform/backend.h"
#include "platform/os_error.h"
#include "platform/platform_state.h"

namespace {

const EntryPoint kGluEntryPoints[] = {ENTRY_POINT(gl, gluPerspective)};

const EntryPoint kGlEntryPoints[] = {
    ENTRY_POINT(gl, glEnable),        ENTRY_POINT(gl, glDisable),         ENTRY_POINT(gl, glDepthFunc),
    ENTRY_POINT(gl, glClearColor),    ENTRY_POINT(gl, glClear),           ENTRY_POINT(gl, glViewport),
    ENTRY_POINT(gl, glMatrixMode),    ENTRY_POINT(gl, glLoadIdentity),    ENTRY_POINT(gl, glTranslatef),
    ENTRY_POINT(gl, glRotatef),       ENTRY_POINT(gl, glOrtho),           ENTRY_POINT(gl, glBegin),
    ENTRY_POINT(gl, glEnd),           ENTRY_POINT(gl, glVertex3d),        ENTRY_POINT(gl, glRasterPos2i),
    ENTRY_POINT(gl, glPushAttrib),    ENTRY_POINT(gl, glPopAttrib),       ENTRY_POINT(gl, glPushClientAttrib),
    ENTRY_POINT(gl, glPopClientAttrib), ENTRY_POINT(gl, glPixelStorei),   ENTRY_POINT(gl, glGenLists),
    ENTRY_POINT(gl, glNewList),       ENTRY_POINT(gl, glEndList),         ENTRY_POINT(gl, glListBase),
    ENTRY_POINT(gl, glCallLists),     ENTRY_POINT(gl, glBitmap),
};

// kind says what the library is for: "OpenGL", "GLU".
void Load(LoadedLibrary& library, const char* name, const char* kind) {
  // Starting from an empty record clears any load error of an earlier attempt, which
  // CreateGLContext would otherwise still raise.
  library = LoadedLibrary{};
  library.name = name;
  std::string reason;
  library.handle = platformLoadModule(name, library.errorCode, reason);
  if (library.handle == nullptr)
    library.loadError = std::string("The ") + kind + " library " + name + " could not be loaded: " + reason;
}

// The one description of the request, for the error that none fits.
std::string Describe(const PIXELFORMATDESCRIPTOR& request) {
  return "RGBA, " + std::to_string(request.cColorBits) + " colour bits, " + std::to_string(request.cDepthBits) +
         " depth bits, drawable in a window";
}

}  // namespace

// The result reflects OpenGL alone; a GLU failure stays in platformState.gluLibrary until
// ActivateGLContext raises it.
bool LoadGLLibraries(const char* glLibraryName, const char* gluLibraryName) {
  Load(platformState.glLibrary, glLibraryName, "OpenGL");
  Load(platformState.gluLibrary, gluLibraryName, "GLU");
  platformResolveContextEntryPoints(platformState.glLibrary);
  ResolveEntryPoints(platformState.gluLibrary, kGluEntryPoints);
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
  // The byte fields keep only the low 8 bits of each count: 24 stays 24, while 256 would become 0.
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
  // Checked before the entry point, so a failed load is reported with its own cause rather than as
  // a missing function.
  if (!library.loadError.empty()) RaiseOSError(library.errorCode, library.loadError);
  if (gl.wglCreateLayerContext == nullptr)
    RaiseOSError(platformMissingEntryPointError, "These OpenGL entry points are missing: wglCreateLayerContext.");

  SetLastError(0);
  const int format = ChoosePixelFormat(dc, &request);
  if (format == 0) platformRaiseContextFailure("no pixel format fits the request (" + Describe(request) + ")");
  // On Windows a window's pixel format can be set only once, so a format already in place is left
  // alone. GetPixelFormat gives 0 when none is set, and format is nonzero here, so a fresh window
  // takes this branch.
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
  // This runs once the context is current, and again on each activation, so the slots are refilled
  // from the library every time.
  ResolveEntryPoints(platformState.glLibrary, kGlEntryPoints);

  const LoadedLibrary& glu = platformState.gluLibrary;
  if (glu.handle == nullptr) RaiseOSError(glu.errorCode, glu.loadError);
  std::string missing;
  // Both lists append to one string, so a missing glEnd and gluPerspective read as "glEnd,
  // gluPerspective" in a single error.
  ListUnresolved(kGlEntryPoints, missing);
  ListUnresolved(kGluEntryPoints, missing);
  if (!missing.empty())
    RaiseOSError(platformMissingEntryPointError, "These OpenGL entry points are missing: " + missing + ".");
}

void DeactivateGLContext() {
  // The null test makes this callable before the libraries are loaded.
  if (gl.wglMakeCurrent != nullptr) gl.wglMakeCurrent(nullptr, nullptr);
}
