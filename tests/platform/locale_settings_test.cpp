/*
 * Checks that ReadLocaleSettings() sets DecimalSeparator from LC_ALL, LC_NUMERIC and LANG, and
 * that it leaves the process's own locale as it was. The fixture compiles the test locales once
 * for the suite; each test then hands a table of environments to ExpectSeparators, which sets the
 * variables, makes the call and compares. The environment and DecimalSeparator belong to the whole
 * process, so the fixture saves the variables before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "platform/locale_settings.h"
#include "tests/support/generated_locales.h"

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// An absent value removes the variable instead of setting it to an empty string, so a variable
// that was unset before a test is unset again after it.
void SetVariable(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// A comma locale and one whose decimal point is not ASCII, compiled for the test; LOCPATH points
// at them.
class LocaleSettings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    savedLocalePath_ = Variable("LOCPATH");
    locales_ = new GeneratedLocales({"de_DE", "ps_AF"});
    setenv("LOCPATH", locales_->Directory().c_str(), 1);
  }

  static void TearDownTestSuite() {
    // Restored while locales_ still exists, so that LOCPATH does not outlast the object that
    // supplied its directory.
    SetVariable("LOCPATH", savedLocalePath_);
    delete locales_;
  }

  void SetUp() override {
    // Saved in the order of kVariables, because TearDown pairs the two by index.
    for (const char* name : kVariables) saved_.push_back(Variable(name));
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) SetVariable(kVariables[i], saved_[i]);
    DecimalSeparator = '.';
  }

  static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  static inline std::optional<std::string> savedLocalePath_;
  static inline GeneratedLocales* locales_ = nullptr;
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
  // Copied into a string because later setlocale calls may overwrite the buffer it returns.
  const std::string processLocale = std::setlocale(LC_ALL, nullptr);
  for (const EnvironmentCase& example : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + Value(example.lcAll).value_or("(unset)") +
                 " LC_NUMERIC=" + Value(example.lcNumeric).value_or("(unset)") +
                 " LANG=" + Value(example.lang).value_or("(unset)"));
    SetVariable("LC_ALL", Value(example.lcAll));
    SetVariable("LC_NUMERIC", Value(example.lcNumeric));
    SetVariable("LANG", Value(example.lang));
    // No case expects '?', so a call that leaves the separator untouched fails even where '.' is
    // the answer.
    DecimalSeparator = '?';
    ReadLocaleSettings();
    EXPECT_EQ(DecimalSeparator, example.separator);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale) << "the process's locale changed";
    EXPECT_STREQ(localeconv()->decimal_point, ".");
  }
}

TEST_F(LocaleSettings, ReadsTheSeparatorOfTheUsersNumericLocale) {
  ASSERT_TRUE(locales_->Error().empty()) << locales_->Error();
  ExpectSeparators({
      {nullptr, nullptr, "de_DE.UTF-8", ','},
      {nullptr, "de_DE.UTF-8", "C", ','},  // LC_NUMERIC before LANG
      {"de_DE.UTF-8", "C", "C", ','},      // LC_ALL before both
      {"C", "de_DE.UTF-8", nullptr, '.'},
      {nullptr, "POSIX", "de_DE.UTF-8", '.'},
      {nullptr, "ps_AF.UTF-8", nullptr, '.'},  // a separator longer than one byte
  });
}

TEST_F(LocaleSettings, FallsBackToAFullStop) {
  ExpectSeparators({
      {nullptr, nullptr, nullptr, '.'},        // nothing set: the C locale
      {nullptr, "xx_XX.UTF-8", nullptr, '.'},  // no such locale
      {"C", nullptr, nullptr, '.'},
      {nullptr, "POSIX", nullptr, '.'},
  });
}

}  // namespace
