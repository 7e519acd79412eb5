// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/browser_keys.h"

#include "screen/cp437.h"

namespace lokatrix {

namespace {

struct KeyOfName {
  std::string_view name;
  Key key;
};

// The keys that type no character, by the browser's name for them. The
// keypad with NumLock off gives the same names ("Home", "ArrowUp" ...);
// its 5 then gives "Clear", which a PC keyboard buffer never sees. Tab is
// left out: the program does nothing with it, and the browser moves the
// focus with it, so that a keyboard reaches the page's buttons.
constexpr KeyOfName kNamedKeys[] = {
    {"Backspace", CharacterKey(kBackspace)},  {"Enter", CharacterKey(kEnter)},
    {"Escape", CharacterKey(kEscape)},        {"ArrowUp", ExtendedKey(kScanUp)},
    {"ArrowDown", ExtendedKey(kScanDown)},    {"ArrowLeft", ExtendedKey(kScanLeft)},
    {"ArrowRight", ExtendedKey(kScanRight)},  {"Home", ExtendedKey(kScanHome)},
    {"End", ExtendedKey(kScanEnd)},           {"PageUp", ExtendedKey(kScanPageUp)},
    {"PageDown", ExtendedKey(kScanPageDown)}, {"Insert", ExtendedKey(kScanInsert)},
    {"Delete", ExtendedKey(kScanDelete)},
};

constexpr KeyDownMeaning kToBrowser{};

KeyDownMeaning ToProgram(Key key) { return {KeyDownAction::kGiveToProgram, key}; }

// Ctrl together with Alt, without Meta, is AltGr on some systems: the key
// then types the character it names.
bool IsAltGraph(unsigned modifiers) {
  if ((modifiers & kModifierAltGraph) != 0) return true;
  const unsigned ctrl_alt = kModifierCtrl | kModifierAlt;
  return (modifiers & (ctrl_alt | kModifierMeta)) == ctrl_alt;
}

// The code page 437 character the key names, when it names exactly one
// character that a PC would type (not a control code).
KeyDownMeaning TypedCharacter(std::string_view key) {
  if (key.empty()) return kToBrowser;
  std::string_view rest = key;
  const char32_t character = TakeUtf8(rest);
  if (!rest.empty()) return kToBrowser;
  const int code = Cp437FromUnicode(character);
  if (code < ' ' || code == 127) return kToBrowser;
  return ToProgram(CharacterKey(static_cast<unsigned char>(code)));
}

}  // namespace

KeyDownMeaning MeaningOfKeyDown(std::string_view key, std::string_view code, unsigned modifiers) {
  const bool enter = key == "Enter" || code == "NumpadEnter";
  const bool alt_graph = IsAltGraph(modifiers);
  if (enter && (modifiers & kModifierAlt) != 0 && !alt_graph) {
    return {KeyDownAction::kToggleFullScreen, {}};
  }
  // Every combination with Ctrl, Alt or Meta is the browser's or the
  // system's, except the characters AltGr types.
  const bool combination = (modifiers & (kModifierCtrl | kModifierAlt | kModifierMeta)) != 0;
  if (combination && !alt_graph) return kToBrowser;
  if (enter) return ToProgram(CharacterKey(kEnter));
  for (const KeyOfName& named : kNamedKeys) {
    if (named.name == key) return ToProgram(named.key);
  }
  return TypedCharacter(key);
}

}  // namespace lokatrix
