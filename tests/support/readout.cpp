/*
 * Matches the whole text, not a part of it; a decimal comma is rewritten as a point for std::stod,
 * and other text keeps an empty rate.
 */
#include "tests/support/readout.h"

#include <regex>

Reading ParseReadout(const std::string& text) {
  Reading reading{text, std::nullopt, 0};
  std::smatch match;
  if (!std::regex_match(text, match, std::regex("([0-9]+)(?:([.,])([0-9]+))? fps"))) return reading;
  std::string number = match[1].str();
  if (match[2].matched) {
    reading.separator = match[2].str()[0];
    number.append(".").append(match[3].str());
  }
  reading.rate = std::stod(number);
  return reading;
}
