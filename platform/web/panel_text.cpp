// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/panel_text.h"

#include "screen/cp437.h"

namespace lokatrix {

namespace {

// The panel's frame runs down columns 63 and 80; its texts lie between.
constexpr int kFirstInsideColumn = 64;
constexpr int kLastInsideColumn = 79;

// Code page 437's box-drawing characters, 179-218, read as blanks.
bool IsFrameOrBlank(std::int16_t code) {
  return code == kNeverPrinted || code == 0 || code == ' ' || (code >= 179 && code <= 218);
}

}  // namespace

std::string PanelLineText(const Screen& screen, int row) {
  std::string cp437;
  bool gap = false;
  for (int column = kFirstInsideColumn; column <= kLastInsideColumn; ++column) {
    const std::int16_t code = CharacterAt(screen, row, column);
    if (IsFrameOrBlank(code)) {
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

}  // namespace lokatrix
