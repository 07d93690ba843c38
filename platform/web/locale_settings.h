// The browser's decimal separator, for a locale of one's choosing (the tests') as for the page's.
#pragma once

// The first character of the decimal symbol Intl.NumberFormat gives the locale (a BCP 47 tag;
// null for the page's own locale, which is the browser's language, or under node the
// environment's). '.' when there is none, when the tag is not valid, or when the symbol does
// not start with an ASCII character: only those are one 8-bit code of the readout.
char webDecimalSeparator(const char* locale);
