// The user's regional settings that the program reads: the decimal separator.
#pragma once

// The first character of the user's decimal symbol; '.' until read, and whenever it cannot
// be read.
extern char DecimalSeparator;

// Reads the settings once, at start-up: on Windows the user's locale (LOCALE_SDECIMAL); on
// POSIX systems the numeric locale the environment names (LC_ALL, LC_NUMERIC, LANG), without
// touching the process's own locale; in the browser the page's locale (Intl.NumberFormat).
void ReadLocaleSettings();
