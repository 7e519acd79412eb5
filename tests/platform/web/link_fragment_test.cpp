// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/link_fragment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cycle.h"
#include "entry/entry_field.h"
#include "screen/panel.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

// The keys a good fragment types: its characters, each ";" an Enter, and an
// Enter after the last length.
std::vector<Key> TypedKeys(const std::string& fragment) {
  std::string typed;
  // Only the separator is translated: "3;4" becomes 3, Enter, 4. A decimal point stays a point,
  // since turning it into a comma is the entry field's work and not the reader's.
  for (const char character : fragment) typed += character == ';' ? '\r' : character;
  // No ";" follows the last length, so its Enter is added here and six lengths get six Enters.
  return KeysOf(typed + "\r");
}

// A length as its field shows it: a comma for a point, and "0" before an
// opening comma.
std::string Shown(std::string length) {
  // Points are replaced first, so that an opening point is already a comma when the front is
  // tested below: ".5" becomes ",5" and then "0,5".
  for (char& character : length) {
    if (character == '.') character = ',';
  }
  // The test for an empty text has to come first, as front() may not be called on one. A comma
  // alone comes out as "0,".
  return !length.empty() && length.front() == ',' ? "0" + length : length;
}

// The last screen of the program played with the keys one at a time, each
// once the previous one shows.
Screen ScreenAfter(const std::vector<Key>& keys) {
  TypingPerson person(OneByOne(keys));
  Screen screen;
  Play(RunProgram(screen), screen, person);
  return person.seen.back();
}

struct GoodFragment {
  const char* name;
  std::string fragment;
  std::string shown;  // the calculation's link once its result is shown
  // What it types, where its escapes make that differ from the fragment.
  std::string decoded = {};
};

const GoodFragment kGoodFragments[] = {
    {"WorkedExample", "3;4;10;5;5;5", "3;4;10;5;5;5"},
    {"DecimalCommas", "3;4;10;2,5;5,25;5", "3;4;10;2,5;5,25;5"},
    {"DecimalPointsShowAsCommas", "3.5;4;10;2.5;5;5", "3,5;4;10;2,5;5;5"},
    {"OpeningCommaShowsZero", ",5;4;10;5;5;5", "0,5;4;10;5;5;5"},
    {"OpeningPointShowsZero", ".5;4;10;5;5;5", "0,5;4;10;5;5;5"},
    {"TrailingCommaAndCommaAlone", "3,;4;,;5;5;5", "3,;4;0,;5;5;5"},
    {"SixCharacters", "123456;12345,;1234,5;,1234;0,0001;999999",
     "123456;12345,;1234,5;0,1234;0,0001;999999"},
    {"LeadingZeros", "003;04;10;5;5;05", "003;04;10;5;5;05"},
    // Lengths that fail the consistency test are a calculation all the same.
    {"InvalidData", "3;4;10;1;1;50", "3;4;10;1;1;50"},
    // Mail, chat and QR tools write ";" and "," as escapes, in either case.
    {"EscapedSeparators", "3%3B4%3B10%3B5%3B5%3B5", "3;4;10;5;5;5", "3;4;10;5;5;5"},
    {"EscapedCommaAndDigit", "3%2c5;4;10;%35;5;5", "3,5;4;10;5;5;5", "3,5;4;10;5;5;5"},
};

class GoodFragmentTest : public testing::TestWithParam<GoodFragment> {};

TEST_P(GoodFragmentTest, TypesItsCharactersAndShowsTheSameCalculation) {
  const GoodFragment& good = GetParam();
  const LinkReading reading = ReadLinkFragment(good.fragment);
  EXPECT_EQ(reading.problem, "");
  const std::vector<Key> wanted = TypedKeys(good.decoded.empty() ? good.fragment : good.decoded);
  ASSERT_EQ(reading.keys.size(), wanted.size());
  for (std::size_t at = 0; at < wanted.size(); ++at) {
    EXPECT_EQ(reading.keys[at].code, wanted[at].code) << "key " << at;
    EXPECT_EQ(reading.keys[at].scan, 0) << "key " << at;
  }
  const Screen screen = ScreenAfter(reading.keys);
  EXPECT_EQ(LinkFragmentOf(screen), good.shown);
  // The link of what is shown types the same calculation again.
  EXPECT_EQ(LinkFragmentOf(ScreenAfter(ReadLinkFragment(good.shown).keys)), good.shown);
}

INSTANTIATE_TEST_SUITE_P(Fragments, GoodFragmentTest, testing::ValuesIn(kGoodFragments),
                         [](const auto& test) { return std::string(test.param.name); });

// A fragment that must be refused. The message is compared as a whole, so a change to its wording
// in the reader has to be made in the table too.
struct BadFragment {
  const char* name;
  std::string fragment;
  std::string problem;
};

const char* const kMalformedEscape =
    "Hibás hivatkozás: a % jel után két hexadecimális számjegy kell (például %3B).";

const BadFragment kBadFragments[] = {
    {"Empty", "",
     "Hibás hivatkozás: hat hossz kell pontosvesszővel elválasztva "
     "(AC;BC;OC;PA;PB;PC), ebben 1 áll."},
    {"FiveLengths", "3;4;10;5;5",
     "Hibás hivatkozás: hat hossz kell pontosvesszővel elválasztva "
     "(AC;BC;OC;PA;PB;PC), ebben 5 áll."},
    {"SevenLengths", "3;4;10;5;5;5;5",
     "Hibás hivatkozás: hat hossz kell pontosvesszővel "
     "elválasztva (AC;BC;OC;PA;PB;PC), ebben 7 áll."},
    {"TrailingSeparator", "3;4;10;5;5;5;",
     "Hibás hivatkozás: hat hossz kell pontosvesszővel "
     "elválasztva (AC;BC;OC;PA;PB;PC), ebben 7 áll."},
    {"CommasBetweenLengths", "3,4,10,5,5,5",
     "Hibás hivatkozás: hat hossz kell "
     "pontosvesszővel elválasztva (AC;BC;OC;PA;PB;PC), "
     "ebben 1 áll."},
    {"EmptyLength", "3;4;;5;5;5", "Hibás hivatkozás: az OC hossza üres."},
    {"Letter", "3;4;10;5;5;5m",
     "Hibás hivatkozás: a PC hosszában csak számjegyek és egy "
     "tizedesvessző vagy pont állhatnak."},
    {"Minus", "3;-4;10;5;5;5",
     "Hibás hivatkozás: a BC hosszában csak számjegyek és egy "
     "tizedesvessző vagy pont állhatnak."},
    {"Blank", "3; 4;10;5;5;5",
     "Hibás hivatkozás: a BC hosszában csak számjegyek és egy "
     "tizedesvessző vagy pont állhatnak."},
    {"Exponent", "3e1;4;10;5;5;5",
     "Hibás hivatkozás: az AC hosszában csak számjegyek és egy "
     "tizedesvessző vagy pont állhatnak."},
    {"EscapedBlank", "3;%204;10;5;5;5",
     "Hibás hivatkozás: a BC hosszában csak számjegyek "
     "és egy tizedesvessző vagy pont állhatnak."},
    // A decoded NUL ends no text here: what follows it still counts.
    {"EscapedZeroByte", "3;4;10;5;5;5%00junk",
     "Hibás hivatkozás: a PC hosszában csak számjegyek "
     "és egy tizedesvessző vagy pont állhatnak."},
    {"EscapedControlCharacter", "3;4;10;5;5%0A;5",
     "Hibás hivatkozás: a PB hosszában csak számjegyek "
     "és egy tizedesvessző vagy pont állhatnak."},
    // Decoded once only: "%253B" is the text "%3B", not a separator.
    {"EscapedPercent", "3%253B4;4;10;5;5;5",
     "Hibás hivatkozás: az AC hosszában csak számjegyek "
     "és egy tizedesvessző vagy pont állhatnak."},
    {"EscapeWithoutDigits", "3;4;10;5;5;5%", kMalformedEscape},
    {"EscapeWithOneDigit", "3;4;10;5;5;5%3", kMalformedEscape},
    {"EscapeWithNoHexDigit", "3%G3;4;10;5;5;5", kMalformedEscape},
    {"EscapeOfHalfAByte", "3%3;4;10;5;5;5", kMalformedEscape},
    {"ZeroByte", std::string("3;4;1\0;5;5;5", 12),
     "Hibás hivatkozás: az OC hosszában csak "
     "számjegyek és egy tizedesvessző vagy pont "
     "állhatnak."},
    {"TwoCommas", "3;4;10;1,2,3;5;5",
     "Hibás hivatkozás: a PA hosszában egynél több tizedesjel áll."},
    {"CommaAndPoint", "3;4;10;5;1.2,;5",
     "Hibás hivatkozás: a PB hosszában egynél több "
     "tizedesjel áll."},
    {"SevenDigits", "3;4;10;5;5;1234567",
     "Hibás hivatkozás: a PC hossza hosszabb hat "
     "karakternél."},
    {"SixDigitsAndComma", "123456,;4;10;5;5;5",
     "Hibás hivatkozás: az AC hossza hosszabb hat "
     "karakternél."},
    {"OpeningCommaAndFiveDigits", "3;,12345;10;5;5;5",
     "Hibás hivatkozás: a BC hossza a kezdő "
     "vessző elé kerülő 0-val együtt hosszabb "
     "hat karakternél."},
};

class BadFragmentTest : public testing::TestWithParam<BadFragment> {};

TEST_P(BadFragmentTest, TypesNothingAndNamesWhatIsWrong) {
  const LinkReading reading = ReadLinkFragment(GetParam().fragment);
  // No keys at all, not even those of the good lengths before the bad one: "3;4;10;5;5;5m" must
  // not type its first five.
  EXPECT_TRUE(reading.keys.empty());
  EXPECT_EQ(reading.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Fragments, BadFragmentTest, testing::ValuesIn(kBadFragments),
                         [](const auto& test) { return std::string(test.param.name); });

// The field's text after the keys, typed one at a time into the real field,
// and Enter; empty when the field still waits after them.
std::string FieldShows(Screen& screen, const std::string& length) {
  constexpr int kRow = 8;
  TypingPerson person(OneByOne(KeysOf(length + "\r")));
  person.keeps_screens = false;
  if (!Play(EnterDistance(screen, kRow, "AC ="), screen, person)) return {};
  std::string shown;
  for (int column = kEchoColumn; CharacterAt(screen, kRow, column) != ' '; ++column) {
    shown += static_cast<char>(CharacterAt(screen, kRow, column));
  }
  return shown;
}

// Every text of up to seven characters from digits, both decimal signs and a
// letter: a fragment of six such lengths is a calculation exactly when the
// real entry field shows each length as typed.
TEST(LinkFragmentTest, AcceptsExactlyTheLengthsTheFieldShowsAsTyped) {
  // Two digits, with 0 among them for leading zeros, both decimal signs, and x for a character no
  // length may hold.
  const std::string alphabet = "10,.x";
  std::vector<std::string> lengths = {""};
  // The list grows while it is walked: each text shorter than seven characters appends its five
  // extensions. The texts are thus in order of length, and the loop ends at the first one of seven
  // characters, with 1 + 5 + 25 + ... + 78125 = 97656 texts. It goes by index because push_back
  // may move the elements.
  for (std::size_t from = 0; lengths[from].size() < 7; ++from) {
    for (const char character : alphabet) lengths.push_back(lengths[from] + character);
  }
  Screen screen;
  int accepted = 0;
  for (const std::string& length : lengths) {
    // The other five lengths are good ones, so a problem can only come from the length under test.
    const std::string fragment = "1;2;" + length + ";3;4;5";
    const bool is_calculation = ReadLinkFragment(fragment).problem.empty();
    // The empty length is handled apart: FieldShows gives an empty text for a field still waiting,
    // which would equal Shown("") and count as accepted.
    ASSERT_EQ(is_calculation, !length.empty() && FieldShows(screen, length) == Shown(length))
        << "length \"" << length << "\"";
    accepted += is_calculation ? 1 : 0;
  }
  // If the reader and the field both refused everything, the comparison above would hold for each
  // length and prove nothing.
  EXPECT_GT(accepted, 100);
}

TEST(LinkFragmentTest, NoLinkBeforeTheResultIsShown) {
  std::vector<Key> keys = TypedKeys("3;4;10;5;5;5");
  // Takes off the last Enter, so the sixth length is typed but not yet entered.
  keys.pop_back();
  EXPECT_EQ(LinkFragmentOf(ScreenAfter(keys)), "");
  keys.push_back(CharacterKey(kEnter));
  keys.push_back(CharacterKey('i'));
  EXPECT_EQ(LinkFragmentOf(ScreenAfter(keys)), "") << "a new calculation has begun";
  // A screen that no program has drawn on has no link either.
  EXPECT_EQ(LinkFragmentOf(Screen()), "");
}

}  // namespace
}  // namespace lokatrix
