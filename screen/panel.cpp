// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/panel.h"

#include <string>

#include "screen/cp437.h"
#include "screen/panel_texts.h"

namespace lokatrix {

// Paints the panel's border and key legend as code page 437 text, converting each string from
// UTF-8 on the first call and keeping it in a function static. The frame takes whatever colour is
// current, while the legend sets its own.
void DrawPanelFrame(Screen& screen) {
  // Each box character is three bytes in UTF-8 but one in code page 437, so 54 bytes become 18,
  // filling columns 63 to 80.
  static const std::string top = Cp437FromUtf8("╔════════════════╗");
  static const std::string title = Cp437FromUtf8(kTitleLine);
  static const std::string side = Cp437FromUtf8("║");
  static const std::string bottom = Cp437FromUtf8("╚════════════════╝");
  PrintTextAt(screen, 1, kFrameColumn, top, true);
  PrintTextAt(screen, 2, kFrameColumn, title, true);
  PrintTextAt(screen, 3, kFrameColumn, bottom, true);
  PrintTextAt(screen, 4, kFrameColumn, top, true);
  // Inside the large box the cleared screen is black already: only its
  // sides are painted, the spaces between them only recorded.
  for (int row = 5; row < kFrameBottomRow; ++row) {
    PrintTextAt(screen, row, kFrameColumn, side, false);
    // Both borders are left out of the count: 80 - 63 - 1 = 16 spaces, columns 64 to 79.
    RecordSpacesOnBlack(screen, row, kFrameColumn + 1, kTextColumns - kFrameColumn - 1);
    PrintTextAt(screen, row, kTextColumns, side, true);
  }
  PrintTextAt(screen, kFrameBottomRow, kFrameColumn, bottom, false);
}

void DrawKeyLegend(Screen& screen) {
  // This stays the current colour after the call.
  SetColour(screen, kLightGrey);
  static const std::string again = Cp437FromUtf8(kAgainLegend);
  static const std::string end = Cp437FromUtf8(kEndLegend);
  PrintTextAt(screen, kLegendRow, kLegendColumn, again, true);
  PrintTextAt(screen, kLegendRow + 1, kLegendColumn, end, true);
}

}  // namespace lokatrix
