// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

#include "platform/messages/shown_text.h"
#include "screen/cp437.h"

namespace lokatrix {

// Well-formed UTF-8 without control characters: what a message may hold.
inline bool IsCleanUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Character decoded = DecodeUtf8(text);
    if (decoded.fault != Utf8Fault::kNone || IsControlCharacter(decoded.character)) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

}  // namespace lokatrix
