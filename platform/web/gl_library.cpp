// The page's OpenGL and GLU libraries are built into the module: loading one by name finds it
// among them, and its entry points are the GL subset's own (platform/web/gl_state.h).
#include <cerrno>
#include <cstring>

#include "platform/backend.h"
#include "platform/gl_loader.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_ins.h"
#include "platform/web/gl_state.h"

const char* const kOpenGLLibraryName = "webgl";
const char* const kGLULibraryName = "webglu";

namespace {

struct BuiltinLibrary {
  const char* name;
  void* (*function)(const char* name);
};

const BuiltinLibrary kLibraries[] = {{kOpenGLLibraryName, webGLFunction}, {kGLULibraryName, webGLUFunction}};

}  // namespace

const uint32_t platformMissingEntryPointError = ENOSYS;

void* platformLoadModule(const char* name, uint32_t& errorCode, std::string& reason) {
  for (const BuiltinLibrary& builtin : kLibraries)
    if (std::strcmp(builtin.name, name) == 0) return const_cast<BuiltinLibrary*>(&builtin);
  errorCode = ENOENT;
  reason = std::string("the page has only its own, ") + kOpenGLLibraryName + " and " + kGLULibraryName + ".";
  return nullptr;
}

void* platformModuleSymbol(const LoadedLibrary& library, const char* name) {
  return library.handle != nullptr ? static_cast<const BuiltinLibrary*>(library.handle)->function(name) : nullptr;
}

// The WGL calls are the backend's own, over WebGL.
void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary) {
  standInPutContextEntryPoints(glLibrary.handle != nullptr);
}
