// The frame-rate readout as a test reads it off the screen: the characters it can hold, what it
// says, and the most a rate can honestly show. Shared by the tests that read the demo's readout
// on X11 and in the page.
#pragma once

#include <optional>
#include <string>

// Every character a readout can hold: a number in either notation, the infinities, NaN, the unit.
inline constexpr const char* kReadoutCharacters = "0123456789.,-+EINFAfps ";

// The timer lets a frame through at most every 15 ms, so an interval of E >= 500 ms holds at
// most E / 15 + 1 frames: no readout can honestly exceed 1000/15 + 1000/500 fps.
inline constexpr double kHonestRateCap = 1000.0 / 15.0 + 1000.0 / 500.0;

struct Reading {
  std::string text;
  std::optional<double> rate;  // set when the text is a number followed by " fps"
  char separator = 0;          // the decimal separator shown, 0 for a whole number
};

// What the text says, as a readout: "62,5 fps" is a rate of 62.5 with a comma.
Reading ParseReadout(const std::string& text);
