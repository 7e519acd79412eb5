// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/keyboard.h"

namespace lokatrix {

KeyText KeyTextOf(Key key) {
  if (key.code != 0) return KeyText(1, static_cast<char>(key.code));
  return KeyText{'\0', static_cast<char>(key.scan)};
}

bool PushKey(KeyBuffer& buffer, Key key) {
  if (buffer.count == KeyBuffer::kCapacity) return false;
  // The free slot lies count places past first, wrapping at the end: with first 14 and count 3,
  // the key goes into slot 1.
  buffer.keys[(buffer.first + buffer.count) % KeyBuffer::kCapacity] = key;
  ++buffer.count;
  return true;
}

Key TakeKey(KeyBuffer& buffer) {
  const Key key = buffer.keys[buffer.first];
  buffer.first = (buffer.first + 1) % KeyBuffer::kCapacity;
  // The count is unsigned, so taking from an empty buffer would wrap it to a huge value.
  --buffer.count;
  return key;
}

}  // namespace lokatrix
