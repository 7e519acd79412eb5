// SPDX-License-Identifier: GPL-2.0-or-later
// The panel as the page's text view reads it, after real calculations.

#include "platform/web/panel_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/cycle.h"
#include "screen/cp437.h"
#include "tests/support/golden_text.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

// The panel's non-empty lines in text on the screen last seen by the person.
std::vector<std::string> LinesIn(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // Each line runs from just after one newline to the next. Text after the last newline would be
  // dropped, so this relies on the panel text ending each row with one.
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       begin = end + 1, end = text.find('\n', begin)) {
    // Two newlines in a row mark a row without text, which is skipped: "a\n\nb\n" gives a and b.
    if (end > begin) lines.push_back(text.substr(begin, end - begin));
  }
  return lines;
}

Screen LastSeen(const std::vector<std::vector<Key>>& typed) {
  TypingPerson person(typed);
  Screen screen;
  Play(RunProgram(screen), screen, person);
  return person.seen.back();
}

std::vector<std::string> ShownLines(const std::vector<std::vector<Key>>& typed) {
  return LinesIn(PanelText(LastSeen(typed)));
}

std::vector<std::string> SpokenLines(const std::vector<std::vector<Key>>& typed) {
  return LinesIn(SpokenPanelText(LastSeen(typed)));
}

// The worked example's panel as its pinned text snapshot holds it: the
// non-blank lines between the frame's columns, blanks run together, with
// the decimal points between digits written as `separator`.
std::vector<std::string> WorkedExamplePanel(const std::string& separator) {
  std::vector<std::string> lines;
  for (const std::string& row : GoldenRows("example")) {
    std::string line;
    for (const char cell : row.substr(63, 16)) {
      const auto code = static_cast<unsigned char>(cell);
      const bool blank = code == ' ' || (code >= 179 && code <= 218);  // or the frame
      if (!blank) line += cell;
      if (blank && !line.empty() && line.back() != ' ') line += ' ';
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    line = std::regex_replace(Utf8FromCp437(line), std::regex("([0-9])\\.([0-9])"),
                              "$1" + separator + "$2");
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(PanelTextTest, WorkedExampleReadsAsTheResultAndLegend) {
  EXPECT_EQ(ShownLines(WorkedExampleAnswers()), WorkedExamplePanel("."));
}

TEST(PanelTextTest, FieldBeingTypedShowsItsValueSoFar) {
  std::vector<std::vector<Key>> typed = WorkedExampleAnswers();
  typed.resize(1);
  typed.push_back(KeysOf("2,5"));
  std::vector<std::string> expected = WorkedExamplePanel(".");
  expected.resize(3);  // the title, the heading and AC
  expected.push_back("BC = 2,5_m");
  EXPECT_EQ(ShownLines(typed), expected);
}

TEST(PanelTextTest, ImpossibleLengthsReadAsInvalidData) {
  // PA is 9 while AC and PC are both 1, and by the triangle inequality PA could then be 2 at most.
  const std::vector<std::vector<Key>> typed = {KeysOf("1\r"), KeysOf("1\r"), KeysOf("1\r"),
                                               KeysOf("9\r"), KeysOf("1\r"), KeysOf("1\r")};
  const std::vector<std::string> lines = ShownLines(typed);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Hibás adatok"), lines.end()) << lines.size();
  EXPECT_EQ(lines.back(), "Vége: Esc");
}

// The result as the page's printout and alert take it, the panel's own rows.
TEST(ResultPanelTextTest, HoldsTheResultRowsOnlyWhileAResultIsShown) {
  const std::vector<std::vector<Key>> invalid = {KeysOf("1\r"), KeysOf("1\r"), KeysOf("1\r"),
                                                 KeysOf("9\r"), KeysOf("1\r"), KeysOf("1\r")};
  std::vector<std::vector<Key>> next = WorkedExampleAnswers();
  next.push_back(KeysOf("i"));
  const std::pair<std::vector<std::vector<Key>>, const char*> cases[] = {
      {WorkedExampleAnswers(), "P koordinátái\nx = 1.500 m\ny = 2.000 m\nz = 5.670 m\n"},
      {invalid, "Hibás adatok\n"},
      {{KeysOf("3\r")}, ""},
      {next, ""},
  };
  for (const auto& [typed, expected] : cases) {
    EXPECT_EQ(ResultPanelText(LastSeen(typed)), expected) << typed.size() << " groups typed";
  }
}

// A screen reader hears decimal commas, letters, words for the sign and the
// unit, and no typing mark, where the panel shows the program's own points,
// names, signs and underscore.
TEST(SpokenPanelTextTest, WorkedExampleReadsWithDecimalCommasLettersAndWords) {
  const std::vector<std::string> heard = {"Lokatrix",
                                          "Adatbevitel",
                                          "A C egyenlő 3 méter",
                                          "B C egyenlő 4 méter",
                                          "O C egyenlő 10 méter",
                                          "P A egyenlő 5 méter",
                                          "P B egyenlő 5 méter",
                                          "P C egyenlő 5 méter",
                                          "P koordinátái",
                                          "x egyenlő 1,500 méter",
                                          "y egyenlő 2,000 méter",
                                          "z egyenlő 5,670 méter",
                                          "Ismét: I",
                                          "Vége: Esc"};
  EXPECT_EQ(SpokenLines(WorkedExampleAnswers()), heard);
}

TEST(SpokenPanelTextTest, FieldBeingTypedReadsWithoutItsMark) {
  std::vector<std::vector<Key>> typed = WorkedExampleAnswers();
  typed.resize(1);
  for (const auto& [keys, heard] :
       {std::pair<const char*, const char*>{"2,5", "B C egyenlő 2,5 méter"},
        {"", "B C egyenlő méter"},
        {".", "B C egyenlő 0, méter"}}) {
    std::vector<std::vector<Key>> with_field = typed;
    with_field.push_back(KeysOf(keys));
    EXPECT_EQ(SpokenLines(with_field).back(), heard) << "after \"" << keys << '"';
  }
}

TEST(SpokenPanelTextTest, OnlyAPointBetweenDigitsIsADecimalComma) {
  const std::pair<const char*, const char*> cases[] = {{"x = 12.5 m", "x egyenlő 12,5 méter"},
                                                       {"Vége.", "Vége."},
                                                       {"a .5 b", "a .5 b"},
                                                       {"  a   b  ", "a b"},
                                                       {"_", ""},
                                                       {"", ""}};
  for (const auto& [shown, heard] : cases) EXPECT_EQ(SpokenLine(shown), heard) << shown;
}

// Only a word of two capitals is spelt, and only "=" and "m" alone are words.
TEST(SpokenPanelTextTest, OnlyNamesAreSpeltAndOnlySignAndUnitAreWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"P koordinátái", "P koordinátái"}, {"Ismét: I", "Ismét: I"},
      {"Vége: Esc", "Vége: Esc"},         {"Hibás adatok", "Hibás adatok"},
      {"ABC = mm", "ABC egyenlő mm"},     {"Ac == m2", "Ac == m2"}};
  for (const auto& [shown, heard] : cases) EXPECT_EQ(SpokenLine(shown), heard) << shown;
}

// Even with nothing drawn there is one newline for each text row, so the line number always tells
// the row.
TEST(PanelTextTest, EveryRowHasItsLine) {
  Screen screen;
  for (const std::string& text : {PanelText(screen), SpokenPanelText(screen)}) {
    EXPECT_EQ(text, std::string(kTextRows, '\n'));
  }
}

}  // namespace
}  // namespace lokatrix
