// The user's regional settings that the program reads: the decimal separator.
#pragma once

// The first character of the user's numeric locale's decimal point; '.' until read, and
// whenever it cannot be read.
extern char DecimalSeparator;

// Reads the settings from the environment (LC_ALL, LC_NUMERIC, LANG) without touching the
// process's own locale. Called once at start-up.
void ReadLocaleSettings();
