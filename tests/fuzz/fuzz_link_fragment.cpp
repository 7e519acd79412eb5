// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: reads arbitrary bytes as the fragment of the page's address.
// A fragment read as a calculation types exactly its own characters, each
// ";" as Enter, and an Enter after the last length: never a key it does not
// hold. Played through the whole program, those keys show a result whose
// link types the same calculation again. A fragment that is not one types
// nothing and says why.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/cycle.h"
#include "platform/web/link_fragment.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/support/typing_person.h"

namespace {

using namespace lokatrix;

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
  if (reading.keys.empty()) {
    Require(!reading.problem.empty(), "a fragment that types nothing says why");
    return 0;
  }
  Require(reading.problem.empty(), "a fragment that types keys names no problem");
  const std::vector<Key> held = KeysOfFragment(fragment);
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
