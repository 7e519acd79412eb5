#include "screen/panel.h"

#include <string>

#include "screen/cp437.h"

namespace lokatrix {

namespace {

constexpr int kFrameColumn = 63;
constexpr int kLegendColumn = 66;

void PrintFrameLine(Screen& screen, int row, const std::string& line, bool newline) {
  SetTextPosition(screen, row, kFrameColumn);
  PrintText(screen, line, newline);
}

}  // namespace

void DrawPanelFrame(Screen& screen) {
  static const std::string top = Cp437FromUtf8("╔════════════════╗");
  static const std::string title = Cp437FromUtf8("║    Lokatrix    ║");
  static const std::string inside = Cp437FromUtf8("║                ║");
  static const std::string bottom = Cp437FromUtf8("╚════════════════╝");
  PrintFrameLine(screen, 1, top, true);
  PrintFrameLine(screen, 2, title, true);
  PrintFrameLine(screen, 3, bottom, true);
  PrintFrameLine(screen, 4, top, true);
  for (int row = 5; row <= 28; ++row) PrintFrameLine(screen, row, inside, true);
  PrintFrameLine(screen, 29, bottom, false);
}

void DrawKeyLegend(Screen& screen) {
  SetColour(screen, kLightGrey);
  SetTextPosition(screen, 26, kLegendColumn);
  PrintText(screen, Cp437FromUtf8("Ismét:     I"), true);
  SetTextPosition(screen, 27, kLegendColumn);
  PrintText(screen, Cp437FromUtf8("Vége:    Esc"), true);
}

}  // namespace lokatrix
