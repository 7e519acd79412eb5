// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/cycle.h"
#include "tests/support/screen_cells.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

// Every character beyond ASCII that the program's texts use, with its code
// in code page 437 as the PC character set defines it.
struct CodeCase {
  const char* utf8;
  char32_t character;
  int code;
};

const CodeCase kScreenCharacters[] = {
    {"á", U'\u00E1', 0xA0}, {"é", U'\u00E9', 0x82}, {"╔", U'\u2554', 0xC9}, {"═", U'\u2550', 0xCD},
    {"╗", U'\u2557', 0xBB}, {"║", U'\u2551', 0xBA}, {"╚", U'\u255A', 0xC8}, {"╝", U'\u255D', 0xBC},
};

TEST(Cp437Test, ScreenTextCharactersHaveTheirCodes) {
  for (const CodeCase& c : kScreenCharacters) {
    EXPECT_EQ(Cp437FromUtf8(c.utf8), std::string(1, static_cast<char>(c.code))) << c.utf8;
    EXPECT_EQ(Cp437FromUnicode(c.character), c.code) << c.utf8;
    EXPECT_EQ(kCp437ToUnicode[c.code], c.character) << c.utf8;
  }
}

TEST(Cp437Test, PrintableAsciiIsItself) {
  for (char32_t character = 0x20; character < 0x7F; ++character) {
    EXPECT_EQ(kCp437ToUnicode[character], character) << static_cast<int>(character);
    EXPECT_EQ(Cp437FromUnicode(character), static_cast<int>(character));
  }
}

// The codes beyond ASCII of every cell of every screen a person sees through
// a calculation with coordinates and one with the invalid-data message.
std::set<int> CodesBeyondAsciiShown() {
  std::vector<std::vector<Key>> typed = WorkedExampleAnswers();
  typed.push_back(KeysOf("i"));
  for (const char* length : {"3\r", "4\r", "10\r", "20\r", "1\r", "5\r"})
    typed.push_back(KeysOf(length));
  TypingPerson person(typed);
  Screen screen;
  Play(RunProgram(screen), screen, person);
  EXPECT_EQ(CellText(person.seen.back(), 18, 66, 12), Cp437FromUtf8("Hibás adatok"));
  std::set<int> codes;
  for (const Screen& seen : person.seen) {
    for (const std::int16_t code : seen.characters) {
      if (code >= 0x80) codes.insert(code);
    }
  }
  return codes;
}

TEST(Cp437Test, TheScreenShowsNoCharacterBeyondAsciiButThese) {
  std::set<int> listed;
  for (const CodeCase& c : kScreenCharacters) listed.insert(c.code);
  EXPECT_EQ(CodesBeyondAsciiShown(), listed);
}

}  // namespace
}  // namespace lokatrix
