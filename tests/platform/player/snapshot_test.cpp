// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/snapshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/options/parse_options.h"
#include "platform/player/snapshot_options.h"
#include "screen/palette.h"
#include "tests/support/script_files.h"

// PNG snapshots at a scale and in print colours with their resolution, and
// what a snapshot does to whatever already stands at its path.

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

// A screen with a line of every colour, a sloped line and text crossed by a
// line, so that every mapping and every kind of pixel is there.
Screen MixedScreen() {
  Screen screen;
  SetGraphicsMode(screen);
  for (int colour = 0; colour < 16; ++colour) {
    const auto y = static_cast<float>(100 + colour);
    DrawLine(screen, {0, y}, {300, y}, static_cast<Colour>(colour));
  }
  DrawLine(screen, {0, 479}, {639, 0}, kYellow);
  SetColour(screen, kLightBlue);
  PrintTextAt(screen, 2, 66, "x =   1.500 m", false);
  DrawLine(screen, {520, 20}, {540, 30}, kRed);  // through the text's cells
  return screen;
}

// Whether the pixel is lit in its cell's glyph: read from a screen on which
// only that cell's character was printed, in white.
bool IsGlyphPixel(const Screen& screen, int x, int y) {
  const std::int16_t code = CharacterAt(screen, y / kCellHeight + 1, x / kCellWidth + 1);
  if (code == kNeverPrinted) return false;
  Screen alone;
  SetGraphicsMode(alone);
  SetColour(alone, kWhite);
  const char character = static_cast<char>(code);
  PrintTextAt(alone, y / kCellHeight + 1, x / kCellWidth + 1, std::string_view(&character, 1),
              false);
  return PixelAt(alone, x, y) != kBlack;
}

struct StyleCase {
  const char* name;
  SnapshotStyle style;
};

void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }

class ScaledPngTest : public ::testing::TestWithParam<StyleCase> {
 protected:
  ScratchDirectory folder{"scaled-png"};
};

TEST_P(ScaledPngTest, EveryScreenPixelIsABlockOfItsMappedColour) {
  const SnapshotStyle style = GetParam().style;
  const Screen screen = MixedScreen();
  const fs::path path = folder.path / "shot.png";
  ASSERT_EQ(WritePngSnapshot(screen, path, style), "");
  const IndexedPng png = ReadPng(path);
  const auto n = static_cast<png_uint_32>(style.scale);
  ASSERT_EQ(png.width, 640 * n);
  ASSERT_EQ(png.height, 480 * n);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.bit_depth, 4);
  ASSERT_EQ(png.palette.size(), 16u);
  const auto& palette = style.print ? kPrintPalette : kPalette;
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(png.palette[i].red, palette[i].red) << i;
    EXPECT_EQ(png.palette[i].green, palette[i].green) << i;
    EXPECT_EQ(png.palette[i].blue, palette[i].blue) << i;
  }
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const Colour pixel = PixelAt(screen, x, y);
      // In print colours text is ink; every other pixel keeps its number,
      // which the print palette maps.
      const bool ink = style.print && pixel != kBlack && IsGlyphPixel(screen, x, y);
      const Colour expected = ink ? kWhite : pixel;
      for (int dy = 0; dy < style.scale; ++dy) {
        for (int dx = 0; dx < style.scale; ++dx) {
          if (png.At(x * style.scale + dx, y * style.scale + dy) != expected) ++wrong;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ScaledPngTest,
    ::testing::Values(StyleCase{"Scale1", {1, false}}, StyleCase{"Scale2", {2, false}},
                      StyleCase{"Scale3", {3, false}}, StyleCase{"Scale8", {8, false}},
                      StyleCase{"Scale1Print", {1, true}}, StyleCase{"Scale3Print", {3, true}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SnapshotBytes, TheSameScreenGivesTheSameFileEveryTime) {
  ScratchDirectory folder("stable");
  const Screen screen = MixedScreen();
  for (const SnapshotStyle style : {SnapshotStyle{1, false}, SnapshotStyle{3, true}}) {
    ASSERT_EQ(WritePngSnapshot(screen, folder.path / "a.png", style), "");
    ASSERT_EQ(WritePngSnapshot(screen, folder.path / "b.png", style), "");
    const std::string first = ReadFile(folder.path / "a.png");
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(first, ReadFile(folder.path / "b.png"));
    EXPECT_EQ(first, EncodePng(screen, style));  // written as it is encoded in memory
  }
}

// The pHYs chunk's values, or zeros when there is none.
struct Resolution {
  png_uint_32 x = 0;
  png_uint_32 y = 0;
  int unit = -1;
};

Resolution ResolutionOf(const fs::path& path) {
  Resolution resolution;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return resolution;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    png_get_pHYs(png, info, &resolution.x, &resolution.y, &resolution.unit);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return resolution;
}

TEST(SnapshotResolution, TheScreenPrintsSixteenCentimetresWideAtEveryScale) {
  ScratchDirectory folder("resolution");
  const Screen screen = MixedScreen();
  for (int scale = 1; scale <= kMaxSnapshotScale; ++scale) {
    const fs::path path = folder.path / ("s" + std::to_string(scale) + ".png");
    ASSERT_EQ(WritePngSnapshot(screen, path, {scale, false}), "");
    const Resolution resolution = ResolutionOf(path);
    EXPECT_EQ(resolution.unit, PNG_RESOLUTION_METER) << scale;
    EXPECT_EQ(resolution.x, 4000u * scale) << scale;
    EXPECT_EQ(resolution.y, resolution.x) << scale;
    // 640 * scale pixels at that resolution: 0.16 m.
    EXPECT_DOUBLE_EQ(640.0 * scale / resolution.x, 0.16) << scale;
  }
  // A handout at scale 3: 1920 pixels in 16 cm, 304.8 dots an inch.
  EXPECT_NEAR(ResolutionOf(folder.path / "s3.png").x * 0.0254, 304.8, 1e-9);
}

TEST(PrintPalette, PaperIsWhiteInkBlackAndTheFigureColoursStayApart) {
  const auto rgb = [](Colour colour) {
    const Rgb c = kPrintPalette[colour];
    return std::array<int, 3>{c.red, c.green, c.blue};
  };
  EXPECT_EQ(rgb(kBlack), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(rgb(kWhite), (std::array<int, 3>{0, 0, 0}));
  // The figure's colours: the box, the axes, the lines from P, the length
  // being asked for. Each must show on white and differ from the others and
  // from the black text.
  const std::vector<Colour> figure = {kDarkGrey, kLightBlue, kRed, kYellow, kWhite};
  for (const Colour colour : figure) {
    const auto [r, g, b] = rgb(colour);
    EXPECT_LT(0.299 * r + 0.587 * g + 0.114 * b, 200.0) << int{colour} << " is too pale for paper";
    for (const Colour other : figure) {
      if (other == colour) continue;
      const auto [r2, g2, b2] = rgb(other);
      const int distance = std::abs(r - r2) + std::abs(g - g2) + std::abs(b - b2);
      EXPECT_GE(distance, 150) << int{colour} << " and " << int{other} << " look alike";
    }
  }
}

TEST(PrintPalette, SnapshotIndexKeepsLinesAndTurnsTextToInk) {
  const Screen screen = MixedScreen();
  const SnapshotStyle print{1, true};
  // A line pixel outside any printed cell keeps its colour number.
  EXPECT_EQ(SnapshotIndexAt(screen, print, 10, 100 + kLightBlue), kLightBlue);
  EXPECT_EQ(SnapshotIndexAt(screen, print, 10, 100 + kYellow), kYellow);
  // Every lit pixel of the light blue text is ink; the screen's colours stay
  // without the print style.
  int ink = 0;
  for (int y = 16; y < 32; ++y) {
    for (int x = 65 * 8; x < 66 * 8; ++x) {  // the "x" in column 66
      if (PixelAt(screen, x, y) == kLightBlue) {
        EXPECT_EQ(SnapshotIndexAt(screen, print, x, y), kWhite);
        EXPECT_EQ(SnapshotIndexAt(screen, {1, false}, x, y), kLightBlue);
        ++ink;
      }
    }
  }
  EXPECT_GT(ink, 10);
}

struct OptionCase {
  const char* name;
  std::vector<const char*> arguments;  // after the program's name
  SnapshotOptions expected;
  bool wrong;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

class SnapshotOptionsTest : public ::testing::TestWithParam<OptionCase> {};

// The options as lokatrix-script's command line takes them, through the
// parser the programs share.
TEST_P(SnapshotOptionsTest, CommandLine) {
  const ProgramOptions table = {
      .program = "lokatrix-script",
      .options = {kSnapshotOptionTable.begin(), kSnapshotOptionTable.end()},
      .most_operands = 1,
      .operand_kind = "script"};
  std::vector<const char*> argv = {"lokatrix-script"};
  argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const CommandLine line = ParseCommandLine(table, static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(!line.error.empty(), GetParam().wrong) << line.error;
  if (GetParam().wrong) return;
  EXPECT_EQ(line.operands, std::vector<std::string>{"a.keys"});
  SnapshotOptions options;
  for (const GivenOption& option : line.options)
    EXPECT_EQ(ApplySnapshotOption(option.name, option.value, options), "");
  EXPECT_EQ(options.scale, GetParam().expected.scale);
  EXPECT_EQ(options.print, GetParam().expected.print);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapshotOptionsTest,
    ::testing::Values(
        OptionCase{"None", {"a.keys"}, {0, false}, false},
        OptionCase{"ScaleEquals", {"--scale=3", "a.keys"}, {3, false}, false},
        OptionCase{"ScaleSpace", {"--scale", "8", "a.keys"}, {8, false}, false},
        OptionCase{"Both", {"--print", "--scale=2", "a.keys"}, {2, true}, false},
        OptionCase{"AfterTheScript", {"a.keys", "--print"}, {0, true}, false},
        OptionCase{"LastScaleCounts", {"--scale=2", "a.keys", "--scale=5"}, {5, false}, false},
        OptionCase{"ScaleZero", {"--scale=0", "a.keys"}, {}, true},
        OptionCase{"ScaleNine", {"--scale", "9", "a.keys"}, {}, true},
        OptionCase{"ScaleWord", {"--scale=two", "a.keys"}, {}, true},
        OptionCase{"ScaleMissing", {"--scale"}, {}, true},
        OptionCase{"PrintWithAValue", {"--print=yes", "a.keys"}, {}, true},
        OptionCase{"Misspelt", {"--scales=2", "a.keys"}, {}, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ShotArguments, OptionsComeBeforeThePathAndOverTheCommandLine) {
  SnapshotOptions options;
  std::string path;
  EXPECT_EQ(ParseShotArguments("  --print --scale 3  docs/a b.png ", options, path), "");
  EXPECT_EQ(path, "docs/a b.png");
  EXPECT_EQ(options.scale, 3);
  EXPECT_TRUE(options.print);
  const SnapshotStyle combined = StyleOf({2, false}, {0, true});
  EXPECT_EQ(combined.scale, 2);
  EXPECT_TRUE(combined.print);
  EXPECT_EQ(StyleOf({2, false}, {5, false}).scale, 5);
  EXPECT_EQ(StyleOf({}, {}).scale, 1);
  SnapshotOptions unused;
  EXPECT_NE(ParseShotArguments(" --scale=9 a.png", unused, path), "");
  EXPECT_NE(ParseShotArguments(" --print ", unused, path), "");
  EXPECT_NE(ParseShotArguments(" --bold a.png", unused, path), "");
}

TEST(ShotArguments, ScriptAndCommandLineOptionsReachThePicture) {
  ScratchDirectory folder("shot-options");
  const ScriptRun run = RunScript(folder.path, "{shot --scale=2 a.png}{shot --print b.png}");
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedPng a = ReadPng(folder.path / "a.png");
  const IndexedPng b = ReadPng(folder.path / "b.png");
  EXPECT_EQ(a.width, 1280u);
  ASSERT_EQ(b.width, 640u);
  EXPECT_EQ(b.palette.at(0).red, 255);  // paper
  const ScriptRun command_line =
      RunScript(folder.path, "{shot c.png}{shot --scale=1 d.png}", "--scale 3 --print");
  ASSERT_EQ(command_line.status, 0) << command_line.errors;
  const IndexedPng c = ReadPng(folder.path / "c.png");
  EXPECT_EQ(c.width, 1920u);
  EXPECT_EQ(c.palette.at(0).red, 255);
  EXPECT_EQ(ReadPng(folder.path / "d.png").width, 640u);
  EXPECT_EQ(RunScript(folder.path, "{shot e.png}", "--scale=9").status, 2);
  const ScriptRun wrong = RunScript(folder.path, "{shot --scale=10 c.png}");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.errors.find(":1:1: {shot ...}: --scale takes"), std::string::npos)
      << wrong.errors;
}

}  // namespace
}  // namespace lokatrix
