/*
 * Checks that ReadLocaleSettings sets DecimalSeparator from the locale environment variables and
 * leaves the process's own locale alone. The suite first makes sure that two test locales can be
 * loaded, generating them if need be, and notes in missing_ why it could not. Every test saves the
 * variables before it changes them and restores them afterwards, because the environment and
 * DecimalSeparator are shared by the whole process. ExpectSeparators runs a table of settings, one
 * after the other.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <clocale>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/locale_settings.h"

namespace {

// Tells an unset variable from an empty one, and copies the text, as a later setenv may invalidate
// what getenv returned.
std::optional<std::string> Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetVariable(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// newlocale loads the locale as an object of its own, so asking does not change the process's
// locale.
bool LocaleAvailable(const char* name) {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, name, locale_t(0));
  if (locale == locale_t(0)) return false;
  freelocale(locale);
  return true;
}

// A comma locale and one whose decimal point is not ASCII. When the system lacks them they are
// compiled into a private directory that LOCPATH points at, so nothing outside the test changes.
class LocaleSettings : public ::testing::Test {
 protected:
  // First the source that localedef compiles, then the name that the result is stored and looked
  // up under.
  static constexpr const char* kLocales[][2] = {{"de_DE", "de_DE.UTF-8"}, {"ps_AF", "ps_AF.UTF-8"}};

  static void SetUpTestSuite() {
    savedLocalePath_ = Variable("LOCPATH");
    // If either is lacking, both are generated.
    if (LocaleAvailable(kLocales[0][1]) && LocaleAvailable(kLocales[1][1])) return;

    char directory[] = "/tmp/quendrel-locales-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
      missing_ = "cannot make a directory for generated locales";
      return;
    }
    generated_ = directory;
    for (const auto& locale : kLocales) {
      const std::string command = std::string("localedef -i ") + locale[0] + " -f UTF-8 " + generated_ + "/" +
                                  locale[1] + " >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) {
        // A failure here does not fail the suite: the reason is kept, and the test that needs
        // these locales skips itself with it.
        missing_ = std::string("localedef could not generate ") + locale[1] +
                   " (is the Debian package 'locales' installed?)";
        return;
      }
    }
    // Set only once both locales are compiled, so LOCPATH does not point at a half-filled
    // directory.
    setenv("LOCPATH", generated_.c_str(), 1);
  }

  static void TearDownTestSuite() {
    SetVariable("LOCPATH", savedLocalePath_);
    // Also clears up after a localedef that failed, since the name is noted before the first one
    // runs.
    if (!generated_.empty()) std::filesystem::remove_all(generated_);
  }

  void SetUp() override {
    // Saved in the order of kVariables, as TearDown matches the two by index.
    for (const char* name : kVariables) saved_.push_back(Variable(name));
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) SetVariable(kVariables[i], saved_[i]);
    DecimalSeparator = '.';
  }

  static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  static inline std::optional<std::string> savedLocalePath_;
  static inline std::string generated_;
  static inline std::string missing_;
  std::vector<std::optional<std::string>> saved_;
};

struct EnvironmentCase {
  const char* lcAll;  // null: unset
  const char* lcNumeric;
  const char* lang;
  char separator;
};

std::optional<std::string> Value(const char* value) {
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void ExpectSeparators(const std::vector<EnvironmentCase>& cases) {
  // Kept as a copy, because later setlocale calls may overwrite the string returned.
  const std::string processLocale = std::setlocale(LC_ALL, nullptr);
  for (const EnvironmentCase& example : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + Value(example.lcAll).value_or("(unset)") +
                 " LC_NUMERIC=" + Value(example.lcNumeric).value_or("(unset)") +
                 " LANG=" + Value(example.lang).value_or("(unset)"));
    SetVariable("LC_ALL", Value(example.lcAll));
    SetVariable("LC_NUMERIC", Value(example.lcNumeric));
    SetVariable("LANG", Value(example.lang));
    // No case expects this value, so a call that leaves the separator untouched fails rather than
    // passing on the previous case's result.
    DecimalSeparator = '?';
    ReadLocaleSettings();
    EXPECT_EQ(DecimalSeparator, example.separator);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale) << "the process's locale changed";
    EXPECT_STREQ(localeconv()->decimal_point, ".");
  }
}

// DecimalSeparator holds a single char, so for ps_AF, whose separator takes several bytes, a full
// stop is expected.
TEST_F(LocaleSettings, ReadsTheSeparatorOfTheUsersNumericLocale) {
  if (!missing_.empty()) GTEST_SKIP() << missing_;
  ExpectSeparators({
      {nullptr, nullptr, "de_DE.UTF-8", ','},
      {nullptr, "de_DE.UTF-8", "C", ','},  // LC_NUMERIC before LANG
      {"de_DE.UTF-8", "C", "C", ','},      // LC_ALL before both
      {"C", "de_DE.UTF-8", nullptr, '.'},
      {nullptr, "POSIX", "de_DE.UTF-8", '.'},
      {nullptr, "ps_AF.UTF-8", nullptr, '.'},  // a separator longer than one byte
  });
}

// Needs neither generated locale, so it runs even when missing_ is set.
TEST_F(LocaleSettings, FallsBackToAFullStop) {
  ExpectSeparators({
      {nullptr, nullptr, nullptr, '.'},        // nothing set: the C locale
      {nullptr, "xx_XX.UTF-8", nullptr, '.'},  // no such locale
      {"C", nullptr, nullptr, '.'},
      {nullptr, "POSIX", nullptr, '.'},
  });
}

}  // namespace
