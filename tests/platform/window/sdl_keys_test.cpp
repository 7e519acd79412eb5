// SPDX-License-Identifier: GPL-2.0-or-later
// The window's keyboard events turned into PC keys, without a window.

#include "platform/window/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "screen/cp437.h"

namespace lokatrix {
namespace {

// Builds SDL keyboard events by hand and checks the PC keys they become, at three levels:
// KeyOfKeyPress for one press, PushTypedText for typed UTF-8, and ReadKeyEvent for a run of
// events, with a KeyReader carrying state from one to the next. A press gives its key at once, or
// gives none and leaves the character to the text event after it. A keypad press that could mean
// either is held back until a later event or ReleaseHeldKey settles it, so ReleaseHeldKey has to
// follow the last event.
SDL_Keysym Keysym(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  SDL_Keysym keysym{};
  keysym.sym = sym;
  keysym.scancode = scancode;
  keysym.mod = mod;
  return keysym;
}

// The defaults make a first press without modifiers; a repeat of 1 marks one that the system sends
// while the key is held down.
SDL_Event KeyPress(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                   Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat;
  event.key.keysym = Keysym(sym, scancode, mod);
  return event;
}

// Both the type and the state are changed, as SDL sets both on a release.
SDL_Event KeyRelease(SDL_Keycode sym, SDL_Scancode scancode) {
  SDL_Event event = KeyPress(sym, scancode);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  return event;
}

SDL_Event TextInput(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The texts used here are much shorter than the array, and strncpy fills the rest of its range
  // with zeros, which ends the string.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// Every key waiting in the buffer, as key texts, oldest first.
std::vector<KeyText> TakeAll(KeyBuffer& keys) {
  // Empties the buffer, so a second call gives only the keys that have come since.
  std::vector<KeyText> texts;
  while (HasKey(keys)) texts.push_back(KeyTextOf(TakeKey(keys)));
  return texts;
}

KeyText Character(unsigned char code) { return KeyText(1, static_cast<char>(code)); }
// The leading zero byte keeps navigation keys apart from characters: the keypad's 8 is the text
// "8" when it types and the pair 0, 72 when it means Up.
KeyText Extended(unsigned char scan) { return KeyText{'\0', static_cast<char>(scan)}; }

// Serves all three tables, as it needs no more of a row than a field called name.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param_info) {
  return param_info.param.name;
}

struct KeyPressCase {
  const char* name;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  Uint16 mod;
  // Empty when the press alone gives no key, either because its character comes as text input or
  // because it has no PC key.
  std::optional<KeyText> key;
};

// Makes GoogleTest print the row's name in its messages instead of the bytes of the struct.
void PrintTo(const KeyPressCase& c, std::ostream* out) { *out << c.name; }

class KeyPressTest : public testing::TestWithParam<KeyPressCase> {};

TEST_P(KeyPressTest, GivesThePcKey) {
  const KeyPressCase& c = GetParam();
  const std::optional<Key> key = KeyOfKeyPress(Keysym(c.sym, c.scancode, c.mod));
  // Ends the test if only one side has a key, so the comparison below never reads an empty
  // optional.
  ASSERT_EQ(key.has_value(), c.key.has_value());
  if (key) {
    EXPECT_EQ(KeyTextOf(*key), *c.key);
  }
}

// The state of NumLock must not change the answer at this level: Keypad0 with it on still expects
// Insert, because only the text event can show that a digit was typed.
constexpr Uint16 kNumLock = KMOD_NUM;
constexpr Uint16 kShift = KMOD_LSHIFT;

// Ctrl with a letter gives the letter's place in the alphabet, so C is 3 and Z is 26. The key code
// goes first: SDLK_z on the key where a US layout has Y is still 26. The Cyrillic letter 0x0441 is
// no Latin letter, so its scan code, that of C, decides and gives 3. The ö on the semicolon key is
// a letter by neither measure and gives nothing. F1 to F10 follow one another from 59 to 68, while
// F11 and F12 are 133 and 134.
const KeyPressCase kKeyPressCases[] = {
    // Keys that type no character.
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, Character(8)},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, Character(9)},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, Character(13)},
    {"KeypadEnter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, kNumLock, Character(13)},
    {"CtrlEnter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, Character(13)},
    {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, Character(27)},
    {"ShiftEsc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kShift, Character(27)},
    // Extended keys: code 0 and the PC scan code.
    {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, Extended(72)},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, Extended(80)},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, Extended(75)},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, kNumLock, Extended(77)},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, Extended(71)},
    {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, Extended(79)},
    {"PageUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, Extended(73)},
    {"PageDown", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Extended(81)},
    {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, Extended(82)},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, Extended(83)},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, Extended(59)},
    {"F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, Extended(63)},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, Extended(68)},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, Extended(133)},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, Extended(134)},
    // Ctrl+letter, also on a layout without Latin letters; not with Alt,
    // which is how some systems report AltGr.
    {"CtrlA", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, Character(1)},
    {"CtrlC", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, Character(3)},
    {"RightCtrlShiftC", SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL | kShift, Character(3)},
    {"CtrlZ", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, Character(26)},
    {"CtrlZOnGermanPlace", SDLK_z, SDL_SCANCODE_Y, KMOD_LCTRL, Character(26)},
    {"CtrlCyrillicEs", 0x0441, SDL_SCANCODE_C, KMOD_LCTRL, Character(3)},
    {"AltGrAsCtrlAltQ", SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT, std::nullopt},
    {"CtrlDigit", SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, std::nullopt},
    {"CtrlUmlaut", 0x00F6, SDL_SCANCODE_SEMICOLON, KMOD_LCTRL, std::nullopt},
    // Characters come from text input, not from the key press.
    {"Letter", SDLK_c, SDL_SCANCODE_C, KMOD_NONE, std::nullopt},
    {"ShiftLetter", SDLK_c, SDL_SCANCODE_C, kShift, std::nullopt},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, std::nullopt},
    {"Digit", SDLK_5, SDL_SCANCODE_5, KMOD_NONE, std::nullopt},
    {"Comma", SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_NONE, std::nullopt},
    // The keypad gives its navigation keys; where the system types a digit
    // instead, the text input that follows replaces them.
    {"Keypad8", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, Extended(72)},
    {"Keypad2", SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE, Extended(80)},
    {"Keypad4", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, Extended(75)},
    {"Keypad6", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NONE, Extended(77)},
    {"Keypad7", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, Extended(71)},
    {"Keypad1", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, Extended(79)},
    {"Keypad9", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NONE, Extended(73)},
    {"Keypad3", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, Extended(81)},
    {"Keypad0", SDLK_KP_0, SDL_SCANCODE_KP_0, kNumLock, Extended(82)},
    {"KeypadDecimal", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, Extended(83)},
    {"Keypad5", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, std::nullopt},
    {"KeypadDivide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, std::nullopt},
    // Keys a PC keyboard buffer never sees.
    {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, std::nullopt},
    {"CtrlBreak", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL, std::nullopt},
    {"Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kShift, std::nullopt},
    {"Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, std::nullopt},
    {"NumLock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, kNumLock, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyPressTest, testing::ValuesIn(kKeyPressCases),
                         CaseName<KeyPressCase>);

// A typed UTF-8 text and the character codes it must put in the buffer, in order. An empty list
// means that no character of the text gets through.
struct TypedTextCase {
  const char* name;
  const char* utf8;
  std::vector<int> codes;
};

void PrintTo(const TypedTextCase& c, std::ostream* out) { *out << c.name; }

class TypedTextTest : public testing::TestWithParam<TypedTextCase> {};

// Typed text gives the code page 437 characters it holds.
TEST_P(TypedTextTest, GivesCodePage437Codes) {
  const TypedTextCase& c = GetParam();
  KeyBuffer keys;
  // Goes straight to the buffer without a KeyReader, so no earlier press can swallow the text.
  PushTypedText(c.utf8, keys);
  std::vector<KeyText> expected;
  for (const int code : c.codes) expected.push_back(Character(static_cast<unsigned char>(code)));
  EXPECT_EQ(TakeAll(keys), expected);
}

// Code page 437 draws ← at 27, → at 26 and ⌂ at 127, codes that as keys mean Esc, Ctrl+Z and a
// delete character. Typing the symbol must not press such a key, so these rows expect nothing. The
// literal in DroppedCharacterKeepsTheRest is split because the b would otherwise be read as one
// more digit of the escape \xAC.
const TypedTextCase kTypedTextCases[] = {
    {"Letter", "x", {'x'}},
    {"CapitalLetter", "I", {'I'}},
    {"Space", " ", {' '}},
    {"Comma", ",", {','}},
    {"Period", ".", {'.'}},
    {"Digit", "7", {'7'}},
    {"EAcute", "\xC3\xA9", {130}},  // é
    {"AAcute", "\xC3\xA1", {160}},  // á
    {"Half", "\xC2\xBD", {171}},    // ½
    {"Several", "ab", {'a', 'b'}},
    {"OWithDoubleAcuteMissingFromCodePage", "\xC5\x91", {}},  // ő
    {"EuroMissingFromCodePage", "\xE2\x82\xAC", {}},          // €
    {"LeftArrowSymbolIsNotEsc", "\xE2\x86\x90", {}},          // ←
    {"RightArrowSymbolIsNotCtrlZ", "\xE2\x86\x92", {}},       // →
    {"HouseSymbolIsNotDelete", "\xE2\x8C\x82", {}},           // ⌂
    {"DroppedCharacterKeepsTheRest",
     "a\xE2\x82\xAC"
     "b",
     {'a', 'b'}},
    {"BrokenUtf8", "\xFF", {}},
};

INSTANTIATE_TEST_SUITE_P(Text, TypedTextTest, testing::ValuesIn(kTypedTextCases),
                         CaseName<TypedTextCase>);

// A run of window events as they arrive, read in order.
class KeyEventsTest : public testing::Test {
 protected:
  // Reads the events; returns how many asked for the action.
  int Read(const std::vector<SDL_Event>& events,
           WindowAction action = WindowAction::kToggleFullScreen) {
    // A keypad key pressed last is not let out here, so a test that ends with one has to call
    // ReleaseHeldKey itself. The reader and the buffer keep their state from one call to the next.
    int toggles = 0;
    for (const SDL_Event& event : events) {
      toggles += ReadKeyEvent(reader, event, keys) == action ? 1 : 0;
    }
    return toggles;
  }

  // GoogleTest makes a new fixture for each test, so both start out fresh every time.
  KeyReader reader;
  KeyBuffer keys;
};

// The press gives no key of its own, the text gives the x, and the release adds nothing.
TEST_F(KeyEventsTest, PrintableKeyGivesItsTextOnce) {
  Read({KeyPress(SDLK_x, SDL_SCANCODE_X), TextInput("x"), KeyRelease(SDLK_x, SDL_SCANCODE_X)});
  EXPECT_EQ(TakeAll(keys), std::vector<KeyText>{"x"});
}

// Ctrl+C has already given code 3 and Enter code 13 when their texts arrive, so the texts are
// dropped. Otherwise one press would count as two keys.
TEST_F(KeyEventsTest, PressThatGaveAKeyGivesNoTextBesides) {
  Read({KeyPress(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), TextInput("c"),
        KeyPress(SDLK_RETURN, SDL_SCANCODE_RETURN), TextInput("\r")});
  EXPECT_EQ(TakeAll(keys), (std::vector<KeyText>{Character(3), Character(13)}));
}

// Dropping a text applies to the press that gave the key and no further. Up is followed by another
// press and Enter by its release, and either one ends it, so "a" and "b" are both kept.
TEST_F(KeyEventsTest, TextOfTheNextPressIsKept) {
  Read({KeyPress(SDLK_UP, SDL_SCANCODE_UP), KeyPress(SDLK_a, SDL_SCANCODE_A), TextInput("a"),
        KeyPress(SDLK_RETURN, SDL_SCANCODE_RETURN), KeyRelease(SDLK_RETURN, SDL_SCANCODE_RETURN),
        TextInput("b")});
  EXPECT_EQ(TakeAll(keys), (std::vector<KeyText>{Extended(72), "a", Character(13), "b"}));
}

// One keypad press, with or without a text event after it, and the single key it must come to; key
// is empty when there is none.
struct KeypadCase {
  const char* name;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  const char* text;  // what the system typed for the press, if anything
  std::optional<KeyText> key;
};

void PrintTo(const KeypadCase& c, std::ostream* out) { *out << c.name; }

class KeypadTest : public testing::TestWithParam<KeypadCase> {};

// Whether the keypad types is up to the system's NumLock and Shift, which
// the text input after the press shows; the press gives one key either way:
// the typed character or the navigation key.
TEST_P(KeypadTest, CharacterOrNavigation) {
  const KeypadCase& c = GetParam();
  KeyReader reader;
  KeyBuffer keys;
  // The events stand in the order they would arrive: the press, the text if there is one, then the
  // release.
  std::vector<SDL_Event> events{KeyPress(c.sym, c.scancode)};
  if (c.text != nullptr) events.push_back(TextInput(c.text));
  events.push_back(KeyRelease(c.sym, c.scancode));
  for (const SDL_Event& event : events) ReadKeyEvent(reader, event, keys);
  // Lets out a navigation key that is still held. Where the text has already replaced it, this
  // call must not add a second key.
  ReleaseHeldKey(reader, keys);
  std::vector<KeyText> expected;
  if (c.key) expected.push_back(*c.key);
  EXPECT_EQ(TakeAll(keys), expected);
}

// Most keys come as a pair of rows, with the text and without: the same press of 8 gives "8" or
// the scan code 72. The decimal key takes its comma or point from the text and not from the key
// code. Enter is different, as its press gives code 13 by itself and the "\r" after it must add
// nothing.
const KeypadCase kKeypadCases[] = {
    {"EightTyped", SDLK_KP_8, SDL_SCANCODE_KP_8, "8", "8"},
    {"EightAsUp", SDLK_KP_8, SDL_SCANCODE_KP_8, nullptr, Extended(72)},
    {"ZeroTyped", SDLK_KP_0, SDL_SCANCODE_KP_0, "0", "0"},
    {"ZeroAsInsert", SDLK_KP_0, SDL_SCANCODE_KP_0, nullptr, Extended(82)},
    {"DecimalTypedOnHungarianLayout", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, ",", ","},
    {"DecimalTypedOnUsLayout", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, ".", "."},
    {"DecimalAsDelete", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, nullptr, Extended(83)},
    {"FiveTyped", SDLK_KP_5, SDL_SCANCODE_KP_5, "5", "5"},
    {"FiveWithoutNumLock", SDLK_KP_5, SDL_SCANCODE_KP_5, nullptr, std::nullopt},
    {"Divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, "/", "/"},
    {"Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "\r", Character(13)},
};

INSTANTIATE_TEST_SUITE_P(Keypad, KeypadTest, testing::ValuesIn(kKeypadCases), CaseName<KeypadCase>);

TEST_F(KeyEventsTest, KeypadKeyWaitsUntilTheEventsAreRead) {
  Read({KeyPress(SDLK_KP_2, SDL_SCANCODE_KP_2)});
  // If Down were in the buffer already, the program could take it before a text "2" came to
  // replace it.
  EXPECT_FALSE(HasKey(keys));
  ReleaseHeldKey(reader, keys);
  // The second call finds nothing held and must not give the key again.
  ReleaseHeldKey(reader, keys);
  EXPECT_EQ(TakeAll(keys), std::vector<KeyText>{Extended(80)});
}

// The first 4 gets no text, so the next press lets it out as Left, 75. The second 4 is replaced by
// its text. Up is given at once, and the 6 stays held until ReleaseHeldKey gives it as Right, 77.
TEST_F(KeyEventsTest, KeypadKeysKeepTheirOrder) {
  Read({KeyPress(SDLK_KP_4, SDL_SCANCODE_KP_4), KeyPress(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM),
        TextInput("4"), KeyPress(SDLK_UP, SDL_SCANCODE_UP),
        KeyPress(SDLK_KP_6, SDL_SCANCODE_KP_6)});
  ReleaseHeldKey(reader, keys);
  EXPECT_EQ(TakeAll(keys), (std::vector<KeyText>{Extended(75), "4", Extended(72), Extended(77)}));
}

// Repeats reach the buffer both ways: Backspace through the repeated press alone, the digit
// through the text that comes with each press.
TEST_F(KeyEventsTest, HeldKeyRepeats) {
  Read({KeyPress(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
        KeyPress(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 1),
        KeyPress(SDLK_5, SDL_SCANCODE_5), TextInput("5"),
        KeyPress(SDLK_5, SDL_SCANCODE_5, KMOD_NONE, 1), TextInput("5")});
  EXPECT_EQ(TakeAll(keys), (std::vector<KeyText>{Character(8), Character(8), "5", "5"}));
}

TEST_F(KeyEventsTest, AltEnterTogglesFullScreenOncePerPressAndIsNoKey) {
  const int toggles =
      Read({KeyPress(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
            KeyPress(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 1),
            KeyPress(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT), TextInput("i")});
  // Three presses count as two toggles, one for each Enter key. The repeat in between is ignored,
  // or holding the keys would switch the window back and forth.
  EXPECT_EQ(toggles, 2);
  // The text after the toggle is a press of its own.
  EXPECT_EQ(TakeAll(keys), std::vector<KeyText>{"i"});
}

TEST_F(KeyEventsTest, ShiftAltEnterTogglesTheScalingNotFullScreenAndIsNoKey) {
  const std::vector<SDL_Event> presses{
      KeyPress(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LSHIFT),
      KeyPress(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LSHIFT, 1),
      KeyPress(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT | KMOD_RSHIFT)};
  EXPECT_EQ(Read(presses, WindowAction::kToggleScaling), 2);
  // The same presses are read again and counted for the other action, which none of them may ask
  // for.
  EXPECT_EQ(Read(presses, WindowAction::kToggleFullScreen), 0);
  EXPECT_TRUE(TakeAll(keys).empty());
}

TEST_F(KeyEventsTest, KeysBeyondSixteenAreDroppedWithoutWaiting) {
  std::vector<SDL_Event> events;
  // Ten Downs and ten digits make twenty keys for a buffer that holds sixteen. Places 0 to 9 go to
  // the Downs and 10 to 15 to the digits 0 to 5. The digits 6 to 9 are lost, so it is the newest
  // keys that are dropped and not the oldest.
  for (int i = 0; i < 10; ++i) events.push_back(KeyPress(SDLK_DOWN, SDL_SCANCODE_DOWN));
  for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
    // SDL's key codes for the digits follow one another, so the distance from '0' picks the right
    // one. The scan code is the same for all ten, as the key comes from the text.
    events.push_back(KeyPress(SDLK_0 + (digit[0] - '0'), SDL_SCANCODE_0));
    events.push_back(TextInput(digit));
  }
  Read(events);
  const std::vector<KeyText> taken = TakeAll(keys);
  // Has to stop the test on failure, since the lines below index up to place 15.
  ASSERT_EQ(taken.size(), KeyBuffer::kCapacity);
  EXPECT_EQ(taken[9], Extended(80));
  EXPECT_EQ(taken[10], "0");
  EXPECT_EQ(taken[15], "5");
}

}  // namespace
}  // namespace lokatrix
