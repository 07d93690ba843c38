// Tables of entry points taken from a library by name: the loader's GL and GLU entries, the
// X11 backend's GLX table and the Win32 backend's WGL entries are all filled this one way.
#pragma once

#include <cstddef>
#include <string>

struct LoadedLibrary;  // platform/platform_state.h

struct EntryPoint {
  const char* name;
  void** slot;  // the table's member for it, as a plain pointer
};

// The entry of a table (gl, glx) for the function of that name.
#define ENTRY_POINT(table, function) EntryPoint{#function, reinterpret_cast<void**>(&(table).function)}

// Fills each slot from the library; a name it lacks, or a library not loaded, leaves null.
void ResolveEntryPoints(const LoadedLibrary& library, const EntryPoint* entries, size_t count);
template <size_t N>
void ResolveEntryPoints(const LoadedLibrary& library, const EntryPoint (&entries)[N]) {
  ResolveEntryPoints(library, entries, N);
}

// Appends the names of the entries left null to names, comma-separated.
void ListUnresolved(const EntryPoint* entries, size_t count, std::string& names);
template <size_t N>
void ListUnresolved(const EntryPoint (&entries)[N], std::string& names) {
  ListUnresolved(entries, N, names);
}
