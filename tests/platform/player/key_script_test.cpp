// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/key_script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/messages/shown_text.h"

namespace lokatrix {
namespace {

// One step written compactly: keys as their key texts, or "shot:PATH",
// "text:PATH" and "steps:PATH" for snapshots, "view:PATH" with its turn and
// size for views.
std::vector<std::string> Describe(const KeyScript& script) {
  // Each kind of step adds exactly one string, so the result is as long as the script has steps,
  // and a difference in how keys are grouped into steps shows up in the comparison.
  std::vector<std::string> steps;
  for (const ScriptStep& step : script.steps) {
    switch (step.kind) {
      case ScriptStep::Kind::kShot:
        steps.push_back("shot:" + step.path);
        break;
      case ScriptStep::Kind::kText:
        steps.push_back("text:" + step.path);
        break;
      case ScriptStep::Kind::kSteps:
        steps.push_back("steps:" + step.path);
        break;
      case ScriptStep::Kind::kView: {
        const ViewOptions& view = step.view;
        std::string shown = "view:" + step.path;
        // Yaw and pitch are shown only when the script gave them, while the size is always shown;
        // a view without --size is expected as 640x480. std::to_string writes six decimals, so
        // --yaw=-30.5 becomes "yaw -30.500000".
        if (view.yaw) shown += " yaw " + std::to_string(*view.yaw);
        if (view.pitch) shown += " pitch " + std::to_string(*view.pitch);
        steps.push_back(shown + " " + std::to_string(view.width) + "x" +
                        std::to_string(view.height));
        break;
      }
      case ScriptStep::Kind::kKeys: {
        std::string keys;
        // The keys of a burst are joined into one string: [12{Enter}] becomes "12\r", whereas
        // 12{Enter} outside brackets would be three strings. {Break} has an empty key text, so its
        // step is an empty string and not a missing one.
        for (const Key key : step.keys) keys += KeyTextOf(key);
        steps.push_back(keys);
        break;
      }
    }
  }
  return steps;
}

// The key text of an extended key: a NUL and then the scan code, so {Up} is NUL and 72. The NUL is
// made with a count because a string built from the literal "\0" would be empty. The parameter is
// unsigned so that 133 and 134, for F11 and F12, fit.
std::string Ext(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct ParseCase {
  const char* name;
  // A C string ends at its first NUL, so a script here cannot contain one; ErrorCase holds a
  // std::string, which can.
  const char* script;
  std::vector<std::string> steps;
};

// Tests are shown by their case name.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class KeyScriptParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KeyScriptParseTest, GivesTheseSteps) {
  const KeyScript script = ParseKeyScript(GetParam().script);
  // The message is read only when the assertion fails, which is just when there is an error to
  // dereference.
  ASSERT_FALSE(script.error) << script.error->message;
  EXPECT_EQ(Describe(script), GetParam().steps);
}

// Some literals are split in two because a hex escape takes in every hex digit that follows:
// "\xBF" joined to "12" would be read as one number. In the last case the burst has 20 characters,
// of which the first 16 are expected and the other four are dropped without an error.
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
                  "{shot out/a.png}{text  b c.txt }x{steps\tl\xC3\xA9p\xC3\xA9sek.txt }",
                  {"shot:out/a.png", "text:b c.txt", "x", "steps:l\xC3\xA9p\xC3\xA9sek.txt"}},
        // Blanks around a path separate it from the word and the brace; those
        // inside it are kept.
        ParseCase{"BlanksAroundAPathAreNotPartOfIt",
                  "{shot\t --scale=2 \t a  b.png \t}{text\t\tc .txt\t }",
                  {"shot:a  b.png", "text:c .txt"}},
        ParseCase{"Views",
                  "{view v.png}{view --yaw=-30.5 a b.png --pitch=90}{view\t--size=1280x960 c.png }",
                  {"view:v.png 640x480", "view:a b.png yaw -30.500000 pitch 90.000000 640x480",
                   "view:c.png 1280x960"}},
        ParseCase{"PathThatStartsWithDashes", "{text ./--x.txt}", {"text:./--x.txt"}},
        ParseCase{"EmptyScript", "  \n", {}},
        ParseCase{"ByteOrderMarkAtTheStartIsSkipped",
                  "\xEF\xBB\xBF"
                  "12",
                  {"1", "2"}},
        ParseCase{"PathKeptByteForByte",
                  "{text \xC5\x91/\xC3\xA4 b.txt}",
                  {"text:\xC5\x91/\xC3\xA4 b.txt"}},
        ParseCase{"BurstKeepsWhatTheKeyboardBufferHolds",
                  "[0123456789abcdefghij]",
                  {"0123456789abcdef"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct ErrorCase {
  const char* name;
  // A std::string so that a script can hold a NUL. Such a case must give the length: the 17 of
  // NulInPath is 7 characters up to the z, the NUL, 8 for evil.txt and the closing brace.
  std::string script;
  int line;
  // Counted from 1 in characters, not bytes: in "éé{X}" the brace is the fifth byte but stands in
  // column 3. A byte order mark at the start takes up no column.
  int column;
  std::string message;  // a part of the message
};

// Tests are shown by their case name.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class KeyScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Checks the place exactly but only a part of the message, then two rules that hold for all
// messages. In the byte check the cast to unsigned char matters: where char is signed, the bytes
// of a shown "ő" or "…" would be negative and count as control characters.
TEST_P(KeyScriptErrorTest, ReportsWhereAndWhat) {
  const ErrorCase& c = GetParam();
  const KeyScript script = ParseKeyScript(c.script);
  // Stops here when the script was accepted, because the lines below dereference the error.
  ASSERT_TRUE(script.error);
  EXPECT_EQ(script.error->line, c.line);
  EXPECT_EQ(script.error->column, c.column);
  EXPECT_NE(script.error->message.find(c.message), std::string::npos) << script.error->message;
  EXPECT_TRUE(script.steps.empty());  // nothing of a wrong script is played
  // A message never steers the terminal and never grows with the input.
  for (const char byte : script.error->message)
    EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) << script.error->message;
  // Counted in bytes. BracesWithoutEnd feeds in 100001 bytes and must keep to this limit as well.
  EXPECT_LT(script.error->message.size(), 200u);
}

// A fault in a name, a word or an option is placed at the opening brace, a fault in the path at
// the character itself. In ControlInViewPath "{view " takes columns 1 to 6, --yaw=5 takes 7 to 13,
// two blanks and the a follow, and the control character is in column 17. The length cases lie one
// past the limit: 4096 letters against 4095 bytes, 256 against 255. The overlong cases spell
// characters that have a meaning in a script: E0 81 BB carries the bits of 0x7B, the opening
// brace, and must not act as one.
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
        ErrorCase{"TextTakesNoOptions", "{text --scale=3 t.txt}", 1, 1,
                  "{text ...} takes no options: --scale=3 (a path that starts with -- is "
                  "written ./--...)"},
        ErrorCase{"TextTakesNoPrintOption", "{text\t--print t.txt}", 1, 1,
                  "{text ...} takes no options: --print"},
        ErrorCase{"StepsTakeNoOptions", "{steps --scale=3 s.txt}", 1, 1,
                  "{steps ...} takes no options: --scale=3"},
        ErrorCase{"UnknownShotOptionEscaped",
                  "{shot --sc\xEF\xBB\xBF"
                  "ale=2 a.png}",
                  1, 1, "{shot ...}: unknown option --sc\\u{feff}ale=2"},
        ErrorCase{"ByteOrderMarkInAnUnknownNameShown",
                  "{En\xEF\xBB\xBF"
                  "ter}",
                  1, 1, "unknown key or directive {En\\u{feff}ter}"},
        ErrorCase{"StepsWithoutPath", "5{steps}", 1, 2, "{steps} needs a path"},
        ErrorCase{"StepsInsideBurst", "[{steps a.txt}]", 1, 2, "inside a [ ] burst"},
        ErrorCase{"ViewWithoutPath", "{view --yaw=10}", 1, 1, "{view} needs a path"},
        ErrorCase{"ViewPitchBeyondStraightDown", "{view v.png --pitch=-91}", 1, 1,
                  "{view ...}: --pitch takes degrees from -90 to 90: -91"},
        ErrorCase{"ViewYawNotANumber", "{view --yaw=1,5 v.png}", 1, 1,
                  "{view ...}: --yaw takes degrees from -3600 to 3600: 1,5"},
        ErrorCase{"ViewTooSmall", "{view v.png --size=8x8}", 1, 1,
                  "{view ...}: --size takes WIDTHxHEIGHT, each from 16 to 8192: 8x8"},
        ErrorCase{"ViewTooLarge", "{view v.png --size=640x8193}", 1, 1, "8192: 640x8193"},
        ErrorCase{"ViewUnknownOption", "{view --scale=2 v.png}", 1, 1,
                  "{view ...}: unknown option --scale=2"},
        ErrorCase{"ViewInsideBurst", "[{view v.png}]", 1, 2, "inside a [ ] burst"},
        ErrorCase{"ControlInViewPath",
                  "{view --yaw=5  a\x7F"
                  "b.png}",
                  1, 17, "inside { }"},
        ErrorCase{"StepsNotAWordPrefix", "{stepsa.txt}", 1, 1, "unknown key or directive"},
        ErrorCase{"SnapshotInsideBurst", "[1{shot a.png}]", 1, 3, "inside a [ ] burst"},
        ErrorCase{"CharacterNotOnTheKeyboard", "12ő", 1, 3, "U+0151"},
        ErrorCase{"ColumnsCountCharactersNotBytes", "éé{X}", 1, 3, "unknown"},
        ErrorCase{"ControlCharacter", "1\x01", 1, 2, "control character"},
        // UTF-8: only well-formed sequences, each fault named with its bytes.
        ErrorCase{"OverlongDigit", "12\xE0\x80\xB3", 1, 3, "E0 80 B3 is an overlong form"},
        ErrorCase{"OverlongBrace",
                  "\xE0\x81\xBB"
                  "Enter}",
                  1, 1, "E0 81 BB is an overlong form"},
        ErrorCase{"OverlongSlashInPath",
                  "{text a\xE0\x80\xAF"
                  "b}",
                  1, 8, "E0 80 AF"},
        ErrorCase{"OverlongLineBreak", "1\xE0\x80\x8A{X}", 1, 2, "E0 80 8A is an overlong form"},
        ErrorCase{"OverlongTwoBytes", "\xC0\xAF", 1, 1, "C0 AF is an overlong form"},
        ErrorCase{"Surrogate", "1\xED\xA0\x80", 1, 2, "ED A0 80 is a surrogate"},
        ErrorCase{"BeyondUnicode", "\xF4\x90\x80\x80", 1, 1, "F4 90 80 80 is beyond U+10FFFF"},
        ErrorCase{"LeadF5", "\xF5\x80\x80\x80", 1, 1, "beyond U+10FFFF"},
        ErrorCase{"StrayContinuationByte", "a\x80", 1, 2, "byte 80 starts no character"},
        ErrorCase{"ByteFF", "\xFF", 1, 1, "byte FF starts no character"},
        ErrorCase{"CutShortByALetter", "\xE2\x82x", 1, 1, "E2 82 is cut short"},
        ErrorCase{"CutShortAtTheEnd", "1\n\xE2\x82", 2, 1, "E2 82 is cut short"},
        ErrorCase{"InvalidByteInPath",
                  "{text a\xFF"
                  "b.txt}",
                  1, 8, "byte FF"},
        // Line breaks: LF, CR and CR LF are one each; a mark after the start is
        // no key.
        ErrorCase{"LoneCrIsALineBreak", "1\r{X}", 2, 1, "unknown"},
        ErrorCase{"CrLfIsOneLineBreak", "1\r\n{X}", 2, 1, "unknown"},
        ErrorCase{"LfCrIsTwo", "1\n\r{X}", 3, 1, "unknown"},
        ErrorCase{"MixedLineBreaks", "\r\r\n\n{X}", 4, 1, "unknown"},
        ErrorCase{"BraceOpenAtACr", "{Enter\r}", 1, 1, "unclosed {"},
        ErrorCase{"ByteOrderMarkCountsNoColumn", "\xEF\xBB\xBF{X}", 1, 1, "unknown"},
        ErrorCase{"ByteOrderMarkLaterIsNoKey", "1\xEF\xBB\xBF", 1, 2, "U+FEFF"},
        // Paths: control characters and NUL are errors where they stand.
        ErrorCase{"EscInPath", "{text \x1b[31mred}", 1, 7, "control character \\x1b inside { }"},
        ErrorCase{"NulInPath", std::string("{text z\0evil.txt}", 17), 1, 8,
                  "control character \\x00"},
        ErrorCase{"TabInsidePath", "{text a\tb}", 1, 8,
                  "control character \\x09 in a snapshot path"},
        ErrorCase{"C1ControlInPath", "{shot a\xC2\x85}", 1, 8, "control character \\u{85}"},
        ErrorCase{"PathTooLong", "{shot " + std::string(4096, 'a') + "}", 1, 7,
                  "longer than 4095 bytes"},
        ErrorCase{"NameInPathTooLong", "{shot d/" + std::string(256, 'a') + "}", 1, 9,
                  "longer than 255 bytes"},
        ErrorCase{"BracesWithoutEnd", "{" + std::string(100000, 'a'), 1, 1, "{ } longer than"},
        // Messages show input escaped and shortened.
        ErrorCase{"TerminalControlsInAName", "{\x1b[2J\x1b]0;pwned\x07}", 1, 2, "\\x1b"},
        ErrorCase{"LongNameShortened", "{" + std::string(1000, 'a') + "}", 1, 1,
                  std::string(59, 'a') + "a\u2026}"},
        ErrorCase{"DirectionMarkShown", "{\xE2\x80\xAEgnp}", 1, 1, "{\\u{202e}gnp}"},
        // Code page 437 symbols of control codes are keys a person cannot type.
        ErrorCase{"ArrowIsEsc", "1\xE2\x86\x90", 1, 2,
                  "code 27 of code page 437, a control key; write {Esc}"},
        ErrorCase{"NoteIsEnter", "\xE2\x99\xAA", 1, 1, "write {Enter}"},
        ErrorCase{"InverseBulletIsBackspace", "\xE2\x97\x98", 1, 1, "write {Backspace}"},
        ErrorCase{"CircleIsTab", "\xE2\x97\x8B", 1, 1, "write {Tab}"},
        ErrorCase{"SmileyIsCtrlA", "\xE2\x98\xBA", 1, 1, "write {Ctrl-A}"},
        ErrorCase{"RightAngleNoKey", "\xE2\x88\x9F", 1, 1,
                  "code 28 of code page 437, a control key; no key types it"},
        ErrorCase{"HouseIsDel", "\xE2\x8C\x82", 1, 1, "code 127"},
        ErrorCase{"RawEscNamesItsKey", "\x1b", 1, 1,
                  "control character \\x1b is no key; write {Esc}"},
        ErrorCase{"RawBackspaceNamesItsKey", "\b", 1, 1, "write {Backspace}"},
        ErrorCase{"RawDelete", "\x7f", 1, 1, "no key types it"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Line and column keep counting past what 32 bits hold.
TEST(KeyScriptCountersTest, ColumnsPastTwoGibibytes) {
  // The counters are set by hand, as reaching these values with real text would take gigabytes of
  // input.
  ScriptParser parser;
  // Three blanks lead from 0x7FFFFFFE to 0x80000001, the column of the brace, and so past
  // 0x7FFFFFFF, the largest signed 32-bit number. The line has no room left in 32 bits and must
  // come back unchanged.
  parser.column = 0x7FFFFFFE;
  parser.line = 0xFFFFFFFF;
  std::string_view text = "   {X}";
  // ParseStep returns false both for an error and when the text holds no further step, so the
  // error has to be looked up in the parser.
  EXPECT_FALSE(ParseStep(parser, text));
  ASSERT_TRUE(parser.error);
  EXPECT_EQ(parser.error->line, 0xFFFFFFFFu);
  EXPECT_EQ(parser.error->column, 0x80000001u);
}

// A script fed in pieces of any size, split inside UTF-8 sequences, braces
// and bursts, gives what the whole text gives.
TEST(KeyScriptPiecesTest, PiecesOfAnySizeGiveTheSameSteps) {
  // The first script is right and the other three are wrong, each in a way that a cut can hide: a
  // sequence that stops at the end of the input, a brace left open at a CR LF, and an overlong
  // form after a CR LF, where counting the break twice would give the wrong line.
  const std::vector<std::string> scripts = {
      "\xEF\xBB\xBF"
      "3{Enter}\xC3\xA9[12{Esc}]{shot \xC5\x91.png}\r\n{text a b.txt}",
      "12\n\xE2\x82", "{Enter\r\n}", "ab\r\n\xE0\x80\xB3"};
  for (const std::string& whole : scripts) {
    const KeyScript expected = ParseKeyScript(whole);
    // Size 1 cuts between all neighbouring bytes, so inside each sequence, name and CR LF. The
    // larger sizes move the cuts and leave some of these whole.
    for (std::size_t size = 1; size <= 4; ++size) {
      ScriptParser parser;
      KeyScript pieces;
      // The loop ends at the first error, as ParseKeyScript reports one error for the whole text.
      // The last piece may be shorter than size; substr cuts it at the end.
      for (std::size_t at = 0; at < whole.size() && !parser.error; at += size) {
        // The view is made before substr is called: whole.substr would return a temporary string,
        // and piece would point to characters that no longer exist. A piece can hold several steps
        // or none, so the loop below asks until ParseStep returns false, and the parser carries
        // what is unfinished over to the next piece.
        std::string_view piece = std::string_view(whole).substr(at, size);
        while (ParseStep(parser, piece)) pieces.steps.push_back(parser.step);
      }
      // Has to come after the last piece, since only the end of the input shows that E2 82 in the
      // second script is cut short. It also runs after an earlier error, which must then still be
      // the one compared below.
      FinishScript(parser);
      // Steps before the fault were collected as they came, in the second script 1 and 2.
      // ParseKeyScript returns no steps for a wrong script, so they are dropped before the
      // comparison.
      if (parser.error) pieces.steps.clear();
      EXPECT_EQ(Describe(pieces), Describe(expected)) << whole << " in pieces of " << size;
      // Stops on a difference, because the block below dereferences both errors after testing only
      // the parser's.
      ASSERT_EQ(parser.error.has_value(), expected.error.has_value());
      if (parser.error) {
        EXPECT_EQ(parser.error->line, expected.error->line);
        EXPECT_EQ(parser.error->column, expected.error->column);
        EXPECT_EQ(parser.error->message, expected.error->message);
      }
    }
  }
}

struct ShownCase {
  const char* name;
  // A std::string, as the Nul case has a NUL in the middle and gives its length, 3.
  std::string input;
  std::string shown;
};

// Tests are shown by their case name.
void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

class ShownTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, EscapesAndShortens) {
  EXPECT_EQ(ShownText(GetParam().input), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownTextTest,
    ::testing::Values(ShownCase{"PlainTextAsItIs", "a\xC5\x91.png", "a\xC5\x91.png"},
                      ShownCase{"TerminalControls", "\x1b[2J\x07", "\\x1b[2J\\x07"},
                      ShownCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                      ShownCase{"Delete", "\x7f", "\\x7f"},
                      ShownCase{"C1Control",
                                "\xC2\x9B"
                                "2J",
                                "\\u{9b}2J"},
                      ShownCase{"DirectionOverride", "\xE2\x80\xAE", "\\u{202e}"},
                      ShownCase{"ByteOrderMarkInside",
                                "a\xEF\xBB\xBF"
                                "b",
                                "a\\u{feff}b"},
                      ShownCase{"IllFormedBytes", "\xE0\x80\xB3\xFF", "\\xe0\\x80\\xb3\\xff"},
                      ShownCase{"Backslash", "a\\x1b", "a\\\\x1b"},
                      ShownCase{"LongInputShortened", std::string(61, 'x'),
                                std::string(60, 'x') + "\u2026"},
                      ShownCase{"SixtyCharactersKept", std::string(60, 'x'), std::string(60, 'x')}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace lokatrix
