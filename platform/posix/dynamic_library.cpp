// Libraries loaded by name with dlopen.
#include <dlfcn.h>

#include <cerrno>

#include "platform/backend.h"
#include "platform/platform_state.h"

const uint32_t platformMissingEntryPointError = ELIBACC;

void* platformLoadModule(const char* name, uint32_t& errorCode, std::string& reason) {
  // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
  // instead of a later call.
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle != nullptr) return handle;
  errorCode = ELIBACC;
  reason = dlerror();
  return nullptr;
}

// The null check matters: glibc's dlsym takes a null handle as RTLD_DEFAULT and would search the
// whole program.
void* platformModuleSymbol(const LoadedLibrary& library, const char* name) {
  return library.handle != nullptr ? dlsym(library.handle, name) : nullptr;
}
