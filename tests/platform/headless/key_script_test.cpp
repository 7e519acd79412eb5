// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lokatrix {
namespace {

// One step written compactly: keys as their key texts, or "shot:PATH" and
// "text:PATH" for snapshots.
std::vector<std::string> Describe(const KeyScript& script) {
  std::vector<std::string> steps;
  for (const ScriptStep& step : script.steps) {
    switch (step.kind) {
      case ScriptStep::Kind::kShot:
        steps.push_back("shot:" + step.path);
        break;
      case ScriptStep::Kind::kText:
        steps.push_back("text:" + step.path);
        break;
      case ScriptStep::Kind::kKeys: {
        std::string keys;
        for (const Key key : step.keys) keys += KeyTextOf(key);
        steps.push_back(keys);
        break;
      }
    }
  }
  return steps;
}

// The text of a key without a character is two bytes, a NUL and then the scan code, so {Up} is
// Ext(72), the bytes 00 48. The NUL is made by count because a plain "\0" literal would convert to
// an empty string and lose it.
std::string Ext(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// One script that must parse, with the steps it must give.
struct ParseCase {
  // Used as the suffix of the test's name, so it has to be unique within the suite and made of
  // letters and digits.
  const char* name;
  // A C string ends at its first NUL, so a script that contains one cannot be a case here;
  // ErrorCase holds a std::string for that.
  const char* script;
  // Written in the form Describe gives, one entry for each step, not for each key.
  std::vector<std::string> steps;
};

class KeyScriptParseTest : public ::testing::TestWithParam<ParseCase> {};

// Parses the whole script in one call and compares the compact form of its steps, so a failure
// prints readable lists.
TEST_P(KeyScriptParseTest, GivesTheseSteps) {
  const KeyScript script = ParseKeyScript(GetParam().script);
  // ASSERT ends the test here, as steps of a script in error say nothing. The message is read only
  // when the check fails, which is just when there is an error to dereference.
  ASSERT_FALSE(script.error) << script.error->message;
  EXPECT_EQ(Describe(script), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptParseTest,
    ::testing::Values(
        ParseCase{"EveryCharacterIsAKey", "3,5i", {"3", ",", "5", "i"}},
        ParseCase{"WhitespaceIsIgnored", " 1\t2\n 3\r\n", {"1", "2", "3"}},
        ParseCase{
            "NamedKeys", "{Enter}{Backspace}{Esc}{Tab}{Space}", {"\r", "\b", "\x1b", "\t", " "}},
        ParseCase{"ExtendedKeys",
                  "{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
                  {Ext(72), Ext(80), Ext(75), Ext(77), Ext(71), Ext(79), Ext(73), Ext(81), Ext(82),
                   Ext(83)}},
        ParseCase{"FunctionKeys",
                  "{F1}{F9}{F10}{F11}{F12}",
                  {Ext(59), Ext(67), Ext(68), Ext(133), Ext(134)}},
        ParseCase{"ControlLetters", "{Ctrl-A}{Ctrl-C}{Ctrl-Z}", {"\x01", "\x03", "\x1a"}},
        ParseCase{"BracesAndBracketsByName",
                  "{LBrace}{RBrace}{LBracket}{RBracket}",
                  {"{", "}", "[", "]"}},
        ParseCase{"BreakIsAPressThatGivesNothing", "{Break}", {""}},
        ParseCase{"BurstIsOneStep", "[12{Enter}]3", {"12\r", "3"}},
        ParseCase{"AccentedLetterTypesItsCodePage437Code", "é", {"\x82"}},
        ParseCase{"Snapshots",
                  "{shot out/a.png}{text  b c.txt }x",
                  {"shot:out/a.png", "text:b c.txt", "x"}},
        ParseCase{"EmptyScript", "  \n", {}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct ErrorCase {
  const char* name;
  const char* script;
  int line;
  int column;
  const char* message;  // a part of the message
};

class KeyScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KeyScriptErrorTest, ReportsWhereAndWhat) {
  const ErrorCase& c = GetParam();
  const KeyScript script = ParseKeyScript(c.script);
  ASSERT_TRUE(script.error);
  EXPECT_EQ(script.error->line, c.line);
  EXPECT_EQ(script.error->column, c.column);
  EXPECT_NE(script.error->message.find(c.message), std::string::npos) << script.error->message;
  EXPECT_TRUE(script.steps.empty());  // nothing of a wrong script is played
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownName", "12\n  {Entr}", 2, 3, "unknown key or directive {Entr}"},
        ErrorCase{"NamesAreCaseSensitive", "{enter}", 1, 1, "unknown"},
        ErrorCase{"NoF13", "{F13}", 1, 1, "unknown"},
        ErrorCase{"UnclosedBrace", "ab{Enter", 1, 3, "unclosed {"},
        ErrorCase{"BraceClosedOnlyOnTheNextLine", "{Enter\n}", 1, 1, "unclosed {"},
        ErrorCase{"UnclosedBracket", "x\n[12\n3", 2, 1, "unclosed ["},
        ErrorCase{"StrayClosingBracket", "1]", 1, 2, "] without ["},
        ErrorCase{"StrayClosingBrace", "1}", 1, 2, "} without {"},
        ErrorCase{"NestedBurst", "[1[2]]", 1, 3, "[ inside a burst"},
        ErrorCase{"ShotWithoutPath", "1{shot}", 1, 2, "{shot} needs a path"},
        ErrorCase{"TextWithBlankPath", "{text   }", 1, 1, "{text} needs a path"},
        ErrorCase{"SnapshotInsideBurst", "[1{shot a.png}]", 1, 3, "inside a [ ] burst"},
        ErrorCase{"CharacterNotOnTheKeyboard", "12ő", 1, 3, "U+0151"},
        ErrorCase{"ColumnsCountCharactersNotBytes", "éé{X}", 1, 3, "unknown"},
        ErrorCase{"ControlCharacter", "1\x01", 1, 2, "control character"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace lokatrix
