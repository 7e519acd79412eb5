// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options/parse_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lokatrix {
namespace {

// Checks how ParseCommandLine turns an argument vector into options, operands and one error text,
// mostly against one small option table that the cases share. Each ParseCase goes through a single
// parameterized body that compares the whole result, so a case with an error also states what is
// still collected beside it. Two plain tests cover a table without operands and the lookups Given
// and LastValue. EvenError is the table's value check: an empty string accepts the value, so "ab"
// passes, while "abc" gives the text that WrongValue expects.
std::string EvenError(std::string_view value) {
  return value.size() % 2 == 0 ? "" : "--even takes an even count of characters";
}

// A program with a value option that has a short form, a switch, a checked
// value and at most one operand.
const ProgramOptions kTable = {
    .program = "try",
    .usages = {"[--flag] -o PATH LIST"},
    .operands = {{"LIST", "the list"}},
    .options = {{.name = "--output", .letter = 'o', .value = "PATH", .help = "where"},
                {.name = "--flag", .help = "a switch"},
                {.name = "--even", .value = "TEXT", .help = "checked", .check = EvenError}},
    .most_operands = 1,
    .operand_kind = "list",
};

// The cases below fill the fields by position, so their order matters. help and version come last
// with a default, so that a case that expects neither can leave them out.
struct ParseCase {
  const char* name;
  std::vector<const char*> arguments;  // after the program's name
  // In the order given, repeats included, and under the long name even when the short form was
  // typed: "-o a.pdf" is expected as --output with a.pdf. A switch has an empty value.
  std::vector<GivenOption> options;
  std::vector<std::string> operands;
  std::string error;
  bool help = false;
  bool version = false;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ParseOptionsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseOptionsTest, GivesTheseOptionsOperandsAndError) {
  // Entry 0 is the program's name, which must not come back as an operand.
  std::vector<const char*> argv = {"try"};
  argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const CommandLine line = ParseCommandLine(kTable, static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(line.error, GetParam().error);
  EXPECT_EQ(line.operands, GetParam().operands);
  // Stops on a difference in count, because the loop below uses the same index for both lists.
  ASSERT_EQ(line.options.size(), GetParam().options.size());
  for (std::size_t i = 0; i < line.options.size(); ++i) {
    EXPECT_EQ(line.options[i].name, GetParam().options[i].name) << i;
    EXPECT_EQ(line.options[i].value, GetParam().options[i].value) << i;
  }
  // Compared after an error too: ErrorBesideHelp expects its error together with help set.
  EXPECT_EQ(line.help, GetParam().help);
  EXPECT_EQ(line.version, GetParam().version);
}

// Several cases fix what remains beside an error. SwitchWithAValue still expects --flag, with
// "yes" dropped, and WrongValue keeps "abc". FirstErrorCounts has two faults, --nope and then
// --output without a value, and expects the text of the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseOptionsTest,
    ::testing::Values(
        ParseCase{"ValueAfterEquals", {"--output=a.pdf", "l"}, {{"--output", "a.pdf"}}, {"l"}, ""},
        ParseCase{"ValueApart", {"l", "--output", "a.pdf"}, {{"--output", "a.pdf"}}, {"l"}, ""},
        ParseCase{"ShortForm", {"-o", "a.pdf"}, {{"--output", "a.pdf"}}, {}, ""},
        ParseCase{"EmptyValue", {"--output="}, {{"--output", ""}}, {}, ""},
        ParseCase{"ValueThatLooksLikeAnOption", {"-o", "--flag"}, {{"--output", "--flag"}}, {}, ""},
        ParseCase{"EqualsInTheValue", {"--output=a=b"}, {{"--output", "a=b"}}, {}, ""},
        ParseCase{"EveryTimeInOrder",
                  {"--flag", "-o", "a", "--output=b", "--flag"},
                  {{"--flag", ""}, {"--output", "a"}, {"--output", "b"}, {"--flag", ""}},
                  {},
                  ""},
        ParseCase{"DashIsAnOperand", {"-"}, {}, {"-"}, ""},
        ParseCase{"EmptyIsAnOperand", {""}, {}, {""}, ""},
        ParseCase{"TwoDashesEndTheOptions", {"--", "--flag"}, {}, {"--flag"}, ""},
        ParseCase{"SecondTwoDashesIsAnOperand", {"--", "--"}, {}, {"--"}, ""},
        ParseCase{"Help", {"--help"}, {}, {}, "", true},
        ParseCase{"ShortHelp", {"-h"}, {}, {}, "", true},
        ParseCase{"Version", {"l", "--version"}, {}, {"l"}, "", false, true},
        ParseCase{"CheckedValue", {"--even", "ab"}, {{"--even", "ab"}}, {}, ""},
        ParseCase{"UnknownOption", {"--nope", "l"}, {}, {"l"}, "unknown option --nope"},
        ParseCase{"UnknownShortOption", {"-x"}, {}, {}, "unknown option -x"},
        ParseCase{"ShortFormWithEquals", {"-o=a"}, {}, {}, "unknown option -o=a"},
        ParseCase{"NoPrefixes", {"--out=a"}, {}, {}, "unknown option --out=a"},
        ParseCase{"UnknownOptionEscaped", {"--\x1b[31m"}, {}, {}, "unknown option --\\x1b[31m"},
        ParseCase{"MissingValue", {"l", "--output"}, {}, {"l"}, "--output needs a value"},
        ParseCase{"MissingShortValue", {"-o"}, {}, {}, "-o needs a value"},
        ParseCase{
            "SwitchWithAValue", {"--flag=yes"}, {{"--flag", ""}}, {}, "--flag takes no value"},
        ParseCase{"HelpWithAValue", {"--help="}, {}, {}, "--help takes no value", true},
        ParseCase{"WrongValue",
                  {"--even=abc"},
                  {{"--even", "abc"}},
                  {},
                  "--even takes an even count of characters"},
        ParseCase{"TwoOperands", {"a", "b"}, {}, {"a", "b"}, "more than one list given"},
        ParseCase{"FirstErrorCounts", {"--nope", "--output"}, {}, {}, "unknown option --nope"},
        ParseCase{"ErrorBesideHelp", {"--help", "--nope"}, {}, {}, "unknown option --nope", true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The table names no operands, so the error shows the argument itself. Its escape byte must come
// out as the four characters \x1b, which a terminal does not act on.
TEST(ParseOptions, WithoutOperandsAnyArgumentIsUnexpected) {
  const ProgramOptions table = {.program = "try", .options = {{.name = "--flag"}}};
  const char* argv[] = {"try", "--flag", "\x1b]0;x"};
  EXPECT_EQ(ParseCommandLine(table, 3, argv).error, "unexpected argument \\x1b]0;x");
}

TEST(ParseOptions, GivenAndLastValueLookByTheLongForm) {
  const char* argv[] = {"try", "-o", "a", "--flag", "--output=b"};
  // The count is written by hand and must match argv, which has no null entry at its end.
  const CommandLine line = ParseCommandLine(kTable, 5, argv);
  EXPECT_TRUE(Given(line, "--flag"));
  EXPECT_TRUE(Given(line, "--output"));
  EXPECT_FALSE(Given(line, "--even"));
  // --output is given twice, first as "-o a" and then as --output=b, and the later value counts.
  // An option that was not given yields nullopt, which is not the same as an empty value.
  EXPECT_EQ(LastValue(line, "--output"), "b");
  EXPECT_EQ(LastValue(line, "--even"), std::nullopt);
}

}  // namespace
}  // namespace lokatrix
