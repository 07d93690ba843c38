// The null system's libraries: the two the program loads, with the entry points a test gives
// them, and the WGL functions of the null backend's own.
#include <cerrno>
#include <cstring>

#include "platform/gl_api.h"
#include "platform/gl_loader.h"
#include "platform/loader_backend.h"
#include "platform/null/call_log.h"
#include "platform/null/records.h"
#include "platform/os_error.h"

namespace {
// The libraries' handles: never read through, only told apart from null.
char openGLModule, gluModule;
}  // namespace

const uint32_t platformMissingEntryPointError = ELIBACC;

void nullSetModuleSymbols(void* (*lookup)(const char* name)) { platformState.null.moduleSymbol = lookup; }

void* platformLoadModule(const char* name, uint32_t& errorCode, std::string& reason) {
  void* handle = std::strcmp(name, kOpenGLLibraryName) == 0 ? &openGLModule
                 : std::strcmp(name, kGLULibraryName) == 0  ? &gluModule
                                                            : nullptr;
  LogCall("platformLoadModule", {name}, handle != nullptr ? "loaded" : "null");
  if (handle != nullptr) return handle;
  errorCode = ENOENT;
  reason = std::string(name) + ": no such library";
  return nullptr;
}

void* platformModuleSymbol(const LoadedLibrary& library, const char* name) {
  const auto lookup = platformState.null.moduleSymbol;
  return library.handle != nullptr && lookup != nullptr ? lookup(name) : nullptr;
}

void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary) {
  const bool loaded = glLibrary.handle != nullptr;
  gl.wglCreateLayerContext = loaded ? wglCreateLayerContext : nullptr;
  gl.wglMakeCurrent = loaded ? wglMakeCurrent : nullptr;
  gl.wglDeleteContext = loaded ? wglDeleteContext : nullptr;
  gl.wglUseFontBitmapsA = loaded ? wglUseFontBitmapsA : nullptr;
}

// The program's sentence with the cause, then the record's text on a line of its own.
void platformRaiseContextFailure(const std::string& cause) {
  const NullState& null = platformState.null;
  std::string text = "No OpenGL context could be made: " + cause + ".";
  if (null.lastErrorCode != 0 && !null.lastErrorText.empty()) text.append("\n").append(null.lastErrorText);
  RaiseOSError(null.lastErrorCode, text);
}
