// Locales the system may lack, compiled with localedef into a private directory that LOCPATH
// can point at, so nothing outside the test changes. The directory goes with the object.
#pragma once

#include <string>
#include <vector>

class GeneratedLocales {
 public:
  // Each entry names a locale source and the locale to make of it in UTF-8, e.g. "de_DE".
  explicit GeneratedLocales(const std::vector<std::string>& sources);
  ~GeneratedLocales();
  GeneratedLocales(const GeneratedLocales&) = delete;
  GeneratedLocales& operator=(const GeneratedLocales&) = delete;

  const std::string& Directory() const { return directory_; }
  // Why a locale could not be made; empty when all were.
  const std::string& Error() const { return error_; }

 private:
  std::string directory_;
  std::string error_;
};
