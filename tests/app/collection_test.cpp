// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "screen/panel.h"
#include "tests/support/figure_pixels.h"
#include "tests/support/screen_cells.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

const ScreenPoint kA{50, 150};
const ScreenPoint kB{430, 70};
const ScreenPoint kC{150, 70};
const ScreenPoint kO{150, 320};
const ScreenPoint kP{200, 300};

std::string Cells(const Screen& screen, int row, int first, int count) {
  return CellText(screen, row, first, count, '?');
}

// The screen at each question (seen[0] while "AC =" is asked ... seen[5]
// while "PC =" is) and after the six answers.
class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGraphicsMode(screen);
    DrawPanelFrame(screen);
    DrawFigure(screen, FixedFigureGeometry());
    SetColour(screen, kYellow);
    const std::optional<Lengths> collected = Play(CollectDistances(screen, figure), screen, person);
    ASSERT_TRUE(collected.has_value());
    lengths = *collected;
  }
  TypingPerson person{WorkedExampleAnswers()};
  const FigureGeometry figure = FixedFigureGeometry();
  Screen screen;
  Lengths lengths{};
};

TEST_F(CollectionTest, ReturnsTheSixLengthsInOrder) {
  EXPECT_EQ(lengths.ac, 3.0f);
  EXPECT_EQ(lengths.bc, 4.0f);
  EXPECT_EQ(lengths.oc, 10.0f);
  EXPECT_EQ(lengths.pa, 5.0f);
  EXPECT_EQ(lengths.pb, 5.0f);
  EXPECT_EQ(lengths.pc, 5.0f);
  EXPECT_EQ(person.seen.size(), 6u);  // one wait per field, none after the last
}

TEST_F(CollectionTest, FieldsStandInRows8To10And12To14AndRow11StaysEmpty) {
  const char* rows[] = {"AC = 3 m    ", "BC = 4 m    ", "OC = 10 m   ", nullptr,
                        "PA = 5 m    ", "PB = 5 m    ", "PC = 5 m    "};
  for (int i = 0; i < 7; ++i) {
    const int row = 8 + i;
    const std::string expected = rows[i] == nullptr ? std::string(12, ' ') : rows[i];
    EXPECT_EQ(Cells(screen, row, 66, 12), expected) << "row " << row;
    if (rows[i] != nullptr) {
      EXPECT_EQ(InkOf(screen, row, 66), kYellow) << "row " << row;
    }
  }
  EXPECT_EQ(screen.colour, kYellow);  // left in force
}

TEST_F(CollectionTest, PointPIsLabelledInWhiteAfterTheReferenceLengths) {
  EXPECT_EQ(Cells(person.seen[2], 20, 27, 8), "????????");  // not yet while OC is asked
  EXPECT_EQ(Cells(person.seen[3], 20, 27, 8), "P(x;y;z)");
  EXPECT_EQ(InkOf(person.seen[3], 20, 27), kWhite);
  EXPECT_EQ(InkOf(person.seen[3], 20, 34), kWhite);
  EXPECT_EQ(InkOf(person.seen[3], 12, 66), kYellow);  // "PA =" is yellow again
}

TEST_F(CollectionTest, WhileOcIsAskedItsSegmentIsYellowButWhereTheFrontFaceCrossesIt) {
  const Screen& asking = person.seen[2];
  for (int y = 70; y <= 320; ++y) {
    EXPECT_EQ(PixelAt(asking, 150, y), y == 150 ? kDarkGrey : kYellow) << "y " << y;
  }
  // Before, it is the Z axis (but for C, the end of the yellow B-C); after,
  // light blue again, where the yellow A-P does not cross it.
  for (int y = 71; y <= 320; ++y) {
    ASSERT_EQ(PixelAt(person.seen[1], 150, y), kLightBlue) << "before, y " << y;
  }
  for (int y = 70; y <= 320; ++y) {
    ASSERT_EQ(PixelAt(person.seen[3], 150, y), y == 250 ? kYellow : kLightBlue) << "after, y " << y;
  }
  EXPECT_EQ(PixelAt(person.seen[4], 150, 250), kRed);  // A-P, drawn red after C-O
}

struct Segment {
  const char* name;
  ScreenPoint from;
  ScreenPoint to;
  Colour after;
  bool front_face_before;
};

// In the order they are asked for.
const Segment kSegments[] = {
    {"A-C", kA, kC, kDarkGrey, false}, {"B-C", kB, kC, kDarkGrey, false},
    {"C-O", kC, kO, kLightBlue, true}, {"A-P", kA, kP, kRed, false},
    {"B-P", kB, kP, kRed, true},       {"C-P", kC, kP, kRed, true},
};

// Each segment is yellow while its length is asked for and in its final
// colour from the next question on. Checked where it meets neither another
// segment nor the front face.
TEST_F(CollectionTest, EachSegmentIsYellowWhileAskedAndInItsColourAfter) {
  const std::vector<Pixel> front_face = PixelsOfFrontFace();
  std::vector<std::vector<Pixel>> lines;
  for (const Segment& segment : kSegments) lines.push_back(PixelsOfLine(segment.from, segment.to));
  for (std::size_t asked = 0; asked < lines.size(); ++asked) {
    const Segment& segment = kSegments[asked];
    // The screen at the next question, or after the last answer.
    const Screen& answered = asked + 1 < person.seen.size() ? person.seen[asked + 1] : screen;
    std::size_t checked = 0;
    const std::vector<Pixel>& pixels = lines[asked];
    for (const Pixel pixel : pixels) {
      bool shared = Contains(front_face, pixel);
      for (std::size_t other = 0; other < lines.size(); ++other) {
        if (other != asked) shared = shared || Contains(lines[other], pixel);
      }
      if (shared) continue;
      ASSERT_EQ(PixelAt(person.seen[asked], pixel.x, pixel.y), kYellow) << segment.name;
      ASSERT_EQ(PixelAt(answered, pixel.x, pixel.y), segment.after) << segment.name;
      ++checked;
    }
    EXPECT_GT(checked, pixels.size() * 9 / 10) << segment.name;
  }
}

// OC, PB and PC are asked for with the front face drawn again over their
// highlight; AC and PA, which touch it at the corner A, without.
TEST_F(CollectionTest, FrontFaceIsDrawnOverTheHighlightsThatCrossIt) {
  const std::vector<Pixel> front_face = PixelsOfFrontFace();
  for (std::size_t asked = 0; asked < std::size(kSegments); ++asked) {
    const Segment& segment = kSegments[asked];
    int crossings = 0;
    for (const Pixel pixel : PixelsOfLine(segment.from, segment.to)) {
      if (!Contains(front_face, pixel)) continue;
      ++crossings;
      EXPECT_EQ(PixelAt(person.seen[asked], pixel.x, pixel.y),
                segment.front_face_before ? kDarkGrey : kYellow)
          << segment.name << " " << pixel.x << "," << pixel.y;
    }
    EXPECT_EQ(crossings, segment.name == std::string("B-C") ? 0 : 1) << segment.name;
  }
}

TEST_F(CollectionTest, AfterAllSixAnswersTheLinesFromPAreRed) {
  const std::vector<Pixel> front_face = PixelsOfFrontFace();
  int crossings = 0;
  for (const ScreenPoint end : {kA, kB, kC}) {
    for (const Pixel pixel : PixelsOfLine(end, kP)) {
      // The front face, drawn last, keeps the corner A and the crossings of
      // B-P and C-P dark grey.
      const bool on_face = Contains(front_face, pixel);
      crossings += on_face;
      ASSERT_EQ(PixelAt(screen, pixel.x, pixel.y), on_face ? kDarkGrey : kRed)
          << pixel.x << "," << pixel.y;
    }
  }
  EXPECT_EQ(crossings, 3);
}

TEST_F(CollectionTest, AfterAllSixAnswersAcAndBcAreDarkGreyButWhereTheRedLinesEnd) {
  const Pixel ends[] = {{50, 150}, {430, 70}, {150, 70}};
  for (const auto& [from, to] : {std::pair{kA, kC}, std::pair{kB, kC}}) {
    for (const Pixel pixel : PixelsOfLine(from, to)) {
      if (std::find(std::begin(ends), std::end(ends), pixel) != std::end(ends)) continue;
      ASSERT_EQ(PixelAt(screen, pixel.x, pixel.y), kDarkGrey) << pixel.x << "," << pixel.y;
    }
  }
  EXPECT_EQ(PixelAt(screen, 150, 70), kRed);       // C, where C-P starts
  EXPECT_EQ(PixelAt(screen, 430, 70), kRed);       // B, where B-P starts
  EXPECT_EQ(PixelAt(screen, 50, 150), kDarkGrey);  // A: red from A-P, then the front face again
  EXPECT_EQ(PixelAt(person.seen[4], 50, 150), kDarkGrey);  // the front face before PB
  EXPECT_EQ(PixelAt(person.seen[3], 50, 150), kYellow);    // A-P asked for
}

}  // namespace
}  // namespace lokatrix
