// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cycle.h"
#include "screen/cp437.h"
#include "screen/palette.h"
#include "tests/support/figure_pixels.h"
#include "tests/support/screen_cells.h"
#include "tests/support/script_files.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

// A whole calculation twice through the cycle: the second shows the same
// picture at every question and at the key choice, but for the frame, which
// is light grey instead of white.
TEST(CalculationCycleTest, SecondCalculationDrawsTheSamePicture) {
  std::vector<std::vector<Key>> typed = WorkedExampleAnswers();
  typed.push_back(KeysOf("i"));
  const std::vector<std::vector<Key>> again = WorkedExampleAnswers();
  typed.insert(typed.end(), again.begin(), again.end());
  TypingPerson person(typed);
  Screen screen;
  Play(RunProgram(screen), screen, person);
  // Six fields and the key choice in each cycle; the second key choice ends.
  ASSERT_EQ(person.seen.size(), 14u);
  for (std::size_t wait = 0; wait < 7; ++wait) {
    const Screen& first = person.seen[wait];
    const Screen& second = person.seen[wait + 7];
    EXPECT_EQ(first.characters, second.characters) << "wait " << wait;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const Colour a = PixelAt(first, x, y);
        const Colour b = PixelAt(second, x, y);
        const bool frame = x >= 62 * kCellWidth && a == kWhite && b == kLightGrey;
        if (!frame) {
          ASSERT_EQ(b, a) << "wait " << wait << " at " << x << "," << y;
        }
      }
    }
  }
  EXPECT_EQ(InkOf(person.seen[0], 1, 63), kWhite);
  EXPECT_EQ(InkOf(person.seen[7], 1, 63), kLightGrey);
  EXPECT_EQ(PixelAt(person.seen[7], 150, 0), kLightBlue);  // the figure is there again
}

// One calculation played through lokatrix-script, with a text dump and a
// picture while each length is asked for and after the last answer. AC is
// corrected with Backspace, OC typed with a comma and PA with a point.
class ScriptedCalculationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = new ScratchDirectory("calculation");
    const std::string script =
        "{text ac.txt}{shot ac.png} 2{Backspace}3{Enter}\n"
        "{text bc.txt}{shot bc.png} 4{Enter}\n"
        "{text oc.txt}{shot oc.png} 10,0 {text oc-typed.txt} {Enter}\n"
        "{text pa.txt}{shot pa.png} 5.0{Enter}\n"
        "{text pb.txt}{shot pb.png} 5{Enter}\n"
        "{text pc.txt}{shot pc.png} 5{Enter}\n"
        "{text done.txt}{shot done.png}\n";
    exit_status = RunScript(scratch->path, script).status;
  }
  static void TearDownTestSuite() { delete scratch; }

  void SetUp() override {
    ASSERT_NE(std::getenv("LOKATRIX_SCRIPT"), nullptr) << "LOKATRIX_SCRIPT is not set";
    ASSERT_EQ(exit_status, 0) << "lokatrix-script did not play the calculation";
  }

  static TextDump Text(const char* name) { return ReadTextDump(scratch->path / name); }
  static IndexedPng Shot(const char* name) { return ReadPng(scratch->path / name); }

  static ScratchDirectory* scratch;
  static int exit_status;
};

ScratchDirectory* ScriptedCalculationTest::scratch = nullptr;
int ScriptedCalculationTest::exit_status = -1;

TEST_F(ScriptedCalculationTest, PromptsAndEchoesStandInTheirRows) {
  struct Expected {
    const char* dump;
    int row;
    const char* text;  // from column 66; blanks follow up to the border in column 80
  };
  const Expected expected[] = {
      {"ac.txt", 8, "AC = _m"},        {"ac.txt", 9, ""},
      {"bc.txt", 8, "AC = 3 m"},       {"bc.txt", 9, "BC = _m"},
      {"oc.txt", 10, "OC = _m"},       {"oc-typed.txt", 10, "OC = 10,0_m"},
      {"pa.txt", 10, "OC = 10,0 m"},   {"pa.txt", 11, ""},
      {"pa.txt", 12, "PA = _m"},       {"pb.txt", 12, "PA = 5,0 m"},
      {"pb.txt", 13, "PB = _m"},       {"pc.txt", 14, "PC = _m"},
      {"done.txt", 8, "AC = 3 m"},     {"done.txt", 9, "BC = 4 m"},
      {"done.txt", 10, "OC = 10,0 m"}, {"done.txt", 11, ""},
      {"done.txt", 12, "PA = 5,0 m"},  {"done.txt", 13, "PB = 5 m"},
      {"done.txt", 14, "PC = 5 m"},
  };
  for (const Expected& row : expected) {
    const TextDump dump = Text(row.dump);
    ASSERT_EQ(dump.size(), 30u) << row.dump;
    const std::string text = row.text;
    EXPECT_EQ(Cells(dump, row.row, 66, 15), text + std::string(14 - text.size(), ' ') + "║")
        << row.dump << " row " << row.row;
  }
}

TEST_F(ScriptedCalculationTest, PointPIsLabelledBeforePaIsAskedFor) {
  EXPECT_EQ(Cells(Text("oc.txt"), 20, 27, 8), "        ");
  EXPECT_EQ(Cells(Text("pa.txt"), 20, 27, 8), "P(x;y;z)");
  EXPECT_EQ(Cells(Text("done.txt"), 20, 26, 10), " P(x;y;z) ");
  const IndexedPng done = Shot("done.png");
  ASSERT_EQ(done.pixels.size(), 640u * 480u);
  // Every lit pixel of the label's cells is white, and the prompts yellow.
  int white = 0;
  for (int y = 19 * kCellHeight; y < 20 * kCellHeight; ++y) {
    for (int x = 26 * kCellWidth; x < 34 * kCellWidth; ++x) {
      if (done.At(x, y) == kBlack) continue;
      ASSERT_EQ(done.At(x, y), kWhite) << x << "," << y;
      ++white;
    }
  }
  EXPECT_GT(white, 40);
  for (int row : {8, 9, 10, 12, 13, 14}) {
    for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
      for (int x = 65 * kCellWidth; x < 69 * kCellWidth; ++x) {
        ASSERT_TRUE(done.At(x, y) == kBlack || done.At(x, y) == kYellow) << x << "," << y;
      }
    }
  }
}

TEST_F(ScriptedCalculationTest, SnapshotsAre4BitIndexedPngs) {
  const IndexedPng shot = Shot("ac.png");
  EXPECT_EQ(shot.width, 640u);
  EXPECT_EQ(shot.height, 480u);
  EXPECT_EQ(shot.bit_depth, 4);
  EXPECT_EQ(shot.colour_type, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(shot.palette.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(shot.palette[i].red, kPalette[i].red) << i;
    EXPECT_EQ(shot.palette[i].green, kPalette[i].green) << i;
    EXPECT_EQ(shot.palette[i].blue, kPalette[i].blue) << i;
  }
}

// Each segment's colour in each picture, checked where it meets neither
// another of the six segments nor the front face; a segment not drawn yet is
// not checked.
TEST_F(ScriptedCalculationTest, SegmentsAreHighlightedAndThenTakeTheirColours) {
  const ScreenPoint a{50, 150}, b{430, 70}, c{150, 70}, o{150, 320}, p{200, 300};
  const std::pair<ScreenPoint, ScreenPoint> segments[] = {{a, c}, {b, c}, {c, o},
                                                          {a, p}, {b, p}, {c, p}};
  constexpr Colour Y = kYellow, G = kDarkGrey, L = kLightBlue, R = kRed, _ = 0xFF;
  const struct {
    const char* shot;
    Colour colours[6];  // A-C, B-C, C-O, A-P, B-P, C-P
  } expected[] = {
      {"ac.png", {Y, G, L, _, _, _}},   {"bc.png", {G, Y, L, _, _, _}},
      {"oc.png", {G, G, Y, _, _, _}},   {"pa.png", {G, G, L, Y, _, _}},
      {"pb.png", {G, G, L, R, Y, _}},   {"pc.png", {G, G, L, R, R, Y}},
      {"done.png", {G, G, L, R, R, R}},
  };
  const std::vector<Pixel> front_face = PixelsOfFrontFace();
  std::vector<std::vector<Pixel>> lines;
  for (const auto& [from, to] : segments) lines.push_back(PixelsOfLine(from, to));
  for (const auto& picture : expected) {
    const IndexedPng shot = Shot(picture.shot);
    ASSERT_EQ(shot.pixels.size(), 640u * 480u) << picture.shot;
    for (std::size_t s = 0; s < lines.size(); ++s) {
      for (const Pixel pixel : lines[s]) {
        bool shared = Contains(front_face, pixel);
        for (std::size_t other = 0; other < lines.size(); ++other) {
          if (other != s) shared = shared || Contains(lines[other], pixel);
        }
        if (shared || picture.colours[s] == _) continue;
        ASSERT_EQ(shot.At(pixel.x, pixel.y), picture.colours[s])
            << picture.shot << " segment " << s << " at " << pixel.x << "," << pixel.y;
      }
    }
  }
  // Where the front face is drawn over a highlight, and the ends after all.
  EXPECT_EQ(Shot("oc.png").At(150, 150), kDarkGrey);
  EXPECT_EQ(Shot("pb.png").At(330, 170), kDarkGrey);
  const IndexedPng done = Shot("done.png");
  EXPECT_EQ(done.At(50, 150), kDarkGrey);
  EXPECT_EQ(done.At(430, 70), kRed);
  EXPECT_EQ(done.At(150, 70), kRed);
}

}  // namespace
}  // namespace lokatrix
