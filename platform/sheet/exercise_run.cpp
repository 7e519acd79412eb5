// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/exercise_run.h"

#include "platform/player/script_player.h"
#include "platform/player/snapshot.h"
#include "solver/steps_text.h"

namespace lokatrix {

namespace {

std::vector<Colour> PrintedPicture(const Screen& screen) {
  SnapshotStyle print;
  print.print = true;
  std::vector<Colour> picture;
  picture.reserve(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) picture.push_back(SnapshotIndexAt(screen, print, x, y));
  }
  return picture;
}

}  // namespace

PlayedExercise PlayExercise(const Exercise& exercise) {
  // The lengths hold only digits and commas, which a key script types as
  // they are.
  std::string keys;
  for (const std::string& length : exercise.lengths) keys += length + "{Enter}";
  PlayedExercise played;
  ScriptPlayer player(StepsOf(ParseKeyScript(keys)));
  player.on_lengths_taken = [&played](const Screen& screen) {
    played.question = PrintedPicture(screen);
  };
  Screen screen;
  // The script is used up while the program waits for I or Esc after the
  // result, which ends it.
  PlayProgram(player, screen);
  if (player.latest_steps) {
    played.result = AnswerLines(*player.latest_steps);
    played.steps = StepsText(*player.latest_steps);
    played.solution = player.latest_steps;
  }
  return played;
}

}  // namespace lokatrix
