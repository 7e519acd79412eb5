// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

#include "screen/keyboard.h"

// Turns the window's keyboard events into the keys a PC keyboard gives.
// Characters come from text input, so every keyboard layout, Shift, AltGr
// and the numeric keypad type what is printed on their keys; key presses
// give only the keys that type no character (Enter, Esc, arrows ...).

namespace lokatrix {

// The key of a key press, or none when the press types a character (text
// input brings it) or means nothing on a PC keyboard (Shift, Pause,
// Ctrl-Break ...). A keypad key gives its navigation key here; whether it
// types a digit instead is known only from the text input that follows.
std::optional<Key> KeyOfKeyPress(const SDL_Keysym& keysym);

// Whether a key is on the numeric keypad and types a character or not
// depending on NumLock and Shift.
bool IsKeypadKey(SDL_Keycode key);

// Whether a key press is Alt+Enter, which switches the window between full
// screen and a window instead of being a key.
bool IsFullScreenToggle(const SDL_Keysym& keysym);

// Whether a key press is Shift+Alt+Enter, which switches full screen
// between filling the screen and whole pixels only.
bool IsScalingToggle(const SDL_Keysym& keysym);

// What a key press asks of the window itself rather than of the program.
enum class WindowAction {
  kNone,
  kToggleFullScreen,
  kToggleScaling,
};

// Adds the keys of typed UTF-8 text. A character that code page 437 lacks is
// dropped, and so is one whose code would read as a control key (such as the
// arrow symbols some layouts type with AltGr, which share codes with Esc and
// Ctrl-Z).
void PushTypedText(std::string_view utf8, KeyBuffer& keys);

// What the reader knows of the key press it read last, so that one press
// never gives two keys.
struct KeyReader {
  // The navigation key of a keypad press, held back until the next event
  // shows whether the system types a character for the press instead.
  std::optional<Key> held_keypad_key;
  // The last press gave a key; text input that the same press brings is
  // dropped.
  bool press_gave_key = false;
};

// Reads one window event into the keys. Returns what the event asks of the
// window, if anything.
WindowAction ReadKeyEvent(KeyReader& reader, const SDL_Event& event, KeyBuffer& keys);

// Gives the held keypad key, if any; called when every event that has
// arrived has been read, since a press and its text arrive together.
void ReleaseHeldKey(KeyReader& reader, KeyBuffer& keys);

}  // namespace lokatrix
