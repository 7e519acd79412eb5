// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "screen/back_end.h"

// A person at the keyboard for tests: types the next group of keys only
// once the program waits for a key with an empty buffer, as someone who
// types only after seeing the screen, and keeps a copy of the screen as it
// was at every such wait.

namespace lokatrix {

struct TypingPerson final : DisplayBackEnd {
  explicit TypingPerson(std::vector<std::vector<Key>> typed) : groups(std::move(typed)) {}

  void CollectKeys(KeyBuffer&) override {}
  void AwaitKey(Screen& screen) override {
    seen.push_back(screen);
    if (next == groups.size()) throw ProgramEnded{};
    for (const Key key : groups[next]) PushKey(screen.keys, key);
    ++next;
  }
  void RestoreDisplay(const Screen&) override {}

  std::vector<std::vector<Key>> groups;
  std::size_t next = 0;
  std::vector<Screen> seen;
};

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
