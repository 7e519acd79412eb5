// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

#include "screen/keyboard.h"

// Turns the page's keydown events into the keys a PC keyboard gives. The
// browser's `key` already reflects the keyboard layout, Shift, AltGr and
// NumLock (the keypad gives "1" or "End"), so the mapping reads it first;
// `code`, the place of the key, only tells the keypad's Enter apart.

namespace lokatrix {

// The modifier keys held during a keydown, as bits.
enum BrowserModifier : unsigned {
  kModifierShift = 1,
  kModifierCtrl = 2,
  kModifierAlt = 4,
  kModifierMeta = 8,
  // AltGr, which some systems also report as Ctrl together with Alt.
  kModifierAltGraph = 16,
};

// What the page does with one keydown.
enum class KeyDownAction {
  // The browser keeps it: its shortcuts (zoom, reload, developer tools,
  // Ctrl and Meta combinations, F1-F12), Tab and Shift+Tab, which move the
  // focus, and keys a PC would not deliver.
  kLeaveToBrowser,
  // The program gets `key`; the browser does nothing with the keystroke,
  // so Backspace, the arrows and Space never act on the page.
  kGiveToProgram,
  // Alt+Enter switches the page between full screen and a window.
  kToggleFullScreen,
};

struct KeyDownMeaning {
  KeyDownAction action = KeyDownAction::kLeaveToBrowser;
  Key key{0, 0};
};

// The meaning of a keydown with the event's `key` and `code` (UTF-8) and the
// modifiers held.
KeyDownMeaning MeaningOfKeyDown(std::string_view key, std::string_view code, unsigned modifiers);

}  // namespace lokatrix
