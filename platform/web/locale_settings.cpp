#include "platform/locale_settings.h"

#include "platform/web/locale_settings.h"

#include <emscripten.h>

char DecimalSeparator = '.';

// The first UTF-16 unit of the locale's decimal symbol; 0 when there is none.
EM_JS(int, webDecimalSymbolUnit, (const char* locale), {
  try {
    const format = new Intl.NumberFormat(locale ? UTF8ToString(locale) : undefined);
    const decimal = format.formatToParts(1.5).find(part => part.type === "decimal");
    return decimal ? decimal.value.charCodeAt(0) : 0;
  } catch (error) {
    return 0;  // a tag Intl does not take: RangeError
  }
});

char webDecimalSeparator(const char* locale) {
  const int unit = webDecimalSymbolUnit(locale);
  return unit > 0 && unit < 0x80 ? static_cast<char>(unit) : '.';
}

void ReadLocaleSettings() { DecimalSeparator = webDecimalSeparator(nullptr); }
