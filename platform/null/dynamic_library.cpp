// The null system's libraries: the two the program loads, with the entry points a test gives
// them, and the WGL functions of the null backend's own.
#include <cerrno>
#include <cstring>

#include "platform/gl_loader.h"
#include "platform/null/call_log.h"
#include "platform/null/records.h"
#include "platform/platform_state.h"
#include "platform/stand_ins/stand_ins.h"

const char* const kOpenGLLibraryName = "libGL.so.1";
const char* const kGLULibraryName = "libGLU.so.1";

namespace {
// The libraries' handles: never read through, only told apart from null.
char openGLModule, gluModule;
}  // namespace

const uint32_t platformMissingEntryPointError = ELIBACC;

void nullSetModuleSymbols(void* (*lookup)(const char* name)) { nullState.moduleSymbol = lookup; }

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
  const auto lookup = nullState.moduleSymbol;
  return library.handle != nullptr && lookup != nullptr ? lookup(name) : nullptr;
}

void platformResolveContextEntryPoints(const LoadedLibrary& glLibrary) {
  standInPutContextEntryPoints(glLibrary.handle != nullptr);
}

void platformRaiseContextFailure(const std::string& cause) { standInRaiseContextFailure("", cause); }
