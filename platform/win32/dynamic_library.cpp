// Libraries loaded by name with LoadLibraryA.
#include "platform/backend.h"
#include "platform/gl_loader.h"
#include "platform/platform_state.h"
#include "platform/win32/win32_platform.h"

const char* const kOpenGLLibraryName = "OpenGL32.dll";
const char* const kGLULibraryName = "GLU32.dll";

const uint32_t platformMissingEntryPointError = ERROR_PROC_NOT_FOUND;

void* platformLoadModule(const char* name, uint32_t& errorCode, std::string& reason) {
  // Cleared first, so that a code left by an earlier call can't pass for this load's failure.
  SetLastError(0);
  void* handle = reinterpret_cast<void*>(LoadLibraryA(name));
  if (handle != nullptr) return handle;
  // The code is read before the text is fetched, since win32ErrorText makes system calls that may
  // overwrite it.
  errorCode = GetLastError();
  reason = win32ErrorText(errorCode);
  return nullptr;
}

void* platformModuleSymbol(const LoadedLibrary& library, const char* name) {
  if (library.handle == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library.handle), name));
}
