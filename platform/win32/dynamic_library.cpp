// Libraries loaded by name with LoadLibraryA.
#include "platform/loader_backend.h"
#include "platform/win32/win32_platform.h"

const uint32_t platformMissingEntryPointError = ERROR_PROC_NOT_FOUND;

void platformLoadModule(LoadedLibrary& library, const char* name, const char* kind) {
  library = LoadedLibrary{};
  library.name = name;
  SetLastError(0);
  library.handle = reinterpret_cast<void*>(LoadLibraryA(name));
  if (library.handle != nullptr) return;
  library.errorCode = GetLastError();
  library.loadError =
      std::string("The ") + kind + " library " + name + " could not be loaded: " + win32ErrorText(library.errorCode);
}

void* platformModuleSymbol(const LoadedLibrary& library, const char* name) {
  if (library.handle == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library.handle), name));
}
