// Text read back with OCR (ReadTextBlock), compared word by word: only what OCR reads reliably.
// The text's exact form, codes and names included, is checked where it is made.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

// The words of a text as OCR reads them back reliably: runs of two letters or more, in lower
// case. A digit, a colon or a lone letter it misreads now and then, and now and then it
// capitalises a word that begins a line.
std::vector<std::string> Words(const std::string& text);

// Words that begin with first and hold the words of then in order, others between them allowed.
MATCHER_P2(StartsWithThenHolds, first, then, "") {
  if (arg.size() < first.size() || !std::equal(first.begin(), first.end(), arg.begin())) return false;
  auto at = arg.begin() + first.size();
  for (const std::string& word : then) {
    at = std::find(at, arg.end(), word);
    if (at == arg.end()) return false;
    ++at;
  }
  return true;
}

// Words that hold each run of words, its words one right after the other, the runs in order
// with others between them allowed.
MATCHER_P(HoldsRunsInOrder, runs, "") {
  auto at = arg.begin();
  for (const std::vector<std::string>& run : runs) {
    at = std::search(at, arg.end(), run.begin(), run.end());
    if (at == arg.end()) return false;
    at += run.size();
  }
  return true;
}
