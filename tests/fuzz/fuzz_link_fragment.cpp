// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: reads arbitrary bytes as the fragment of the page's address.
// A fragment read as a calculation types exactly its own characters with its
// "%XX" escapes decoded once, each ";" as Enter, and an Enter after the last
// length: never a key it does not hold. A "%" without two hexadecimal digits
// after it, or a decoded byte that is no digit or decimal sign, makes it bad. Played through the
// whole program, those keys show a result whose link types the same calculation again. A fragment
// that is not one types nothing and says why.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cycle.h"
#include "platform/web/link_fragment.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/support/typing_person.h"

namespace {

using namespace lokatrix;

// The fragment decoded by the C library, another reader than the program's;
// nothing for a malformed escape.
std::optional<std::string> Decoded(std::string_view fragment) {
  std::string decoded;
  for (std::size_t at = 0; at < fragment.size(); ++at) {
    if (fragment[at] != '%') {
      decoded += fragment[at];
      continue;
    }
    if (at + 2 >= fragment.size()) return std::nullopt;
    const std::string pair(fragment.substr(at + 1, 2));
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (!hex(pair[0]) || !hex(pair[1])) return std::nullopt;
    decoded += static_cast<char>(std::strtol(pair.c_str(), nullptr, 16));
    at += 2;
  }
  return decoded;
}

bool OnlyLengthCharacters(std::string_view text) {
  for (const char character : text) {
    if ((character < '0' || character > '9') && character != ',' && character != '.' &&
        character != ';') {
      return false;
    }
  }
  return true;
}

std::vector<Key> KeysOfFragment(std::string_view fragment) {
  std::string typed;
  for (const char character : fragment) typed += character == ';' ? '\r' : character;
  return KeysOf(typed + "\r");
}

std::string LinkAfter(const std::vector<Key>& keys) {
  TypingPerson person(OneByOne(keys));
  Screen screen;
  Play(RunProgram(screen), screen, person);
  return LinkFragmentOf(person.seen.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view fragment(reinterpret_cast<const char*>(data), size);
  const LinkReading reading = ReadLinkFragment(fragment);
  const std::optional<std::string> decoded = Decoded(fragment);
  if (reading.keys.empty()) {
    Require(!reading.problem.empty(), "a fragment that types nothing says why");
    return 0;
  }
  Require(reading.problem.empty(), "a fragment that types keys names no problem");
  Require(decoded.has_value(), "a malformed escape is a bad fragment");
  Require(OnlyLengthCharacters(*decoded), "a decoded control character is a bad fragment");
  const std::vector<Key> held = KeysOfFragment(*decoded);
  Require(reading.keys.size() == held.size(), "the fragment types as many keys as it holds");
  for (std::size_t at = 0; at < held.size(); ++at) {
    Require(reading.keys[at].code == held[at].code && reading.keys[at].scan == 0,
            "each key typed is the fragment's own");
  }
  const std::string link = LinkAfter(reading.keys);
  Require(!link.empty(), "the six lengths end in a result with its link");
  Require(LinkAfter(ReadLinkFragment(link).keys) == link, "the link types the same calculation");
  return 0;
}
