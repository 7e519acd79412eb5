// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-sheet as a teacher uses it, its PDFs read back with poppler's
// tools: pdfinfo, pdffonts, pdfimages, pdftotext and pdftoppm.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sheet/exercise_list.h"
#include "platform/sheet/sheet_pdf.h"
#include "screen/panel.h"
#include "solver/result_display.h"
#include "tests/support/rgba_png.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/script_files.h"

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

const char kSheetProgram[] = LOKATRIX_SHEET_PROGRAM;
const char kVersionText[] = "Lokatrix " LOKATRIX_VERSION;

struct CommandRun {
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs a shell command in the directory, catching its output and errors.
CommandRun RunIn(const fs::path& directory, const std::string& command) {
  const fs::path output = directory / ".stdout";
  const fs::path errors = directory / ".stderr";
  const std::string line = "cd '" + directory.string() + "' && { " + command + " ; } >'" +
                           output.string() + "' 2>'" + errors.string() + "'";
  const int status = std::system(line.c_str());
  CommandRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(output), ReadFile(errors)};
  fs::remove(output);
  fs::remove(errors);
  return run;
}

std::string Sheet(const std::string& arguments) {
  return std::string("'") + kSheetProgram + "' " + arguments;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\f");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\f") - first + 1);
}

// Every run of white space as one blank: what pdftotext gives back of text
// set in a proportional font, where it may wrap.
std::string Normalised(const std::string& text) {
  std::string normal;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
    if (!blank)
      normal += c;
    else if (!normal.empty() && normal.back() != ' ')
      normal += ' ';
  }
  return Trimmed(normal);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The worked example, its invalid twin, P below C, a zero divisor and a
// point that cannot exist: five exercises, three worksheet pages.
const char kList[] =
    "# AC BC OC PA PB PC\n"
    "3 4 10 5 5 5\n"
    "3;4;10;20;1;18   # PB + AB < PA\n"
    "6 6 20 10 10 8\n"
    "0 4 10 5 5 5\n"
    "10 10 5 11 11 1\n";
constexpr int kWorksheetPages = 3;

class SheetTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(directory / "list.txt") << kList;
    const CommandRun run = RunIn(directory, Sheet("list.txt -o sheet.pdf"));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.errors, "");
  }

  int Pages() const {
    const std::string info = RunIn(directory, "pdfinfo sheet.pdf").output;
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
  }

  std::string PageText(int page, bool layout = false) const {
    return RunIn(directory, "pdftotext " + std::string(layout ? "-layout " : "") + "-f " +
                                std::to_string(page) + " -l " + std::to_string(page) +
                                " sheet.pdf -")
        .output;
  }

  // What lokatrix-script shows for the exercise's keys after the result, and
  // the steps it writes.
  struct Played {
    IndexedPng shot;
    TextDump text;
    std::string steps;
  };
  Played PlayWithScript(const std::string& keys) const {
    const ScriptRun run =
        RunScript(directory, keys + "{shot --print shot.png}{text shot.txt}{steps steps.txt}");
    EXPECT_EQ(run.status, 0) << run.errors;
    return {ReadPng(directory / "shot.png"), ReadTextDump(directory / "shot.txt"),
            ReadFile(directory / "steps.txt")};
  }

  ScratchDirectory scratch{testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path& directory = scratch.path;
};

std::string Keys(const std::string& line) {
  std::string keys;
  std::istringstream words(line);
  for (std::string word; words >> word;) keys += word + "{Enter}";
  return keys;
}

const std::array<std::string, 5> kKeys = {Keys("3 4 10 5 5 5"), Keys("3 4 10 20 1 18"),
                                          Keys("6 6 20 10 10 8"), Keys("0 4 10 5 5 5"),
                                          Keys("10 10 5 11 11 1")};

// Three worksheet pages, a blank back, then the key from page 5: every page
// A4 with the version in its footer; fonts embedded; pictures not smoothed.
TEST_F(SheetTest, PagesSizesFontsAndFooters) {
  const int pages = Pages();
  ASSERT_GE(pages, kWorksheetPages + 2);
  const std::string sizes =
      RunIn(directory, "pdfinfo -f 1 -l " + std::to_string(pages) + " sheet.pdf").output;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    char size[80];
    std::snprintf(size, sizeof size, "Page %4d size:  595.276 x 841.89 pts (A4)", page);
    EXPECT_NE(sizes.find(size), std::string::npos) << sizes;
    const std::string text = PageText(page);
    EXPECT_NE(text.find(kVersionText), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(page) + ". oldal"), std::string::npos) << text;
    // The line for name, class and date once, on the student's first page.
    EXPECT_EQ(text.find("Név:") != std::string::npos, page == 1) << text;
    EXPECT_EQ(text.find("Osztály:") != std::string::npos, page == 1) << text;
    EXPECT_EQ(text.find("Dátum:") != std::string::npos, page == 1) << text;
  }
  EXPECT_NE(PageText(4).find("Ez az oldal szándékosan maradt üresen."), std::string::npos);
  EXPECT_NE(PageText(5).find("Lokatrix – megoldókulcs"), std::string::npos);
  EXPECT_EQ(PageText(4).find("feladat"), std::string::npos);

  const std::vector<std::string> fonts = Lines(RunIn(directory, "pdffonts sheet.pdf").output);
  ASSERT_GT(fonts.size(), 2u);
  std::string names;
  for (std::size_t i = 2; i < fonts.size(); ++i) {
    std::istringstream fields(fonts[i]);
    std::vector<std::string> field;
    for (std::string word; fields >> word;) field.push_back(word);
    ASSERT_GE(field.size(), 7u) << fonts[i];
    EXPECT_EQ(field[field.size() - 5], "yes") << "not embedded: " << fonts[i];
    names += field[0] + " ";
  }
  EXPECT_NE(names.find("+DejaVuSans "), std::string::npos) << names;
  EXPECT_NE(names.find("+DejaVuSans-Bold "), std::string::npos) << names;
  EXPECT_NE(names.find("+DejaVuSansMono "), std::string::npos) << names;

  // One 640x480 picture for each exercise, marked not to be interpolated.
  const std::vector<std::string> images =
      Lines(RunIn(directory, "pdfimages -list sheet.pdf").output);
  ASSERT_EQ(images.size(), 2u + kKeys.size());
  for (std::size_t i = 2; i < images.size(); ++i) {
    std::istringstream fields(images[i]);
    std::vector<std::string> field;
    for (std::string word; fields >> word;) field.push_back(word);
    ASSERT_GE(field.size(), 10u) << images[i];
    EXPECT_EQ(field[3] + "x" + field[4], "640x480") << images[i];
    EXPECT_EQ(field[9], "no") << "interpolated: " << images[i];
  }
}

// Each exercise's caption on its worksheet page, with the lengths as the
// field shows them.
TEST_F(SheetTest, WorksheetsNameEachExerciseWithItsLengths) {
  const std::string first = Normalised(PageText(1, true));
  EXPECT_NE(first.find("1. feladat AC = 3 m BC = 4 m OC = 10 m PA = 5 m PB = 5 m PC = 5 m"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("2. feladat AC = 3 m BC = 4 m OC = 10 m PA = 20 m PB = 1 m PC = 18 m"),
            std::string::npos)
      << first;
  const std::string third = Normalised(PageText(3, true));
  EXPECT_NE(third.find("5. feladat AC = 10 m BC = 10 m OC = 5 m PA = 11 m PB = 11 m PC = 1 m"),
            std::string::npos)
      << third;
  // The worksheets give no answers, and each exercise sets its task.
  for (int page = 1; page <= kWorksheetPages; ++page) {
    const std::string text = Normalised(PageText(page, true));
    EXPECT_EQ(text.find("P koordinátái"), std::string::npos);
    EXPECT_EQ(text.find("Levezetés"), std::string::npos);
    EXPECT_EQ(Count(text, kTask), Count(text, " feladat ")) << text;
    EXPECT_EQ(Count(text, "Válasz: x"), Count(text, " feladat ")) << text;
    EXPECT_EQ(Count(text, "m ☐ Hibás adatok"), Count(text, " feladat ")) << text;
  }
}

// The pictures of the first page, rendered back at four dots a screen pixel
// (poppler smooths any image it scales less), are the screen of
// lokatrix-script's --print snapshot pixel for pixel, but for the result and
// the key legend, which are not yet shown: there the paper stays white.
TEST_F(SheetTest, PicturesAreTheScreenBeforeTheResult) {
  constexpr int kDots = 4;
  const std::string resolution = "812.8";  // 4 x 25.4 / 0.125
  for (int exercise = 0; exercise < 2; ++exercise) {
    SCOPED_TRACE(exercise + 1);
    const Played played = PlayWithScript(kKeys[exercise]);
    ASSERT_EQ(played.shot.pixels.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
    const int left = kPictureLeft * kDots;
    const int top = (kPictureTop + exercise * kSecondPictureDown) * kDots;
    const CommandRun render =
        RunIn(directory, "pdftoppm -png -r " + resolution + " -f 1 -l 1 -x " +
                             std::to_string(left) + " -y " + std::to_string(top) + " -W " +
                             std::to_string(kScreenWidth * kDots) + " -H " +
                             std::to_string(kScreenHeight * kDots) + " -singlefile sheet.pdf page");
    ASSERT_EQ(render.status, 0) << render.errors;
    const RgbaPng page = ReadRgbaPng(directory / "page.png");
    ASSERT_EQ(page.width, static_cast<png_uint_32>(kScreenWidth * kDots));
    int differing = 0;
    int blanked = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int row = y / kCellHeight + 1;
        const int column = x / kCellWidth + 1;
        const bool not_yet_shown = column > kFrameColumn && column < kTextColumns &&
                                   ((row >= kResultRow && row <= kCoordinateRow + 2) ||
                                    row == kLegendRow || row == kLegendRow + 1);
        png_color expected = played.shot.palette[played.shot.pixels[y * kScreenWidth + x]];
        if (not_yet_shown && expected.red + expected.green + expected.blue != 3 * 255) {
          expected = {255, 255, 255};
          ++blanked;
        }
        // The middle of the screen pixel's block.
        const std::size_t at = (static_cast<std::size_t>(y * kDots + 2) * page.width +
                                static_cast<std::size_t>(x * kDots + 2)) *
                               4;
        const bool same = page.rgba[at] == expected.red && page.rgba[at + 1] == expected.green &&
                          page.rgba[at + 2] == expected.blue;
        if (!same && ++differing <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
      }
    }
    EXPECT_EQ(differing, 0);
    // The result and the legend were there to be left out.
    EXPECT_GT(blanked, 100);
  }
}

// The answers the steps end with, as the key gives them: "x = 1,500 m" and
// so on from the line "P(1,500; 2,000; 5,670), ...", or "Hibás adatok"; and
// the note on the screen, the steps' last line, where there is one.
std::vector<std::string> AnswersOfSteps(const std::string& steps) {
  std::vector<std::string> answers;
  std::string note;
  for (const std::string& line : Lines(steps)) {
    if (line.rfind("A képernyőn ez áll: ", 0) == 0) note = line;
    if (line.rfind("Hibás adatok", 0) == 0) answers = {"Hibás adatok"};
    if (line.rfind("P(", 0) != 0) continue;
    const std::string point = line.substr(2, line.find(')') - 2);
    const std::size_t first = point.find("; ");
    const std::size_t second = point.find("; ", first + 2);
    answers = {"x = " + point.substr(0, first) + " m",
               "y = " + point.substr(first + 2, second - first - 2) + " m",
               "z = " + point.substr(second + 2) + " m"};
  }
  if (!note.empty()) answers.push_back(note);
  return answers;
}

// The panel's coordinates with a decimal comma, as the answers write them.
std::vector<std::string> PanelAnswers(const TextDump& text) {
  std::vector<std::string> answers;
  for (int row = kCoordinateRow; row <= kCoordinateRow + 2; ++row) {
    std::string cells = Trimmed(Cells(text, row, kResultColumn, kTextColumns - kResultColumn));
    if (cells.empty()) continue;
    for (char& c : cells) c = c == '.' ? ',' : c;
    // "x =   1,500 m" and "x = -1,500 m" as "x = 1,500 m" and "x = −1,500 m".
    const std::string number = Trimmed(cells.substr(3, cells.size() - 5));
    answers.push_back(cells.substr(0, 4) + (number[0] == '-' ? "−" + number.substr(1) : number) +
                      " m");
  }
  return answers;
}

// For every exercise the key gives the answers the steps of lokatrix-script
// end with, with the note on the screen where it applies, and then those
// steps whole; where there is no note, the panel shows the same answers.
TEST_F(SheetTest, AnswerKeyAgreesWithLokatrixScript) {
  std::string key;
  for (int page = kWorksheetPages + 2; page <= Pages(); ++page) key += PageText(page) + "\n";
  const std::string normal_key = Normalised(key);
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const Played played = PlayWithScript(kKeys[i]);
    ASSERT_NE(played.steps, "");
    const std::vector<std::string> answers = AnswersOfSteps(played.steps);
    ASSERT_FALSE(answers.empty()) << played.steps;
    std::string answer_text;
    for (const std::string& line : answers) answer_text += line + "\n";
    EXPECT_NE(normal_key.find(Normalised(answer_text + "Levezetés: " + played.steps)),
              std::string::npos)
        << answer_text << played.steps << "\n---\n"
        << key;
    if (answers.back().find("A képernyőn") == std::string::npos && answers.size() == 3) {
      EXPECT_EQ(PanelAnswers(played.text), answers);
    }
  }
}

struct FailureCase {
  const char* name;
  std::string arguments;
  int status;
  std::string message;
};

// A wrong list or command line writes no PDF and leaves a file at the
// output path as it was; messages show input escaped.
const FailureCase kFailureCases[] = {
    {"BadLine", "bad.txt -o sheet.pdf", 2,
     "lokatrix-sheet: bad.txt:3: PB: \"5,5,5\" has more than one decimal comma or point\n"},
    {"ShortLine", "short.txt -o sheet.pdf", 2,
     "lokatrix-sheet: short.txt:2: 5 lengths where 6 are needed"},
    {"CommasForSeparators", "commas.txt -o sheet.pdf", 2,
     "lokatrix-sheet: commas.txt:2: commas separate the lengths here, but a comma is the decimal "
     "comma: separate the 6 lengths AC BC OC PA PB PC by blanks or semicolons\n"},
    {"BadLineWritesNoKey", "bad.txt -o sheet.pdf --key key.pdf", 2, "bad.txt:3: PB:"},
    {"MissingList", "nowhere.txt -o sheet.pdf", 2,
     "lokatrix-sheet: nowhere.txt: cannot read: No such file or directory\n"},
    {"EmptyList", "/dev/null -o sheet.pdf", 2,
     "lokatrix-sheet: /dev/null: no exercise in the list"},
    {"NoOutput", "good.txt", 2, "lokatrix-sheet: no -o PATH for the PDF"},
    {"NoExercises", "-o sheet.pdf", 2, "no exercise list given, and no --random"},
    {"ListAndRandom", "good.txt --random 3 -o sheet.pdf", 2, "cannot both be given"},
    {"RandomZero", "--random 0 -o sheet.pdf", 2,
     "--random takes a whole number from 1 to 100, not 0"},
    {"RandomTooMany", "--random=101 -o sheet.pdf", 2, "from 1 to 100, not 101"},
    {"SeedNotANumber", "--random 2 --seed 12x -o sheet.pdf", 2,
     "--seed takes a whole number from 0 to 18446744073709551615, not 12x"},
    {"SeedWithoutRandom", "good.txt --seed 1 -o sheet.pdf", 2, "--seed goes with --random"},
    {"VersionsWithoutRandom", "good.txt --versions 2 -o sheet.pdf", 2,
     "--versions goes with --random"},
    {"LevelWithoutRandom", "good.txt --level=1 -o sheet.pdf", 2, "--level goes with --random"},
    {"InvalidWithoutRandom", "good.txt --invalid 1 -o sheet.pdf", 2,
     "--invalid goes with --random"},
    {"KindsWithoutInvalid", "--random 2 --invalid-kinds zero -o sheet.pdf", 2,
     "--invalid-kinds goes with --invalid"},
    {"VersionsZero", "--random 2 --versions 0 -o sheet.pdf", 2,
     "--versions takes a whole number from 1 to 26, not 0"},
    {"VersionsTooMany", "--random 2 --versions 27 -o sheet.pdf", 2, "from 1 to 26, not 27"},
    {"VersionsTooLong", "--random 100 --versions 5 -o sheet.pdf", 2,
     "--random 100 --versions 5 makes more than 400 exercises"},
    {"LevelFour", "--random 2 --level 4 -o sheet.pdf", 2, "--level takes 1, 2 or 3, not 4"},
    {"MoreInvalidThanExercises", "--random 2 --invalid 3 -o sheet.pdf", 2,
     "--invalid 3 is more than the 2 exercises of --random"},
    {"UnknownKind", "--random 2 --invalid 1 --invalid-kinds triangle,circle -o sheet.pdf", 2,
     "--invalid-kinds takes triangle, depth and zero separated by commas, not triangle,circle"},
    {"PerPageThree", "good.txt --per-page 3 -o sheet.pdf", 2, "--per-page takes 1 or 2, not 3"},
    {"KeyIsTheSheet", "good.txt -o sheet.pdf --key sheet.pdf", 2,
     "--key and -o name the same file"},
    {"KeyIntoAFolder", "good.txt -o sheet.pdf --key folder", 1, "cannot write folder"},
    {"UnknownOptionEscaped", "\"$(printf -- '--\\033[31mred')\" good.txt -o sheet.pdf", 2,
     "unknown option --\\x1b[31mred (see lokatrix-sheet --help)"},
    {"OutputIntoAFolder", "good.txt -o folder", 1, "cannot write folder"},
    {"OutputIntoNowhere", "good.txt -o nowhere/sheet.pdf", 1, "cannot write nowhere/sheet.pdf"},
};

class SheetFailureTest : public testing::TestWithParam<FailureCase> {
 protected:
  ScratchDirectory scratch{"sheet-failure"};
  const fs::path& directory = scratch.path;
};

TEST_P(SheetFailureTest, WritesNoPdf) {
  std::ofstream(directory / "good.txt") << "3 4 10 5 5 5\n";
  std::ofstream(directory / "bad.txt") << "3 4 10 5 5 5\n\n3 4 10 5 5,5,5 5\n";
  std::ofstream(directory / "short.txt") << "3 4 10 5 5 5\n3 4 10 5 5\n";
  std::ofstream(directory / "commas.txt") << "3 4 10 5 5 5\n3,4,10,5,5,5\n";
  std::ofstream(directory / "sheet.pdf") << "the sheet before";
  fs::create_directory(directory / "folder");
  const CommandRun run = RunIn(directory, Sheet(GetParam().arguments));
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
  EXPECT_EQ(ReadFile(directory / "sheet.pdf"), "the sheet before");
  EXPECT_EQ(FilesIn(directory), (std::vector<std::string>{"bad.txt", "commas.txt", "folder",
                                                          "good.txt", "sheet.pdf", "short.txt"}));
  EXPECT_TRUE(fs::is_empty(directory / "folder"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& param) {
                           return param.param.name;
                         });

TEST(SheetCommandLine, HelpAndVersionGoToStandardOutput) {
  ScratchDirectory scratch("sheet-help");
  const CommandRun help = RunIn(scratch.path, Sheet("--help"));
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("usage: lokatrix-sheet EXERCISES [--per-page P] -o SHEET.pdf "
                             "[--key KEY.pdf]\n"),
            std::string::npos)
      << help.output;
  for (const char* option : {"--random N", "--key PATH", "--versions V", "--level L", "--invalid K",
                             "--invalid-kinds KINDS", "--per-page P"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
  EXPECT_EQ(help.errors, "");
  const CommandRun version = RunIn(scratch.path, Sheet("--version"));
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("lokatrix-sheet ") + LOKATRIX_VERSION + "\n");
  // Nothing else is written.
  EXPECT_TRUE(FilesIn(scratch.path).empty());
}

// Without --seed a seed is chosen and printed on the sheet; given again, it
// makes the same sheet.
TEST(RandomSheet, PrintsTheSeedThatMakesItAgain) {
  ScratchDirectory scratch("sheet-random");
  const CommandRun first = RunIn(scratch.path, Sheet("--random 3 -o first.pdf"));
  ASSERT_EQ(first.status, 0) << first.errors;
  const std::string text = RunIn(scratch.path, "pdftotext first.pdf -").output;
  const std::string marker = "lokatrix-sheet --random 3 --seed ";
  const std::size_t at = text.find(marker);
  ASSERT_NE(at, std::string::npos) << text;
  const std::string seed =
      text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
  const CommandRun again =
      RunIn(scratch.path, Sheet("--random 3 --seed " + seed + " -o again.pdf"));
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(RunIn(scratch.path, "pdftotext again.pdf -").output, text);
  EXPECT_NE(text.find("3. feladat"), std::string::npos);
  EXPECT_EQ(text.find("4. feladat"), std::string::npos);
  // The students' pages (two, then the key from page 3) do not show it.
  const std::string worksheets = RunIn(scratch.path, "pdftotext -l 2 first.pdf -").output;
  EXPECT_NE(worksheets.find("1. feladat"), std::string::npos);
  EXPECT_EQ(worksheets.find("megoldókulcs"), std::string::npos);
  EXPECT_EQ(worksheets.find("seed"), std::string::npos) << worksheets;
  // Each made-up exercise has its coordinates in the key: a line
  // "z = 5,670 m" among the answers.
  std::size_t solved = 0;
  for (const std::string& line : Lines(text)) {
    if (line.rfind("z = ", 0) == 0 && line.size() > 6 && line.substr(line.size() - 2) == " m")
      ++solved;
  }
  EXPECT_EQ(solved, 3u) << text;
}

int PagesOf(const fs::path& directory, const std::string& pdf) {
  const std::string info = RunIn(directory, "pdfinfo " + pdf).output;
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

std::string TextOf(const fs::path& directory, const std::string& pdf, int page = 0) {
  const std::string pages =
      page == 0 ? "" : " -f " + std::to_string(page) + " -l " + std::to_string(page);
  return Normalised(RunIn(directory, "pdftotext -layout" + pages + " " + pdf + " -").output);
}

// With --key the worksheets and the key are two files: the worksheets end
// with the last exercise, and the key begins on its first page with the
// tolerance and a table of the answers, one line an exercise.
TEST_F(SheetTest, KeyApartBeginsWithTheAnswerTable) {
  const CommandRun run = RunIn(directory, Sheet("list.txt -o apart.pdf --key key.pdf"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(PagesOf(directory, "apart.pdf"), kWorksheetPages);
  const std::string worksheets = TextOf(directory, "apart.pdf");
  EXPECT_EQ(worksheets.find("megoldókulcs"), std::string::npos);
  EXPECT_EQ(worksheets.find("Hibás adatok:"), std::string::npos);
  EXPECT_EQ(Count(worksheets, kTask), kKeys.size());
  for (int page = 1; page <= kWorksheetPages; ++page)
    EXPECT_EQ(TextOf(directory, "apart.pdf", page), Normalised(PageText(page, true)));

  const std::string key = TextOf(directory, "key.pdf", 1);
  const std::size_t title = key.find("Lokatrix – megoldókulcs");
  const std::size_t tolerance = key.find(kTolerance);
  const std::size_t table = key.find("Feladat x y z");
  const std::size_t steps = key.find("1. feladat AC = 3 m");
  EXPECT_LT(title, tolerance) << key;
  EXPECT_LT(tolerance, table) << key;
  EXPECT_LT(table, steps) << key;
  // The worked example and P below C, as worked out by hand; the triangles
  // of the second that fail (1 + 5 < 20 and 1 + 4 < 18); AC = 0 with
  // PA = PC; and the point of t = -1.
  const char* const rows[] = {
      "1. 1,500 2,000 5,670",
      "2. Hibás adatok: a PAB és a PBC háromszög nem létezik",
      "3. 0,000 0,000 12,000",
      "4. Hibás adatok: AC = 0: A és C egybeesik",
      "5. Hibás adatok: t < 0, nincs ilyen pont",
  };
  std::size_t at = table;
  for (const char* row : rows) {
    const std::size_t found = key.find(row, at);
    EXPECT_NE(found, std::string::npos) << row << "\n" << key;
    if (found != std::string::npos) at = found;
  }
  EXPECT_LT(at, steps);
  // Page for page the key is the one that follows the worksheets in one
  // file, but for the page numbers.
  const int key_pages = PagesOf(directory, "key.pdf");
  EXPECT_EQ(key_pages, Pages() - kWorksheetPages - 1);
  for (int page = 1; page <= key_pages; ++page) {
    std::string apart = TextOf(directory, "key.pdf", page);
    std::string together = Normalised(PageText(page + kWorksheetPages + 1, true));
    apart.erase(apart.rfind(" oldal") - std::to_string(page).size() - 1);
    together.erase(together.rfind(" oldal") - std::to_string(page + kWorksheetPages + 1).size() -
                   1);
    EXPECT_EQ(apart, together) << page;
  }
}

// A star in the table where the screen shows another answer than the exact
// one, explained under the table: a tie the screen's singles round down
// (y = 6,4315 exactly) and a flat triangle the singles make impossible
// (0,1 + 0,2 = 0,3); none beside the worked example.
TEST(AnswerTable, MarksWhereTheScreenDiffers) {
  ScratchDirectory scratch("sheet-screen-differs");
  std::ofstream(scratch.path / "list.txt")
      << "5,5 11,5 16 15,27 16,44 16,91\n0,3 0,15 1 0,1 0,25 0,2\n3 4 10 5 5 5\n";
  const CommandRun run = RunIn(scratch.path, Sheet("list.txt -o sheet.pdf --key key.pdf"));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<std::string> lines =
      Lines(RunIn(scratch.path, "pdftotext -layout -l 1 key.pdf -").output);
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    const std::string row = Normalised(line);
    if (row.find("feladat") != std::string::npos) break;  // the steps begin
    if (row.size() > 2 && row[0] >= '1' && row[0] <= '3' && row[1] == '.' && row[2] == ' ')
      rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 3u) << Normalised(RunIn(scratch.path, "pdftotext key.pdf -").output);
  EXPECT_EQ(rows[0], "1. 7,548 6,432 2,303 *");
  EXPECT_EQ(rows[1], "2. 0,200 0,000 1,000 *");
  EXPECT_EQ(rows[2], "3. 1,500 2,000 5,670");
  const std::string key = TextOf(scratch.path, "key.pdf", 1);
  EXPECT_EQ(Count(key, Normalised(kScreenDiffers)), 1u) << key;
}

// One exercise a page: the same picture place, a page for each exercise,
// the name line on the first alone.
TEST_F(SheetTest, OneAPage) {
  const CommandRun run = RunIn(directory, Sheet("list.txt --per-page 1 -o one.pdf --key key.pdf"));
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(PagesOf(directory, "one.pdf"), static_cast<int>(kKeys.size()));
  for (int page = 1; page <= static_cast<int>(kKeys.size()); ++page) {
    const std::string text = TextOf(directory, "one.pdf", page);
    EXPECT_EQ(Count(text, " feladat "), 1u) << text;
    EXPECT_NE(text.find(std::to_string(page) + ". feladat AC ="), std::string::npos) << text;
    EXPECT_EQ(Count(text, kTask), 1u);
    EXPECT_EQ(text.find("Név:") != std::string::npos, page == 1) << text;
  }
  const std::vector<std::string> images = Lines(RunIn(directory, "pdfimages -list one.pdf").output);
  ASSERT_EQ(images.size(), 2 + kKeys.size());
  for (std::size_t i = 2; i < images.size(); ++i) {
    std::istringstream fields(images[i]);
    std::string page;
    fields >> page;
    EXPECT_EQ(page, std::to_string(i - 1));
  }
}

// The version letter on each version's sheet and in the key's table.
std::string VersionOf(const std::string& text) {
  const std::size_t at = text.find(" változat");
  return at == std::string::npos || at == 0 ? "" : text.substr(at - 1, 1);
}

// Two versions of whole numbers, one invalid exercise each: each version
// from an odd page with its own name line and letter, other numbers on
// each, and one key with both, whole answers in its table.
TEST(VersionedSheet, TwoSheetsOneKey) {
  ScratchDirectory scratch("sheet-versions");
  const CommandRun run =
      RunIn(scratch.path, Sheet("--random 3 --versions 2 --level 1 --invalid 1 --seed 5 "
                                "-o sheet.pdf --key key.pdf"));
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(PagesOf(scratch.path, "sheet.pdf"), 4);
  std::array<std::string, 2> lengths;
  for (int page = 1; page <= 4; ++page) {
    const std::string text = TextOf(scratch.path, "sheet.pdf", page);
    const std::size_t version = (page - 1) / 2;
    EXPECT_EQ(VersionOf(text), std::string(1, static_cast<char>('A' + version))) << text;
    EXPECT_EQ(text.find("Név:") != std::string::npos, page % 2 == 1) << text;
    EXPECT_EQ(text.find("seed"), std::string::npos);
    for (std::size_t at = text.find(" AC = "); at != std::string::npos;
         at = text.find(" AC = ", at + 1))
      lengths[version] += text.substr(at, text.find(" PC = ", at) + 12 - at) + "\n";
  }
  EXPECT_NE(lengths[0], lengths[1]);
  EXPECT_EQ(Count(lengths[0], "\n"), 3u) << lengths[0];
  // Whole metres everywhere.
  EXPECT_EQ((lengths[0] + lengths[1]).find(','), std::string::npos) << lengths[0] << lengths[1];

  const std::string key = TextOf(scratch.path, "key.pdf");
  EXPECT_NE(key.find("lokatrix-sheet --random 3 --seed 5 --versions 2 --level 1 --invalid 1"),
            std::string::npos)
      << key;
  const std::size_t table = key.find("Feladat Változat x y z");
  ASSERT_NE(table, std::string::npos) << key;
  const std::string rows = key.substr(table, key.find("A változat", table) - table);
  for (const char* version : {"A", "B"}) {
    std::size_t invalid = 0;
    std::size_t whole = 0;
    for (int number = 1; number <= 3; ++number) {
      const std::string start = std::to_string(number) + ". " + version + " ";
      const std::size_t at = rows.find(start);
      ASSERT_NE(at, std::string::npos) << start << "\n" << rows;
      const std::string row = rows.substr(at + start.size(), 40);
      if (row.rfind("Hibás adatok: ", 0) == 0) {
        ++invalid;
      } else {
        std::istringstream values(row);
        std::string value;
        for (int i = 0; i < 3 && values >> value; ++i) whole += value.ends_with(",000");
      }
    }
    EXPECT_EQ(invalid, 1u) << version << "\n" << rows;
    EXPECT_EQ(whole, 6u) << version << "\n" << rows;
  }
  // Each version's steps in the key, under its letter.
  EXPECT_LT(key.find("A változat", table), key.find("B változat", table));
}

// A version that fits on one page is followed by a blank one, so that the
// next begins on an odd page.
TEST(VersionedSheet, EachVersionBeginsOnAnOddPage) {
  ScratchDirectory scratch("sheet-odd-versions");
  const CommandRun run =
      RunIn(scratch.path, Sheet("--random 1 --versions 3 --seed 8 -o sheet.pdf --key key.pdf"));
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(PagesOf(scratch.path, "sheet.pdf"), 5);
  for (int page = 1; page <= 5; ++page) {
    const std::string text = TextOf(scratch.path, "sheet.pdf", page);
    const std::string version =
        page % 2 == 0 ? "" : std::string(1, static_cast<char>('A' + page / 2));
    EXPECT_EQ(VersionOf(text), version) << text;
    EXPECT_EQ(text.find("Ez az oldal szándékosan maradt üresen.") != std::string::npos,
              page % 2 == 0);
  }
}

}  // namespace
}  // namespace lokatrix
