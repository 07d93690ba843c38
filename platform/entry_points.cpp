/*
 * Fills tables of function pointers by name from a loaded library, then reports by name the slots
 * that are still null afterwards.
 */
#include "platform/entry_points.h"

#include "platform/backend.h"

void ResolveEntryPoints(const LoadedLibrary& library, const EntryPoint* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) *entries[i].slot = platformModuleSymbol(library, entries[i].name);
}

void ListUnresolved(const EntryPoint* entries, size_t count, std::string& names) {
  for (size_t i = 0; i < count; ++i)
    if (*entries[i].slot == nullptr) names.append(names.empty() ? "" : ", ").append(entries[i].name);
}
