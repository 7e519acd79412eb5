// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/panel_text.h"

#include <algorithm>
#include <cctype>

#include "screen/cp437.h"
#include "solver/result_display.h"

namespace lokatrix {

namespace {

// The panel's frame runs down columns 63 and 80; its texts lie between.
constexpr int kFirstInsideColumn = 64;
constexpr int kLastInsideColumn = 79;

// Code page 437's box-drawing characters, 179-218, read as blanks.
bool IsFrameOrBlank(std::int16_t code) {
  // The codes are compared as 16-bit numbers, so 179 to 218 stay positive here; as a signed char
  // they would be negative and miss the range.
  return code == kNeverPrinted || code == 0 || code == ' ' || (code >= 179 && code <= 218);
}

// The cast is needed because isdigit is undefined for negative values, which the bytes of UTF-8
// letters can be.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string PanelLineText(const Screen& screen, int row) {
  std::string cp437;
  bool gap = false;
  for (int column = kFirstInsideColumn; column <= kLastInsideColumn; ++column) {
    const std::int16_t code = CharacterAt(screen, row, column);
    if (IsFrameOrBlank(code)) {
      // While nothing has been collected, gap stays false, which drops leading blanks. A gap is
      // written only before a following character, so trailing blanks vanish too.
      gap = !cp437.empty();
      continue;
    }
    if (gap) cp437 += ' ';
    gap = false;
    cp437 += static_cast<char>(code);
  }
  return Utf8FromCp437(cp437);
}

std::string PanelText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) text += PanelLineText(screen, row) + '\n';
  return text;
}

// A word as a Hungarian voice should say it: the sign and the unit as words,
// and a length's name, two capitals, as its two letters ("AC" is not a word).
std::string SpokenWord(const std::string& word) {
  if (word == "=") return "egyenlő";
  if (word == "m") return "méter";
  if (word.size() == 2 && std::isupper(static_cast<unsigned char>(word[0])) != 0 &&
      std::isupper(static_cast<unsigned char>(word[1])) != 0) {
    return std::string{word[0], ' ', word[1]};
  }
  return word;
}

std::string SpokenLine(const std::string& shown) {
  std::string marked;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    char c = shown[at];
    if (c == '_') c = ' ';
    if (c == '.' && at > 0 && IsDigit(shown[at - 1]) && at + 1 < shown.size() &&
        IsDigit(shown[at + 1])) {
      c = ',';
    }
    marked += c;
  }
  std::string spoken;
  std::size_t begin = 0;
  while (begin < marked.size()) {
    const std::size_t end = std::min(marked.find(' ', begin), marked.size());
    if (end > begin) {
      if (!spoken.empty()) spoken += ' ';
      spoken += SpokenWord(marked.substr(begin, end - begin));
    }
    begin = end + 1;
  }
  return spoken;
}

std::string ResultPanelText(const Screen& screen) {
  std::string text;
  const std::string heading = PanelLineText(screen, kResultRow);
  if (heading.empty()) return text;
  text = heading + '\n';
  for (int row = kCoordinateRow; row < kCoordinateRow + 3; ++row) {
    const std::string line = PanelLineText(screen, row);
    if (!line.empty()) text += line + '\n';
  }
  return text;
}

std::string SpokenPanelText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) text += SpokenLine(PanelLineText(screen, row)) + '\n';
  return text;
}

}  // namespace lokatrix
