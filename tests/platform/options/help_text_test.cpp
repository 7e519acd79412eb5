// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options/help_text.h"

#include <gtest/gtest.h>

#include <string>

#include "app/version.h"

namespace lokatrix {
namespace {

TEST(HelpText, ListsTheTableInColumnsWrappedToTheTerminal) {
  const ProgramOptions table = {
      .program = "try",
      .about =
          "Try makes things. It is a program for the tests of the help text, with an "
          "about text long enough to wrap.\n\nA second paragraph.",
      .usages = {"LIST", "--all"},
      .operands = {{"LIST", "the list to read"}},
      .options = {{.name = "--all", .help = "every thing"},
                  {.name = "--output",
                   .letter = 'o',
                   .value = "A-VERY-LONG-PATH",
                   .help = "where it goes",
                   .heading = "Where things go:"}},
      .epilogue = "The manual: man try",
  };
  EXPECT_EQ(HelpText(table),
            "Try makes things. It is a program for the tests of the help text, with an about\n"
            "text long enough to wrap.\n"
            "\n"
            "A second paragraph.\n"
            "\n"
            "usage: try LIST\n"
            "       try --all\n"
            "       try --version | --help\n"
            "\n"
            "  LIST        the list to read\n"
            "  -h, --help  show this help and exit\n"
            "  --version   show the version and exit\n"
            "  --all       every thing\n"
            "\n"
            "Where things go:\n"
            "  -o, --output A-VERY-LONG-PATH\n"
            "              where it goes\n"
            "\n"
            "The manual: man try\n");
}

TEST(HelpText, VersionAndErrorNameTheProgram) {
  const ProgramOptions table = {.program = "try"};
  EXPECT_EQ(VersionText(table), std::string("try ") + kVersion + "\n");
  EXPECT_EQ(CommandLineErrorText(table, "unknown option --x"),
            "try: unknown option --x (see try --help)\n");
}

struct WrapCase {
  const char* name;
  const char* text;
  std::size_t indent;
  std::size_t width;
  const char* wrapped;
};

class WrappedTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrappedTest, Wraps) {
  EXPECT_EQ(Wrapped(GetParam().text, GetParam().indent, GetParam().width), GetParam().wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrappedTest,
    ::testing::Values(WrapCase{"Fits", "one two", 0, 7, "one two\n"},
                      WrapCase{"OneOver", "one two", 0, 6, "one\ntwo\n"},
                      WrapCase{"Indented", "one two three", 2, 8, "  one two\n  three\n"},
                      WrapCase{"LongWordAlone", "a abcdefgh b", 0, 4, "a\nabcdefgh\nb\n"},
                      WrapCase{"LineBreaksAreBlanks", "one\ntwo  three", 0, 20, "one two three\n"},
                      WrapCase{"Paragraphs", "one\n\ntwo", 1, 20, " one\n\n two\n"},
                      WrapCase{"CharactersNotBytes", "\xC3\xA1\xC3\xA1 \xC3\xA9", 0, 4,
                               "\xC3\xA1\xC3\xA1 \xC3\xA9\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace lokatrix
