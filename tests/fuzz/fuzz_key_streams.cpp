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

#include "app/cycle.h"
#include "screen/back_end.h"
#include "screen/cp437.h"
#include "tests/support/screen_cells.h"

namespace {

using namespace lokatrix;

std::string Cells(const Screen& screen, int row, int column, int count) {
  return CellText(screen, row, column, count);
}

void CheckFinishedCycle(const Screen& screen) {
  static const std::string legend = Cp437FromUtf8("Ismét:     I");
  if (Cells(screen, 26, 66, 12) != legend) return;  // still collecting lengths
  static const std::string coordinates = Cp437FromUtf8("P koordinátái");
  static const std::string invalid = Cp437FromUtf8("Hibás adatok");
  const std::string heading = Cells(screen, 18, 66, 13);
  bool shown = false;
  if (heading == coordinates) {
    shown = Cells(screen, 20, 66, 4) == "x = " && Cells(screen, 21, 66, 4) == "y = " &&
            Cells(screen, 22, 66, 4) == "z = ";
  } else if (heading.substr(0, 12) == invalid) {
    shown = Cells(screen, 20, 66, 13) == std::string(13, ' ');
  }
  if (!shown) {
    std::fprintf(stderr, "finished cycle shows neither coordinates nor the invalid-data message\n");
    std::abort();
  }
}

struct FuzzedKeys final : DisplayBackEnd {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t next = 0;

  FuzzedKeys(const std::uint8_t* bytes, std::size_t count) : data(bytes), size(count) {}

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

  void CollectKeys(KeyBuffer&) override {}
  void AwaitKey(Screen& screen) override {
    CheckFinishedCycle(screen);
    Key key{};
    if (next < size && data[next] == 0xFF) {  // a burst of up to 20 keys
      ++next;
      for (int i = 0; i < 20 && TakeKey(key); ++i) PushKey(screen.keys, key);
    } else if (TakeKey(key)) {
      PushKey(screen.keys, key);
    }
    if (!HasKey(screen.keys)) throw ProgramEnded{};
  }
  void RestoreDisplay(const Screen&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedKeys keys(data, size);
  Screen screen;
  screen.back_end = &keys;
  RunProgram(screen);
  return 0;
}
