// SPDX-License-Identifier: GPL-2.0-or-later
#include "entry/entry_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/cp437.h"
#include "screen/panel.h"
#include "tests/support/screen_cells.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

constexpr int kRow = 8;

// Columns 66 to 80 of the field's row: the prompt, the echo and the panel's
// right border. Inside the frame every cell has been printed.
std::string FieldRow(const Screen& screen) { return CellText(screen, kRow, 66, 15, '?'); }

// How the row should read: the text from column 66, blanks up to column 79,
// and the border.
std::string Reads(const std::string& text) {
  return text + std::string(14 - text.size(), ' ') + Cp437FromUtf8("║");
}

// A screen as the cycle leaves it for the fields: the panel drawn, yellow in
// force.
void PrepareScreen(Screen& screen) {
  SetGraphicsMode(screen);
  DrawPanelFrame(screen);
  SetColour(screen, kYellow);
}

struct FieldCase {
  const char* name;
  std::vector<Key> keys;  // typed one at a time, each after seeing the echo
  // The row before the first key and after each key but the final Enter.
  std::vector<std::string> echoes;
  std::string after_enter;
  Distance value;
};

const Key kBs = CharacterKey(kBackspace);
const Key kCr = CharacterKey(kEnter);

std::vector<Key> Keys(std::string_view text, std::vector<Key> more = {}) {
  std::vector<Key> keys = KeysOf(text);
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

const FieldCase kFieldCases[] = {
    {"PointOpensAsZeroComma",
     Keys(".5\r"),
     {"AC = _m", "AC = 0,_m", "AC = 0,5_m"},
     "AC = 0,5 m",
     0.5f},
    {"DecimalCommaStaysOnScreen",
     Keys("12,5\r"),
     {"AC = _m", "AC = 1_m", "AC = 12_m", "AC = 12,_m", "AC = 12,5_m"},
     "AC = 12,5 m",
     12.5f},
    {"CommaAloneIsZero", Keys(",\r"), {"AC = _m", "AC = 0,_m"}, "AC = 0, m", 0.0f},
    {"TrailingCommaReadsAsNothing",
     Keys("5,\r"),
     {"AC = _m", "AC = 5_m", "AC = 5,_m"},
     "AC = 5, m",
     5.0f},
    {"SeventhDigitIsIgnored",
     Keys("1234567\r"),
     {"AC = _m", "AC = 1_m", "AC = 12_m", "AC = 123_m", "AC = 1234_m", "AC = 12345_m",
      "AC = 123456_m", "AC = 123456_m"},
     "AC = 123456 m",
     123456.0f},
    {"CommaAsSixthCharacterLeavesNoRoomForADigit",
     Keys("99999,8\r"),
     {"AC = _m", "AC = 9_m", "AC = 99_m", "AC = 999_m", "AC = 9999_m", "AC = 99999_m",
      "AC = 99999,_m", "AC = 99999,_m"},
     "AC = 99999, m",
     99999.0f},
    {"SecondCommaIsIgnored",
     Keys("1,2,\r"),
     {"AC = _m", "AC = 1_m", "AC = 1,_m", "AC = 1,2_m", "AC = 1,2_m"},
     "AC = 1,2 m",
     1.2f},
    {"BackspaceOverTheCommaLetsACommaInAgain",
     Keys("1,2,\b\b,5\r"),
     {"AC = _m", "AC = 1_m", "AC = 1,_m", "AC = 1,2_m", "AC = 1,2_m", "AC = 1,_m", "AC = 1_m",
      "AC = 1,_m", "AC = 1,5_m"},
     "AC = 1,5 m",
     1.5f},
    {"BackspaceOverTheOpeningZeroComma",
     Keys(",\b\b7\r"),
     {"AC = _m", "AC = 0,_m", "AC = 0_m", "AC = _m", "AC = 7_m"},
     "AC = 7 m",
     7.0f},
    {"EnterAndBackspaceOnAnEmptyTextDoNothing",
     Keys("\r\b\r3\b\r4\r"),
     {"AC = _m", "AC = _m", "AC = _m", "AC = _m", "AC = 3_m", "AC = _m", "AC = _m", "AC = 4_m"},
     "AC = 4 m",
     4.0f},
    {"OtherKeysLeaveTheTextAlone",
     Keys("2", {CharacterKey(kEscape), CharacterKey('a'), CharacterKey('Z'), CharacterKey('/'),
                CharacterKey(':'), CharacterKey('-'), CharacterKey(' '), CharacterKey(kTab),
                ExtendedKey(kScanUp), ExtendedKey(kScanLeft), ExtendedKey(kScanF1),
                ExtendedKey(kScanDelete), kCr}),
     {"AC = _m", "AC = 2_m", "AC = 2_m", "AC = 2_m", "AC = 2_m", "AC = 2_m", "AC = 2_m", "AC = 2_m",
      "AC = 2_m", "AC = 2_m", "AC = 2_m", "AC = 2_m", "AC = 2_m", "AC = 2_m"},
     "AC = 2 m",
     2.0f},
    {"LeadingZerosAndFourDecimals",
     Keys("0,0625\r"),
     {"AC = _m", "AC = 0_m", "AC = 0,_m", "AC = 0,0_m", "AC = 0,06_m", "AC = 0,062_m",
      "AC = 0,0625_m"},
     "AC = 0,0625 m",
     0.0625f},
    {"TenthIsTheNearestSingle",
     Keys("0,1\r"),
     {"AC = _m", "AC = 0_m", "AC = 0,_m", "AC = 0,1_m"},
     "AC = 0,1 m",
     0.1f},
};

void PrintTo(const FieldCase& field, std::ostream* out) { *out << field.name; }

class FieldTest : public ::testing::TestWithParam<FieldCase> {};

// The field echoes every key and returns the value typed.
TEST_P(FieldTest, EchoesAndReads) {
  const FieldCase& field = GetParam();
  TypingPerson person(OneByOne(field.keys));
  Screen screen;
  PrepareScreen(screen);
  EXPECT_EQ(Play(EnterDistance(screen, kRow, "AC ="), screen, person), field.value);
  EXPECT_EQ(person.next, field.keys.size());  // every key was read, the last one Enter
  ASSERT_EQ(person.seen.size(), field.echoes.size());
  for (std::size_t i = 0; i < field.echoes.size(); ++i) {
    EXPECT_EQ(FieldRow(person.seen[i]), Reads(field.echoes[i])) << "after key " << i;
  }
  EXPECT_EQ(FieldRow(screen), Reads(field.after_enter));
  EXPECT_EQ(screen.position.row, kRow + 1);  // the final text ends with a newline
  EXPECT_EQ(screen.position.column, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FieldScreenTest, PromptAndEchoAreInTheCurrentColourAndColumn70StaysEmpty) {
  TypingPerson person(OneByOne(Keys("123456\r")));
  Screen screen;
  SetGraphicsMode(screen);
  SetColour(screen, kLightBlue);
  ASSERT_TRUE(Play(EnterDistance(screen, 13, "PB ="), screen, person));
  EXPECT_EQ(InkOf(screen, 13, 66), kLightBlue);
  EXPECT_EQ(InkOf(screen, 13, 76), kLightBlue);
  EXPECT_EQ(CharacterAt(screen, 13, 70), kNeverPrinted);
  // The full echo "123456_m " fills columns 71 to 79 and stops short of 80.
  const Screen& full = person.seen.back();
  EXPECT_EQ(CharacterAt(full, 13, 77), '_');
  EXPECT_EQ(CharacterAt(full, 13, 79), ' ');
  EXPECT_EQ(CharacterAt(full, 13, 80), kNeverPrinted);
  for (int row : {12, 14}) {
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(CharacterAt(screen, row, column), kNeverPrinted);
  }
}

// Keys pressed before the field appears wait in the buffer; the field drops
// exactly one of them and never waits to do so.
struct TypeAheadCase {
  const char* name;
  std::vector<Key> typed_ahead;
  std::vector<Key> typed_later;
  std::size_t waits;
  std::string first_echo;
  Distance value;
};

const TypeAheadCase kTypeAheadCases[] = {
    {"NothingTypedAheadDropsNothing", {}, Keys("5\r"), 2, "AC = _m", 5.0f},
    {"OneKeyTypedAheadIsDropped", Keys("1"), Keys("5\r"), 2, "AC = _m", 5.0f},
    {"OfTwoKeysTheFirstIsDropped", Keys("12"), Keys("\r"), 1, "AC = 2_m", 2.0f},
    {"OnlyOneOfManyIsDropped", Keys("123\r"), {}, 0, "", 23.0f},
    {"ADroppedEnterDoesNotEndTheField", Keys("\r9\r"), {}, 0, "", 9.0f},
};

void PrintTo(const TypeAheadCase& ahead, std::ostream* out) { *out << ahead.name; }

class TypeAheadTest : public ::testing::TestWithParam<TypeAheadCase> {};

TEST_P(TypeAheadTest, DropsOneKeyTypedAhead) {
  const TypeAheadCase& ahead = GetParam();
  TypingPerson person(OneByOne(ahead.typed_later));
  Screen screen;
  PrepareScreen(screen);
  for (const Key key : ahead.typed_ahead) ASSERT_TRUE(PushKey(screen.keys, key));
  EXPECT_EQ(Play(EnterDistance(screen, kRow, "AC ="), screen, person), ahead.value);
  ASSERT_EQ(person.seen.size(), ahead.waits);
  if (ahead.waits > 0) {
    EXPECT_EQ(FieldRow(person.seen[0]), Reads(ahead.first_echo));
  }
  EXPECT_FALSE(HasKey(screen.keys));
}

INSTANTIATE_TEST_SUITE_P(Keys, TypeAheadTest, ::testing::ValuesIn(kTypeAheadCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FieldStateTest, NothingCarriesOverFromOneFieldToTheNext) {
  TypingPerson person(OneByOne(Keys("1,5\r,\r")));
  Screen screen;
  PrepareScreen(screen);
  EXPECT_EQ(Play(EnterDistance(screen, 8, "AC ="), screen, person), 1.5f);
  // A fresh field: empty text, no comma seen, so a comma opens it as "0,".
  EXPECT_EQ(Play(EnterDistance(screen, 9, "BC ="), screen, person), 0.0f);
  EXPECT_EQ(CharacterAt(screen, 9, 71), '0');
  EXPECT_EQ(CharacterAt(screen, 9, 72), ',');
}

TEST(FieldStateTest, WithoutKeysTheFieldWaitsAndTheProgramCanEnd) {
  TypingPerson person({});
  Screen screen;
  PrepareScreen(screen);
  EXPECT_EQ(Play(EnterDistance(screen, kRow, "AC ="), screen, person), std::nullopt);
  ASSERT_EQ(person.seen.size(), 1u);
  EXPECT_EQ(FieldRow(person.seen[0]), Reads("AC = _m"));
}

}  // namespace
}  // namespace lokatrix
