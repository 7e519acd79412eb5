// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/exercise_list.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace lokatrix {
namespace {

using Lengths = std::array<std::string, kLengthsPerExercise>;

// One list that must be read without error. The two vectors run in parallel: lines[i] is where
// exercises[i] stands in the list.
struct GoodCase {
  const char* name;
  std::string list;
  std::vector<Lengths> exercises;
  std::vector<std::uint64_t> lines;
};

// The byte order mark is a string literal of its own because a hex escape takes in every hex digit
// after it: joined to the next literal's text, \xBF would swallow the 3. The six characters are
// counted after the leading zero is added, so ",0001" just fits as "0,0001".
const GoodCase kGoodCases[] = {
    {"Blanks", "3 4 10 5 5 5\n", {{"3", "4", "10", "5", "5", "5"}}, {1}},
    {"SemicolonsAndTabs", "3;4;\t10 ; 5;5;5", {{"3", "4", "10", "5", "5", "5"}}, {1}},
    // The field shows a point as a comma, and a comma typed first as "0,".
    {"PointsAndCommas",
     "3.25 4,5 .5 ,75 10. 0,001",
     {{"3,25", "4,5", "0,5", "0,75", "10,", "0,001"}},
     {1}},
    {"CommentsAndEmptyLinesAreSkipped",
     "# AC BC OC PA PB PC\n\n   \n3 4 10 5 5 5   # the worked example\n#\n6 6 20 10 10 8\n",
     {{"3", "4", "10", "5", "5", "5"}, {"6", "6", "20", "10", "10", "8"}},
     {4, 6}},
    {"CrLfAndAByteOrderMark",
     "\xEF\xBB\xBF"
     "3 4 10 5 5 5\r\n6 6 20 10 10 8\r\n",
     {{"3", "4", "10", "5", "5", "5"}, {"6", "6", "20", "10", "10", "8"}},
     {1, 2}},
    {"SixCharactersAtMost",
     "999999 99999, 9,9999 0,0001 ,0001 1",
     {{"999999", "99999,", "9,9999", "0,0001", "0,0001", "1"}},
     {1}},
};

class ExerciseListGoodTest : public testing::TestWithParam<GoodCase> {};

TEST_P(ExerciseListGoodTest, ReadsTheExercises) {
  const ExerciseList list = ReadExerciseList(GetParam().list);
  ASSERT_FALSE(list.error) << list.error->line << ": " << list.error->message;
  // Stops the test on a mismatch, since the loop indexes the expected vectors by the size of the
  // list read.
  ASSERT_EQ(list.exercises.size(), GetParam().exercises.size());
  for (std::size_t i = 0; i < list.exercises.size(); ++i) {
    // Compared as text, not as numbers: "10." has to come back as "10,".
    EXPECT_EQ(list.exercises[i].lengths, GetParam().exercises[i]);
    EXPECT_EQ(list.exercises[i].line, GetParam().lines[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ExerciseListGoodTest, testing::ValuesIn(kGoodCases),
                         [](const testing::TestParamInfo<GoodCase>& param) {
                           // GoogleTest builds the test's name from this, so each case needs a
                           // unique one of letters and digits.
                           return param.param.name;
                         });

struct BadCase {
  const char* name;
  std::string list;
  // 0 where the complaint is about the list as a whole and not one line.
  std::uint64_t line;
  // A part the message must contain, not necessarily all of it.
  std::string message;
};

// In CommasAndBlanks the blanks alone give four parts, "3,4," "10," "5,5," and "5"; only splitting
// at the commas too gives the six lengths that bring the message about commas.
const BadCase kBadCases[] = {
    {"FiveLengths", "3 4 10 5 5 5\n3 4 10 5 5\n", 2, "5 lengths where 6 are needed"},
    {"SevenLengths", "# x\n3 4 10 5 5 5 5", 2, "7 lengths where 6 are needed"},
    {"OneLength", "12", 1, "1 length where 6 are needed"},
    // The decimal comma taken for a separator, alone or beside blanks.
    {"CommasForSeparators", "3 4 10 5 5 5\n\n3,4,10,5,5,5\n", 3,
     "commas separate the lengths here, but a comma is the decimal comma"},
    {"CommasAndBlanks", "3,4, 10, 5,5, 5", 1,
     "commas separate the lengths here, but a comma is the decimal comma"},
    // Six parts only after the split, or not lengths at all: the count is told.
    {"CommasButFiveLengths", "3,4,10,5,5", 1, "1 length where 6 are needed"},
    {"CommasButNotLengths", "3,4,10,5,5,x", 1, "1 length where 6 are needed"},
    {"Letter", "3 4 10 5 5x 5", 1, "PB: \"5x\" is not a length"},
    {"NegativeLength", "3 4 -10 5 5 5", 1, "OC: \"-10\" is not a length"},
    {"TwoPoints", "3 4 10 5,5.5 5 5", 1, "PA: \"5,5.5\" has more than one decimal comma or point"},
    {"TooLong", "1234567 4 10 5 5 5", 1,
     "AC: \"1234567\" is longer than the 6 characters the entry field takes"},
    // ",00001" would become "0,0000" in the field, and lose its 1.
    {"LeadingCommaTooLong", "3 4 10 5 5 ,00001", 1, "PC: \",00001\" is longer than the 6"},
    // Control characters and bytes that are not UTF-8 are shown escaped.
    {"EscapeIsShownEscaped", "3 4 10 5 5 5\x1b[2J", 1, "PC: \"5\\x1b[2J\" is not a length"},
    {"NotUtf8", "3 4 10 5 5 \xFF", 1, "PC: \"\\xff\" is not a length"},
    {"NothingButComments", "# nothing\n\n", 0, "no exercise in the list"},
    {"Empty", "", 0, "no exercise in the list"},
};

class ExerciseListBadTest : public testing::TestWithParam<BadCase> {};

TEST_P(ExerciseListBadTest, NamesTheLineAndWhatIsWrong) {
  const ExerciseList list = ReadExerciseList(GetParam().list);
  // Must stop here on failure, as the lines below dereference the error.
  ASSERT_TRUE(list.error);
  EXPECT_EQ(list.error->line, GetParam().line);
  EXPECT_NE(list.error->message.find(GetParam().message), std::string::npos) << list.error->message;
  // One bad line discards the good ones before it: FiveLengths begins with a valid exercise, yet
  // none is returned.
  EXPECT_TRUE(list.exercises.empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, ExerciseListBadTest, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& param) {
                           return param.param.name;
                         });

TEST(ExerciseList, HoldsAtMostAHundredExercises) {
  std::string list;
  for (std::size_t i = 0; i < kMostExercises; ++i) list += "3 4 10 5 5 5\n";
  // Exactly the limit is still accepted.
  EXPECT_EQ(ReadExerciseList(list).exercises.size(), kMostExercises);
  const ExerciseList over = ReadExerciseList("# one more\n" + list + "3 4 10 5 5 5\n");
  ASSERT_TRUE(over.error);
  EXPECT_EQ(over.error->line, kMostExercises + 2);
  EXPECT_NE(over.error->message.find("more than 100 exercises"), std::string::npos);
}

TEST(ExerciseList, ALongFileIsRefusedWhole) {
  // The exercise is valid and the excess is all comment: 14 characters up to the #, then as many x
  // as the limit allows in bytes, so the text is 14 bytes over.
  const std::string list = "3 4 10 5 5 5 #" + std::string(kLongestExerciseList, 'x');
  const ExerciseList read = ReadExerciseList(list);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->line, 0u);
  EXPECT_NE(read.error->message.find("longer than 1048576 bytes"), std::string::npos);
}

}  // namespace
}  // namespace lokatrix
