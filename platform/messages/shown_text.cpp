// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/messages/shown_text.h"

#include <cstdio>

#include "screen/cp437.h"

namespace lokatrix {

namespace {

// Marks that reorder the text around them on a terminal, and the byte-order
// mark, which shows as nothing.
bool TurnsDirectionOrHides(char32_t c) {
  // U+202A to U+202E and U+2066 to U+2069 are the embedding, override and isolate controls; U+2028
  // and U+2029 are the line and paragraph separators.
  return c == 0xFEFF || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

std::string Escaped(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string ShownText(std::string_view bytes, std::size_t longest) {
  std::string shown;
  std::size_t characters = 0;
  while (!bytes.empty()) {
    // Tested only while bytes remain, so a text of exactly longest characters ends without "…".
    if (characters == longest) return shown + "…";
    const Utf8Character decoded = DecodeUtf8(bytes);
    const char32_t c = decoded.character;
    if (decoded.fault != Utf8Fault::kNone) {
      // The cast keeps byte 0xFF from being sign-extended to ffffffff where char is signed. Only
      // this one byte is dropped, so decoding starts afresh at the next.
      shown += Escaped("\\x%02x", static_cast<unsigned char>(bytes.front()));
      bytes.remove_prefix(1);
      ++characters;
      continue;
    }
    if (c < 0x80 && IsControlCharacter(c)) {
      shown += Escaped("\\x%02x", static_cast<unsigned>(c));
    } else if (IsControlCharacter(c) || TurnsDirectionOrHides(c)) {
      shown += Escaped("\\u{%x}", static_cast<unsigned>(c));
    } else if (c == U'\\') {
      // Doubled so that a backslash in the input can't pass for the start of an escape.
      shown += "\\\\";
    } else {
      shown.append(bytes.substr(0, decoded.length));
    }
    bytes.remove_prefix(decoded.length);
    ++characters;
  }
  return shown;
}

}  // namespace lokatrix
