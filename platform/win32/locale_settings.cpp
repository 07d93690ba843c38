#include "platform/locale_settings.h"

#include "platform/system_api.h"

char DecimalSeparator = '.';

void ReadLocaleSettings() {
  char symbol[8];
  // The count includes the terminating null: 1 is an empty symbol.
  DecimalSeparator = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol, sizeof symbol) > 1 ? symbol[0] : '.';
}
