// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include "screen/back_end.h"
#include "screen/screen.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

// Keys pushed into a screen's buffer come back through PollKey in order: one character for an
// ordinary key, two for an extended one, and an empty text when none is left. A coroutine that
// waits on an empty buffer suspends, and the test pushes a key before resuming it because it polls
// as soon as it wakes. The last test ends the program with a back end attached and inspects the
// screen handed to it.
TEST(KeyBufferTest, KeepsOrderAndDropsKeysBeyondSixteen) {
  Screen screen;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(PushKey(screen.keys, CharacterKey(static_cast<unsigned char>('a' + i))), i < 16);
  }
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(PollKey(screen), std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(PollKey(screen), "");
  // Space frees up again once keys are taken, wrapping around the buffer.
  EXPECT_TRUE(PushKey(screen.keys, CharacterKey('z')));
  EXPECT_EQ(PollKey(screen), "z");
}

TEST(KeyBufferTest, ExtendedKeysReadAsCodeZeroAndTheirScanCode) {
  Screen screen;
  PushKey(screen.keys, ExtendedKey(kScanUp));
  PushKey(screen.keys, CharacterKey(kEscape));
  PushKey(screen.keys, ExtendedKey(kScanF12));
  // The explicit length of 2 is needed because the leading zero would otherwise end the string at
  // once.
  EXPECT_EQ(PollKey(screen), std::string("\0\x48", 2));
  EXPECT_EQ(PollKey(screen), "\x1b");
  EXPECT_EQ(PollKey(screen), std::string("\0\x86", 2));
}

// Waits for a key, then takes it.
Task<KeyText> TakeNextKey(Screen& screen) {
  co_await WaitForKey(screen);
  const KeyText key = PollKey(screen);
  co_return key;
}

TEST(KeyWaitTest, GoesOnAtOnceWhenAKeyIsThereAndElseSuspendsUntilResumed) {
  Screen screen;
  PushKey(screen.keys, CharacterKey('i'));
  // The task starts running when it is called, so with a key already buffered it is done before
  // anything resumes it.
  Task<KeyText> ready = TakeNextKey(screen);
  ASSERT_TRUE(ready.Done());
  EXPECT_FALSE(IsWaiting(screen));
  EXPECT_EQ(ready.Result(), "i");

  Task<KeyText> waiting = TakeNextKey(screen);
  EXPECT_FALSE(waiting.Done());
  EXPECT_TRUE(IsWaiting(screen));
  PushKey(screen.keys, CharacterKey('j'));
  ResumeWaiting(screen);
  EXPECT_FALSE(IsWaiting(screen));
  ASSERT_TRUE(waiting.Done());
  EXPECT_EQ(waiting.Result(), "j");
  EXPECT_FALSE(HasKey(screen.keys));
}

TEST(EndProgramTest, RestoresTheDisplayLeavingAClearedScreen) {
  TypingPerson person({});
  Screen screen;
  screen.back_end = &person;
  SetGraphicsMode(screen);
  // The line covers pixel 0, so finding that pixel black later shows that the screen was cleared.
  DrawLine(screen, {0, 0}, {639, 0}, kWhite);
  EndProgram(screen);
  ASSERT_TRUE(person.restored.has_value());
  EXPECT_EQ(person.restored->pixels[0], kBlack);
  EXPECT_FALSE(person.restored->graphics_mode);
}

}  // namespace
}  // namespace lokatrix
