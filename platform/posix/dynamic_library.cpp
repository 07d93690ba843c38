// Libraries loaded by name with dlopen.
#include <dlfcn.h>

#include <cerrno>

#include "platform/loader_backend.h"

const uint32_t platformMissingEntryPointError = ELIBACC;

void platformLoadModule(LoadedLibrary& library, const char* name, const char* kind) {
  library = LoadedLibrary{};
  library.name = name;
  library.handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library.handle != nullptr) return;
  library.errorCode = ELIBACC;
  library.loadError = std::string("The ") + kind + " library " + name + " could not be loaded: " + dlerror();
}

void* platformModuleSymbol(const LoadedLibrary& library, const char* name) {
  return library.handle != nullptr ? dlsym(library.handle, name) : nullptr;
}
