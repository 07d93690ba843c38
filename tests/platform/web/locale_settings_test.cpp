// The decimal separator from Intl.NumberFormat: for chosen locales, and for node's own.
#include <emscripten.h>
#include <gtest/gtest.h>

#include "platform/locale_settings.h"
#include "platform/web/locale_settings.h"

EM_JS(bool, nodeLocaleIsGerman, (), { return new Intl.NumberFormat().resolvedOptions().locale === "de-DE"; });

namespace {

struct LocaleCase {
  const char* locale;
  char separator;
};

TEST(WebDecimalSeparator, IsTheLocalesDecimalSymbol) {
  const LocaleCase cases[] = {
      {"en-US", '.'}, {"de-DE", ','}, {"fr-FR", ','}, {"pt-BR", ','}, {"de-CH", '.'},
      // U+066B, the Arabic decimal separator: no 8-bit code of the readout.
      {"ar-EG", '.'},
      // Intl refuses it.
      {"not a locale", '.'},
  };
  for (const LocaleCase& example : cases) {
    SCOPED_TRACE(example.locale);
    EXPECT_EQ(webDecimalSeparator(example.locale), example.separator);
  }
}

TEST(ReadLocaleSettings, TakesTheSeparatorOfTheDefaultLocale) {
  ASSERT_TRUE(nodeLocaleIsGerman()) << "run under LC_ALL=de_DE.UTF-8, as ctest does";
  DecimalSeparator = '?';
  ReadLocaleSettings();
  EXPECT_EQ(DecimalSeparator, ',');
  DecimalSeparator = '.';
}

}  // namespace
