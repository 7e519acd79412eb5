// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

// The keyboard buffer: keys wait here, in the order they were pressed,
// until the program polls them.

namespace lokatrix {

// The result of one keyboard poll: empty, one character, or the character of
// code 0 followed by the scan-code character of an extended key.
using KeyText = std::string;

inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

// Scan codes of the extended keys.
enum ScanCode : unsigned char {
  kScanF1 = 59,  // F1-F10 are 59-68
  kScanHome = 71,
  kScanUp = 72,
  kScanPageUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPageDown = 81,
  kScanInsert = 82,
  kScanDelete = 83,
  kScanF11 = 133,
  kScanF12 = 134,
};

// One key press: an ordinary character, or an extended key when code is 0.
struct Key {
  unsigned char code;
  unsigned char scan;
};

constexpr Key CharacterKey(unsigned char code) { return {code, 0}; }
constexpr Key ExtendedKey(unsigned char scan) { return {0, scan}; }
KeyText KeyTextOf(Key key);

// Holds 16 keys like a PC's keyboard buffer; keys beyond that are dropped.
struct KeyBuffer {
  static constexpr std::size_t kCapacity = 16;
  std::array<Key, kCapacity> keys{};
  std::size_t first = 0;
  std::size_t count = 0;
};

// Adds a key; returns false, dropping it, when the buffer is full.
bool PushKey(KeyBuffer& buffer, Key key);
// Takes the oldest key; the buffer must not be empty.
Key TakeKey(KeyBuffer& buffer);
inline bool HasKey(const KeyBuffer& buffer) { return buffer.count > 0; }

}  // namespace lokatrix
