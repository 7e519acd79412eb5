// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/panel.h"

#include <string>

#include "screen/cp437.h"

namespace lokatrix {

void DrawPanelFrame(Screen& screen) {
  static const std::string top = Cp437FromUtf8("╔════════════════╗");
  static const std::string title = Cp437FromUtf8("║    Lokatrix    ║");
  static const std::string inside = Cp437FromUtf8("║                ║");
  static const std::string bottom = Cp437FromUtf8("╚════════════════╝");
  PrintTextAt(screen, 1, kFrameColumn, top, true);
  PrintTextAt(screen, 2, kFrameColumn, title, true);
  PrintTextAt(screen, 3, kFrameColumn, bottom, true);
  PrintTextAt(screen, 4, kFrameColumn, top, true);
  for (int row = 5; row < kFrameBottomRow; ++row)
    PrintTextAt(screen, row, kFrameColumn, inside, true);
  PrintTextAt(screen, kFrameBottomRow, kFrameColumn, bottom, false);
}

void DrawKeyLegend(Screen& screen) {
  SetColour(screen, kLightGrey);
  PrintTextAt(screen, kLegendRow, kLegendColumn, Cp437FromUtf8("Ismét:     I"), true);
  PrintTextAt(screen, kLegendRow + 1, kLegendColumn, Cp437FromUtf8("Vége:    Esc"), true);
}

}  // namespace lokatrix
