// SPDX-License-Identifier: GPL-2.0-or-later
// The panel as the page's text view reads it, after real calculations.

#include "platform/web/panel_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cycle.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

// The panel's non-empty lines on the screen last seen by the person.
std::vector<std::string> ShownLines(const std::vector<std::vector<Key>>& typed) {
  TypingPerson person(typed);
  Screen screen;
  screen.back_end = &person;
  RunProgram(screen);
  std::vector<std::string> lines;
  for (int row = 1; row <= kTextRows; ++row) {
    const std::string line = PanelLineText(person.seen.back(), row);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(PanelTextTest, WorkedExampleReadsAsTheResultAndLegend) {
  const std::vector<std::string> expected = {
      "Lokatrix",    "Adatbevitel", "AC = 3 m", "BC = 4 m",      "OC = 10 m",
      "PA = 5 m",    "PB = 5 m",    "PC = 5 m", "P koordinátái", "x = 1.500 m",
      "y = 2.000 m", "z = 5.670 m", "Ismét: I", "Vége: Esc"};
  EXPECT_EQ(ShownLines(WorkedExampleAnswers()), expected);
}

TEST(PanelTextTest, FieldBeingTypedShowsItsValueSoFar) {
  std::vector<std::vector<Key>> typed = WorkedExampleAnswers();
  typed.resize(1);
  typed.push_back(KeysOf("2,5"));
  const std::vector<std::string> expected = {"Lokatrix", "Adatbevitel", "AC = 3 m", "BC = 2,5_m"};
  EXPECT_EQ(ShownLines(typed), expected);
}

TEST(PanelTextTest, ImpossibleLengthsReadAsInvalidData) {
  const std::vector<std::vector<Key>> typed = {KeysOf("1\r"), KeysOf("1\r"), KeysOf("1\r"),
                                               KeysOf("9\r"), KeysOf("1\r"), KeysOf("1\r")};
  const std::vector<std::string> lines = ShownLines(typed);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Hibás adatok"), lines.end()) << lines.size();
  EXPECT_EQ(lines.back(), "Vége: Esc");
}

TEST(PanelTextTest, EveryRowHasItsLine) {
  Screen screen;
  const std::string text = PanelText(screen);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kTextRows);
  EXPECT_EQ(text, std::string(kTextRows, '\n'));
}

}  // namespace
}  // namespace lokatrix
