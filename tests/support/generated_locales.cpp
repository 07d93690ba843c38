/*
 * Makes the directory first, then runs localedef once for each source and stops at the first
 * failure, with the reason left in error_. What was made until then stays until the destructor.
 */
#include "tests/support/generated_locales.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

GeneratedLocales::GeneratedLocales(const std::vector<std::string>& sources) {
  char directory[] = "/tmp/quendrel-locales-XXXXXX";
  if (mkdtemp(directory) == nullptr) {
    error_ = "cannot make a directory for generated locales";
    return;
  }
  directory_ = directory;
  for (const std::string& source : sources) {
    const std::string command =
        "localedef -i " + source + " -f UTF-8 " + directory_ + "/" + source + ".UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      error_ = "localedef could not generate " + source + ".UTF-8 (is the Debian package 'locales' installed?)";
      return;
    }
  }
}

GeneratedLocales::~GeneratedLocales() {
  // The name is empty when mkdtemp failed, and then there is nothing to remove.
  if (!directory_.empty()) std::filesystem::remove_all(directory_);
}
