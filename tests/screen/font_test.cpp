// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/font.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/cp437.h"
#include "screen/screen.h"

namespace lokatrix {
namespace {

// The panel's frame is drawn from double-line box characters in adjacent
// cells; it looks like one frame only if their strokes meet at the cell
// edges: every horizontal stroke on the same pixel rows, every vertical one
// in the same pixel columns.

using Glyph = std::array<std::uint8_t, kCellHeight>;

const Glyph& GlyphOf(const char* utf8) {
  return kGlyphs[static_cast<unsigned char>(Cp437FromUtf8(utf8)[0])];
}

bool Lit(const Glyph& glyph, int x, int y) { return (glyph[y] & (0x80 >> x)) != 0; }

// The rows in which a stroke leaves the cell at its left or right edge.
std::vector<int> RowsAtLeftEdge(const Glyph& glyph) {
  std::vector<int> rows;
  for (int y = 0; y < kCellHeight; ++y) {
    if (Lit(glyph, 0, y)) rows.push_back(y);
  }
  return rows;
}

std::vector<int> RowsAtRightEdge(const Glyph& glyph) {
  std::vector<int> rows;
  for (int y = 0; y < kCellHeight; ++y) {
    if (Lit(glyph, kCellWidth - 1, y)) rows.push_back(y);
  }
  return rows;
}

// The columns in which a stroke leaves the cell at its top or bottom edge.
std::vector<int> ColumnsAtTop(const Glyph& glyph) {
  std::vector<int> columns;
  for (int x = 0; x < kCellWidth; ++x) {
    if (Lit(glyph, x, 0)) columns.push_back(x);
  }
  return columns;
}

std::vector<int> ColumnsAtBottom(const Glyph& glyph) {
  std::vector<int> columns;
  for (int x = 0; x < kCellWidth; ++x) {
    if (Lit(glyph, x, kCellHeight - 1)) columns.push_back(x);
  }
  return columns;
}

TEST(BoxDrawingGlyphTest, DoubleHorizontalRunsEdgeToEdgeOnTwoRows) {
  const Glyph& horizontal = GlyphOf("═");
  EXPECT_EQ(RowsAtLeftEdge(horizontal).size(), 2u);
  EXPECT_EQ(RowsAtLeftEdge(horizontal), RowsAtRightEdge(horizontal));
  EXPECT_TRUE(ColumnsAtTop(horizontal).empty());
  EXPECT_TRUE(ColumnsAtBottom(horizontal).empty());
}

TEST(BoxDrawingGlyphTest, DoubleVerticalRunsEdgeToEdgeInTwoColumns) {
  const Glyph& vertical = GlyphOf("║");
  EXPECT_EQ(ColumnsAtTop(vertical).size(), 2u);
  EXPECT_EQ(ColumnsAtTop(vertical), ColumnsAtBottom(vertical));
  EXPECT_TRUE(RowsAtLeftEdge(vertical).empty());
  EXPECT_TRUE(RowsAtRightEdge(vertical).empty());
}

// Each corner meets ═ on its one horizontal side and ║ on its one vertical
// side, and leaves the cell nowhere else.
TEST(BoxDrawingGlyphTest, CornersJoinTheLinesAndNothingElse) {
  const std::vector<int> horizontal_rows = RowsAtLeftEdge(GlyphOf("═"));
  const std::vector<int> vertical_columns = ColumnsAtTop(GlyphOf("║"));
  const std::vector<int> none;
  struct Corner {
    const char* utf8;
    bool opens_right;  // else left
    bool opens_down;   // else up
  };
  for (const Corner corner : {Corner{"╔", true, true}, Corner{"╗", false, true},
                              Corner{"╚", true, false}, Corner{"╝", false, false}}) {
    SCOPED_TRACE(corner.utf8);
    const Glyph& glyph = GlyphOf(corner.utf8);
    EXPECT_EQ(RowsAtRightEdge(glyph), corner.opens_right ? horizontal_rows : none);
    EXPECT_EQ(RowsAtLeftEdge(glyph), corner.opens_right ? none : horizontal_rows);
    EXPECT_EQ(ColumnsAtBottom(glyph), corner.opens_down ? vertical_columns : none);
    EXPECT_EQ(ColumnsAtTop(glyph), corner.opens_down ? none : vertical_columns);
  }
}

}  // namespace
}  // namespace lokatrix
