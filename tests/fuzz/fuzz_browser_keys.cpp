// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: the page's keydown mapping (platform/web/browser_keys). Each
// input is a modifier byte, then the event's `key` and `code` as arbitrary
// bytes split at the first 0 byte. Whatever they hold, the meaning must be
// one of the three actions; a key given to the program must be a character
// key of a printable code page 437 character (or Backspace, Enter, Esc) or an
// extended key, never both; Ctrl, Alt or Meta without AltGr must leave the
// key to the browser, except Alt+Enter; and `code` must change nothing but
// the keypad's Enter.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/web/browser_keys.h"
#include "screen/cp437.h"
#include "tests/fuzz/fuzz_require.h"

namespace {

using namespace lokatrix;

bool SameMeaning(const KeyDownMeaning& a, const KeyDownMeaning& b) {
  return a.action == b.action && a.key.code == b.key.code && a.key.scan == b.key.scan;
}

bool IsAltGraph(unsigned modifiers) {
  const unsigned ctrl_alt = kModifierCtrl | kModifierAlt;
  return (modifiers & kModifierAltGraph) != 0 ||
         (modifiers & (ctrl_alt | kModifierMeta)) == ctrl_alt;
}

void CheckKeyForTheProgram(std::string_view key, Key given) {
  Require((given.code == 0) != (given.scan == 0),
          "neither or both a character and an extended key");
  if (given.code == 0) return;
  if (given.code == kBackspace || given.code == kEnter || given.code == kEscape) return;
  Require(given.code >= 0x20 && given.code != 0x7F, "a control code given as a character");
  // A character key comes from a key that names exactly that one character.
  std::string_view rest = key;
  const char32_t character = TakeUtf8(rest);
  Require(rest.empty() && Cp437FromUnicode(character) == given.code,
          "a character key the event's key does not name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned modifiers = data[0] & 31;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('\0');
  const std::string_view key = rest.substr(0, split);
  const std::string_view code = split == std::string_view::npos ? "" : rest.substr(split + 1);
  const KeyDownMeaning meaning = MeaningOfKeyDown(key, code, modifiers);
  Require(meaning.action == KeyDownAction::kLeaveToBrowser ||
              meaning.action == KeyDownAction::kGiveToProgram ||
              meaning.action == KeyDownAction::kToggleFullScreen,
          "no such action");
  if (meaning.action == KeyDownAction::kGiveToProgram) CheckKeyForTheProgram(key, meaning.key);
  const bool enter = key == "Enter" || code == "NumpadEnter";
  const bool combination = (modifiers & (kModifierCtrl | kModifierAlt | kModifierMeta)) != 0;
  if (combination && !IsAltGraph(modifiers)) {
    const bool alt_enter = enter && (modifiers & kModifierAlt) != 0;
    Require(meaning.action ==
                (alt_enter ? KeyDownAction::kToggleFullScreen : KeyDownAction::kLeaveToBrowser),
            "a Ctrl, Alt or Meta combination is not left to the browser");
  }
  if (code != "NumpadEnter")
    Require(SameMeaning(meaning, MeaningOfKeyDown(key, "", modifiers)),
            "the key's place changed its meaning");
  return 0;
}
