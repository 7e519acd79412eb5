// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: plays arbitrary key streams through the whole program, headless.
// Each input byte is a key (a 0 byte and the next one form an extended key);
// bytes with the top bit set after a 0xFF byte start a burst of type-ahead.
// Whenever the program waits at the key choice, the result area must show
// either the three coordinate lines or the invalid-data message.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cycle.h"
#include "screen/back_end.h"
#include "screen/cp437.h"
#include "tests/support/screen_cells.h"
#include "tests/support/typing_person.h"

namespace {

using namespace lokatrix;

void CheckFinishedCycle(const Screen& screen) {
  static const std::string legend = Cp437FromUtf8("Ismét:     I");
  if (CellText(screen, 26, 66, 12) != legend) return;  // still collecting lengths
  static const std::string coordinates = Cp437FromUtf8("P koordinátái");
  static const std::string invalid = Cp437FromUtf8("Hibás adatok");
  const std::string heading = CellText(screen, 18, 66, 13);
  bool shown = false;
  if (heading == coordinates) {
    shown = CellText(screen, 20, 66, 4) == "x = " && CellText(screen, 21, 66, 4) == "y = " &&
            CellText(screen, 22, 66, 4) == "z = ";
  } else if (heading.substr(0, 12) == invalid) {
    shown = CellText(screen, 20, 66, 13) == std::string(13, ' ');
  }
  if (!shown) {
    std::fprintf(stderr, "finished cycle shows neither coordinates nor the invalid-data message\n");
    std::abort();
  }
}

// The input as keys: one at each wait, or after a 0xFF byte a burst of up
// to 20.
struct FuzzedKeys {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t next = 0;

  bool TakeKey(Key& key) {
    if (next >= size) return false;
    const std::uint8_t byte = data[next++];
    if (byte == 0 && next < size) {
      key = ExtendedKey(data[next++]);
    } else {
      key = CharacterKey(byte);
    }
    return true;
  }

  std::vector<Key> AtWait() {
    std::vector<Key> keys;
    Key key{};
    if (next < size && data[next] == 0xFF) {
      ++next;
      for (int i = 0; i < 20 && TakeKey(key); ++i) keys.push_back(key);
    } else if (TakeKey(key)) {
      keys.push_back(key);
    }
    return keys;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedKeys keys{data, size};
  TypingPerson person([&keys](const Screen& screen) {
    CheckFinishedCycle(screen);
    return keys.AtWait();
  });
  person.keeps_screens = false;  // a long input waits far too often to keep them all
  Screen screen;
  Play(RunProgram(screen), screen, person);
  return 0;
}
