// Reads a Windows shortcut (.lnk, the shell link format) for the tests that check one from Linux.
#pragma once

#include <optional>
#include <string>

struct ShellLink {
  std::string target;            // the local path it starts, as the link info holds it
  std::string workingDirectory;  // empty when the link names none
  std::string arguments;
  std::string iconLocation;  // empty when the target's own icon is shown
  int iconIndex = 0;
};

// Nothing when the file cannot be read or is no shortcut to a local file.
std::optional<ShellLink> ReadShellLink(const std::string& path);
