// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/sdl_keys.h"

#include <span>

#include "screen/cp437.h"

namespace lokatrix {

namespace {

struct ScanOfKey {
  SDL_Keycode key;
  unsigned char scan;
};

constexpr ScanOfKey kExtendedKeys[] = {
    {SDLK_UP, kScanUp},         {SDLK_DOWN, kScanDown},
    {SDLK_LEFT, kScanLeft},     {SDLK_RIGHT, kScanRight},
    {SDLK_HOME, kScanHome},     {SDLK_END, kScanEnd},
    {SDLK_PAGEUP, kScanPageUp}, {SDLK_PAGEDOWN, kScanPageDown},
    {SDLK_INSERT, kScanInsert}, {SDLK_DELETE, kScanDelete},
    {SDLK_F1, kScanF1},         {SDLK_F2, kScanF1 + 1},
    {SDLK_F3, kScanF1 + 2},     {SDLK_F4, kScanF1 + 3},
    {SDLK_F5, kScanF1 + 4},     {SDLK_F6, kScanF1 + 5},
    {SDLK_F7, kScanF1 + 6},     {SDLK_F8, kScanF1 + 7},
    {SDLK_F9, kScanF1 + 8},     {SDLK_F10, kScanF1 + 9},
    {SDLK_F11, kScanF11},       {SDLK_F12, kScanF12},
};

// The navigation key printed under each keypad key; keypad 5 has none.
constexpr ScanOfKey kKeypadNavigation[] = {
    {SDLK_KP_7, kScanHome},        {SDLK_KP_8, kScanUp},       {SDLK_KP_9, kScanPageUp},
    {SDLK_KP_4, kScanLeft},        {SDLK_KP_6, kScanRight},    {SDLK_KP_1, kScanEnd},
    {SDLK_KP_2, kScanDown},        {SDLK_KP_3, kScanPageDown}, {SDLK_KP_0, kScanInsert},
    {SDLK_KP_PERIOD, kScanDelete},
};

const ScanOfKey* Find(std::span<const ScanOfKey> table, SDL_Keycode key) {
  for (const ScanOfKey& entry : table) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

// Ctrl+letter gives codes 1-26. Ctrl together with Alt is AltGr on some
// systems and types a character instead. On a layout without Latin letters
// the letter is the one at that place on a US keyboard.
std::optional<Key> ControlLetter(const SDL_Keysym& keysym) {
  if ((keysym.mod & KMOD_CTRL) == 0 || (keysym.mod & KMOD_ALT) != 0) return std::nullopt;
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return CharacterKey(static_cast<unsigned char>(keysym.sym - SDLK_a + 1));
  }
  const bool latin = keysym.sym < 128 || (keysym.sym & SDLK_SCANCODE_MASK) != 0;
  if (!latin && keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
    return CharacterKey(static_cast<unsigned char>(keysym.scancode - SDL_SCANCODE_A + 1));
  }
  return std::nullopt;
}

}  // namespace

std::optional<Key> KeyOfKeyPress(const SDL_Keysym& keysym) {
  switch (keysym.sym) {
    case SDLK_BACKSPACE:
      return CharacterKey(kBackspace);
    case SDLK_TAB:
      return CharacterKey(kTab);
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return CharacterKey(kEnter);
    case SDLK_ESCAPE:
      return CharacterKey(kEscape);
    default:
      break;
  }
  if (const ScanOfKey* extended = Find(kExtendedKeys, keysym.sym)) {
    return ExtendedKey(extended->scan);
  }
  if (const ScanOfKey* navigation = Find(kKeypadNavigation, keysym.sym)) {
    return ExtendedKey(navigation->scan);
  }
  if (keysym.sym == SDLK_KP_5) return std::nullopt;
  return ControlLetter(keysym);
}

bool IsKeypadKey(SDL_Keycode key) {
  return key == SDLK_KP_5 || Find(kKeypadNavigation, key) != nullptr;
}

namespace {

bool IsAltEnter(const SDL_Keysym& keysym) {
  const bool enter = keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER;
  return enter && (keysym.mod & KMOD_ALT) != 0 && (keysym.mod & KMOD_CTRL) == 0;
}

}  // namespace

bool IsFullScreenToggle(const SDL_Keysym& keysym) {
  return IsAltEnter(keysym) && (keysym.mod & KMOD_SHIFT) == 0;
}

bool IsScalingToggle(const SDL_Keysym& keysym) {
  return IsAltEnter(keysym) && (keysym.mod & KMOD_SHIFT) != 0;
}

void PushTypedText(std::string_view utf8, KeyBuffer& keys) {
  while (!utf8.empty()) {
    const int code = Cp437FromUnicode(TakeUtf8(utf8));
    if (code < ' ' || code == 127) continue;
    PushKey(keys, CharacterKey(static_cast<unsigned char>(code)));
  }
}

WindowAction ReadKeyEvent(KeyReader& reader, const SDL_Event& event, KeyBuffer& keys) {
  const bool after_key = reader.press_gave_key;
  reader.press_gave_key = false;
  if (event.type == SDL_TEXTINPUT) {
    // Text right after a keypad press is what the press typed (NumLock on,
    // or Shift); text after any other press that gave a key comes from that
    // same press, such as the letter of Ctrl+C on some systems.
    const bool typed_on_keypad = reader.held_keypad_key.has_value();
    reader.held_keypad_key.reset();
    if (typed_on_keypad || !after_key) PushTypedText(event.text.text, keys);
    return WindowAction::kNone;
  }
  ReleaseHeldKey(reader, keys);
  if (event.type != SDL_KEYDOWN) return WindowAction::kNone;
  // Holding Alt+Enter down switches once, not back and forth.
  if (IsFullScreenToggle(event.key.keysym)) {
    return event.key.repeat == 0 ? WindowAction::kToggleFullScreen : WindowAction::kNone;
  }
  if (IsScalingToggle(event.key.keysym)) {
    return event.key.repeat == 0 ? WindowAction::kToggleScaling : WindowAction::kNone;
  }
  const std::optional<Key> key = KeyOfKeyPress(event.key.keysym);
  if (!key) return WindowAction::kNone;
  if (IsKeypadKey(event.key.keysym.sym)) {
    reader.held_keypad_key = key;
  } else {
    PushKey(keys, *key);
    reader.press_gave_key = true;
  }
  return WindowAction::kNone;
}

void ReleaseHeldKey(KeyReader& reader, KeyBuffer& keys) {
  if (!reader.held_keypad_key) return;
  PushKey(keys, *reader.held_keypad_key);
  reader.held_keypad_key.reset();
}

}  // namespace lokatrix
