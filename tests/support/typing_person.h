// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/back_end.h"

// A person at the keyboard for tests, the one display back end the tests
// play the program with: types keys only once the program waits for a key
// with an empty buffer, as someone who types only after seeing the screen,
// and keeps a copy of the screen as it was at every such wait. Typing
// nothing at a wait ends the program, as closing the window would: Play
// destroys the waiting routine.

namespace lokatrix {

// What the person types at a wait, having seen the screen.
using Typing = std::function<std::vector<Key>(const Screen&)>;

struct TypingPerson final : DisplayBackEnd {
  // Types the groups in turn, one at each wait, and ends after the last.
  explicit TypingPerson(std::vector<std::vector<Key>> typed) : groups(std::move(typed)) {}
  // Types at each wait what `typing` says for the screen shown.
  template <std::invocable<const Screen&> WhatToType>
  explicit TypingPerson(WhatToType what_to_type) : typing(std::move(what_to_type)) {}

  void CollectKeys(KeyBuffer&) override {}
  // Looks at the screen and types; false when there is nothing to type.
  bool TypeAtWait(Screen& screen) {
    if (keeps_screens) seen.push_back(screen);
    const std::vector<Key> keys = KeysFor(screen);
    if (keys.empty()) return false;
    for (const Key key : keys) PushKey(screen.keys, key);
    ++next;
    return true;
  }
  void RestoreDisplay(const Screen& screen) override { restored = screen; }

  std::vector<Key> KeysFor(const Screen& screen) {
    if (typing) return typing(screen);
    return next < groups.size() ? groups[next] : std::vector<Key>{};
  }

  std::vector<std::vector<Key>> groups;
  Typing typing;
  std::size_t next = 0;       // how many waits have been answered with keys
  bool keeps_screens = true;  // off where the waits are too many to keep
  std::vector<Screen> seen;
  std::optional<Screen> restored;  // the screen as the display was restored
};

// Runs a routine of the program as a front end runs the program, with the
// person at the keyboard of screen, which it makes the display back end. Gives what
// the routine gave, or nothing when the person stopped typing first.
template <typename T>
std::optional<T> Play(Task<T> routine, Screen& screen, TypingPerson& person) {
  screen.back_end = &person;
  while (!routine.Done()) {
    if (!person.TypeAtWait(screen)) return std::nullopt;
    ResumeWaiting(screen);
  }
  return routine.Result();
}

// The keys of a text, one character each; "\b" is Backspace, "\r" Enter.
inline std::vector<Key> KeysOf(std::string_view text) {
  std::vector<Key> keys;
  for (const char character : text)
    keys.push_back(CharacterKey(static_cast<unsigned char>(character)));
  return keys;
}

// One group per key: each key typed after the screen has shown the last.
inline std::vector<std::vector<Key>> OneByOne(const std::vector<Key>& keys) {
  std::vector<std::vector<Key>> groups;
  for (const Key key : keys) groups.push_back({key});
  return groups;
}

// The answers of the worked example, 3, 4, 10, 5, 5 and 5, each typed as one
// group once its field is shown.
inline std::vector<std::vector<Key>> WorkedExampleAnswers() {
  return {KeysOf("3\r"), KeysOf("4\r"), KeysOf("10\r"),
          KeysOf("5\r"), KeysOf("5\r"), KeysOf("5\r")};
}

}  // namespace lokatrix
