// SPDX-License-Identifier: GPL-2.0-or-later
// The page's keydown events turned into PC keys, without a browser.

#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace lokatrix {
namespace {

// Checks how a browser's keydown event, given as its key string, its code string and its modifier
// bits, becomes an action and, where the program is to get it, a PC key. Each row of the table
// runs once through the parameterized test, which calls MeaningOfKeyDown and turns the resulting
// key into text with KeyTextOf. Expected keys come in two forms: one byte for a character code, or
// a zero byte and a scan code for an extended key.
KeyText Character(unsigned char code) { return KeyText(1, static_cast<char>(code)); }
// Built from single characters, because a C string literal would end at the zero byte and give an
// empty text. Extended(72) is the pair 0, 72, so it can't be mistaken for Character(72), the
// letter H.
KeyText Extended(unsigned char scan) { return KeyText{'\0', static_cast<char>(scan)}; }

constexpr unsigned kNone = 0;
constexpr unsigned kShift = kModifierShift;
constexpr unsigned kCtrl = kModifierCtrl;
constexpr unsigned kAlt = kModifierAlt;
constexpr unsigned kMeta = kModifierMeta;
constexpr unsigned kAltGr = kModifierAltGraph;

// One keydown and what it must mean. The name becomes part of the test's name, so it has to be
// unique in the table and made of letters, digits and underscores.
struct KeyDownCase {
  const char* name;
  const char* key;
  const char* code;
  unsigned modifiers;
  // Decides whether key_text is looked at: rows with another action leave that field empty.
  KeyDownAction action;
  // The key the program gets, for kGiveToProgram.
  std::optional<KeyText> key_text;
};

// GoogleTest finds this through the namespace of the struct and uses it in its messages; without
// it a failing row would be printed as raw bytes.
void PrintTo(const KeyDownCase& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const testing::TestParamInfo<KeyDownCase>& param_info) {
  return param_info.param.name;
}

class KeyDownTest : public testing::TestWithParam<KeyDownCase> {};

TEST_P(KeyDownTest, MeansWhatAPcKeyboardWould) {
  const KeyDownCase& c = GetParam();
  const KeyDownMeaning meaning = MeaningOfKeyDown(c.key, c.code, c.modifiers);
  ASSERT_EQ(meaning.action, c.action);
  // Only this action has a key to compare. Each kGiveToProgram row must fill key_text, since it is
  // dereferenced without a check.
  if (c.action == KeyDownAction::kGiveToProgram) {
    EXPECT_EQ(KeyTextOf(meaning.key), *c.key_text);
  }
}

constexpr KeyDownAction kProgram = KeyDownAction::kGiveToProgram;
constexpr KeyDownAction kBrowser = KeyDownAction::kLeaveToBrowser;
constexpr KeyDownAction kFullScreen = KeyDownAction::kToggleFullScreen;

// Several rows differ from a neighbour in one thing, and that is what they pin down. "1" and "End"
// both come from Numpad1, but expect the character 1 and the scan code 79. é arrives as the UTF-8
// bytes C3 A9 and expects 130, its code page 437 code, while ő has no code there and is left to
// the browser. Ctrl with Alt counts as AltGr and types "@", but with Meta added the press goes to
// the browser.
const KeyDownCase kKeyDownCases[] = {
    // Characters, as the layout types them.
    {"Digit", "7", "Digit7", kNone, kProgram, Character('7')},
    {"Comma", ",", "Comma", kNone, kProgram, Character(',')},
    {"Point", ".", "Period", kNone, kProgram, Character('.')},
    {"SmallI", "i", "KeyI", kNone, kProgram, Character('i')},
    {"CapitalIWithShift", "I", "KeyI", kShift, kProgram, Character('I')},
    {"SpaceKeepsThePageFromScrolling", " ", "Space", kNone, kProgram, Character(' ')},
    {"HungarianZeroKeyLeftOfOne", "0", "Backquote", kNone, kProgram, Character('0')},
    {"EAcute", "\xC3\xA9", "Semicolon", kNone, kProgram, Character(130)},
    {"OWithDoubleAcuteMissingFromCodePage", "\xC5\x91", "BracketLeft", kNone, kBrowser, {}},
    {"LeftArrowSymbolIsNotEsc", "\xE2\x86\x90", "KeyY", kAltGr, kBrowser, {}},
    {"AltGrTypesItsCharacter", "@", "KeyV", kAltGr, kProgram, Character('@')},
    {"AltGrAsCtrlAlt", "@", "KeyV", kCtrl | kAlt, kProgram, Character('@')},
    // The keypad: NumLock on types, NumLock off navigates, by the layout's
    // decimal separator.
    {"KeypadDigitNumLockOn", "1", "Numpad1", kNone, kProgram, Character('1')},
    {"KeypadDigitNumLockOff", "End", "Numpad1", kNone, kProgram, Extended(79)},
    {"Keypad8NumLockOff", "ArrowUp", "Numpad8", kNone, kProgram, Extended(72)},
    {"Keypad5NumLockOff", "Clear", "Numpad5", kNone, kBrowser, {}},
    {"KeypadCommaLayout", ",", "NumpadDecimal", kNone, kProgram, Character(',')},
    {"KeypadPointLayout", ".", "NumpadDecimal", kNone, kProgram, Character('.')},
    {"KeypadDecimalNumLockOff", "Delete", "NumpadDecimal", kNone, kProgram, Extended(83)},
    {"KeypadEnter", "Enter", "NumpadEnter", kNone, kProgram, Character(13)},
    // Keys that type no character; the page never acts on them.
    {"Enter", "Enter", "Enter", kNone, kProgram, Character(13)},
    {"ShiftEnter", "Enter", "Enter", kShift, kProgram, Character(13)},
    {"Backspace", "Backspace", "Backspace", kNone, kProgram, Character(8)},
    {"Tab", "Tab", "Tab", kNone, kBrowser, {}},
    {"ShiftTab", "Tab", "Tab", kShift, kBrowser, {}},
    {"Esc", "Escape", "Escape", kNone, kProgram, Character(27)},
    {"Up", "ArrowUp", "ArrowUp", kNone, kProgram, Extended(72)},
    {"Down", "ArrowDown", "ArrowDown", kNone, kProgram, Extended(80)},
    {"Left", "ArrowLeft", "ArrowLeft", kNone, kProgram, Extended(75)},
    {"Right", "ArrowRight", "ArrowRight", kNone, kProgram, Extended(77)},
    {"Home", "Home", "Home", kNone, kProgram, Extended(71)},
    {"PageDown", "PageDown", "PageDown", kNone, kProgram, Extended(81)},
    {"Insert", "Insert", "Insert", kNone, kProgram, Extended(82)},
    // Alt+Enter is full screen, also from the keypad.
    {"AltEnter", "Enter", "Enter", kAlt, kFullScreen, {}},
    {"AltKeypadEnter", "Enter", "NumpadEnter", kAlt, kFullScreen, {}},
    {"CtrlAltEnterIsNotFullScreen", "Enter", "Enter", kCtrl | kAlt, kProgram, Character(13)},
    // The browser's and the system's shortcuts.
    {"ReloadF5", "F5", "F5", kNone, kBrowser, {}},
    {"FullScreenF11", "F11", "F11", kNone, kBrowser, {}},
    {"DeveloperToolsF12", "F12", "F12", kNone, kBrowser, {}},
    {"CtrlR", "r", "KeyR", kCtrl, kBrowser, {}},
    {"CtrlPlus", "+", "Equal", kCtrl | kShift, kBrowser, {}},
    {"CtrlMinus", "-", "Minus", kCtrl, kBrowser, {}},
    {"CtrlZero", "0", "Digit0", kCtrl, kBrowser, {}},
    {"CtrlShiftI", "I", "KeyI", kCtrl | kShift, kBrowser, {}},
    {"MetaI", "i", "KeyI", kMeta, kBrowser, {}},
    {"CtrlBackspace", "Backspace", "Backspace", kCtrl, kBrowser, {}},
    {"CtrlTab", "Tab", "Tab", kCtrl, kBrowser, {}},
    {"AltLeftIsBack", "ArrowLeft", "ArrowLeft", kAlt, kBrowser, {}},
    {"AltDigit", "1", "Digit1", kAlt, kBrowser, {}},
    {"CtrlAltMetaIsNotAltGr", "i", "KeyI", kCtrl | kAlt | kMeta, kBrowser, {}},
    // Keys a PC keyboard buffer never sees.
    {"Shift", "Shift", "ShiftLeft", kShift, kBrowser, {}},
    {"NumLock", "NumLock", "NumLock", kNone, kBrowser, {}},
    {"DeadKey", "Dead", "Equal", kNone, kBrowser, {}},
    {"Unidentified", "Unidentified", "", kNone, kBrowser, {}},
    {"EmptyKey", "", "", kNone, kBrowser, {}},
};

// Makes one test of each row, so a new row needs no other change.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDownTest, testing::ValuesIn(kKeyDownCases), CaseName);

}  // namespace
}  // namespace lokatrix
