#include "platform/locale_settings.h"

#include <langinfo.h>
#include <locale.h>

char DecimalSeparator = '.';

void ReadLocaleSettings() {
  DecimalSeparator = '.';
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
  if (numeric == locale_t(0)) return;
  // Only an ASCII byte is a whole character in every locale's encoding; a separator that
  // starts otherwise (a multi-byte one) cannot be one 8-bit code of the readout.
  const unsigned char first = static_cast<unsigned char>(nl_langinfo_l(RADIXCHAR, numeric)[0]);
  if (first != 0 && first < 0x80) DecimalSeparator = static_cast<char>(first);
  freelocale(numeric);
}
