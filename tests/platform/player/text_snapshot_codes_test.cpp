// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/player/snapshot.h"
#include "screen/cp437.h"
#include "screen/screen.h"

namespace lokatrix {
namespace {

// Every one of the 256 codes, one to a cell from row 1 on, read back from the
// UTF-8 text snapshot: each comes back as its own code, but for code 0, which
// shows as a blank.
TEST(TextSnapshotCodesTest, EveryCodeReadsBackFromItsUtf8) {
  Screen screen;
  SetGraphicsMode(screen);
  for (int code = 0; code < 256; ++code) screen.characters[code] = static_cast<std::int16_t>(code);
  const std::string snapshot = TextOfScreen(screen);
  std::string_view text = snapshot;
  for (int code = 0; code < 256; ++code) {
    if (code % kTextColumns == 0 && code > 0) {
      ASSERT_EQ(text.front(), '\n') << "before code " << code;
      text.remove_prefix(1);
    }
    const char32_t character = TakeUtf8(text);
    EXPECT_EQ(Cp437FromUnicode(character), code == 0 ? ' ' : code) << "code " << code;
  }
}

}  // namespace
}  // namespace lokatrix
