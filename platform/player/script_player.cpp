// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/script_player.h"

#include <cstddef>
#include <memory>

#include "app/cycle.h"
#include "platform/messages/shown_text.h"
#include "platform/messages/translation.h"
#include "platform/player/safe_write.h"
#include "platform/player/snapshot.h"
#include "platform/player/view_snapshot.h"
#include "solver/steps_text.h"

namespace lokatrix {

// Plays a script's steps against the program in one loop: PlayProgram starts the program as a
// task, and whenever it waits PlayUntilKey takes steps, writing snapshots on the way, until a key
// is in the buffer and ResumeWaiting lets the program go on. Meanwhile the program reports back
// through the player's overrides. What these leave in latest_steps and entered is what later
// {steps} and {view} steps write.
NextStep StepsOf(KeyScript script) {
  // Copies of the returned function share this one script but count their own position in it.
  auto held = std::make_shared<KeyScript>(std::move(script));
  return [held, next = std::size_t{0}]() mutable -> const ScriptStep* {
    return next < held->steps.size() ? &held->steps[next++] : nullptr;
  };
}

namespace {

std::string WriteSteps(const std::optional<SolutionSteps>& steps, const std::string& path) {
  if (!steps)
    return Formatted(Tr("cannot write %s: %s"), ShownText(path, kShownPathLength).c_str(),
                     Tr("no result has been shown yet"));
  return WriteFileSafely(path, StepsText(*steps));
}

}  // namespace

void ScriptPlayer::LengthsTaken(const Screen& screen) {
  if (on_lengths_taken) on_lengths_taken(screen);
}

void ScriptPlayer::LengthTaken(const Screen&, int index, float length) {
  if (index < 0 || index >= static_cast<int>(entered.values.size())) return;
  entered.values[index] = length;
  // Index 2 gives a count of 3 whatever it was before, so a length taken again lower down drops
  // the later ones from the count.
  entered.count = index + 1;
}

bool ScriptPlayer::PlayUntilKey(Screen& screen) {
  // Tested before a step is taken, so a snapshot waits until the keys before it are used up.
  while (!HasKey(screen.keys)) {
    const ScriptStep* step = next_step();
    if (step == nullptr) return false;
    std::string error;
    switch (step->kind) {
      case ScriptStep::Kind::kShot:
        error = WritePngSnapshot(screen, step->path, StyleOf(snapshot_options, step->options));
        break;
      case ScriptStep::Kind::kText:
        error = WriteTextSnapshot(screen, step->path);
        break;
      case ScriptStep::Kind::kSteps:
        error = WriteSteps(latest_steps, step->path);
        break;
      case ScriptStep::Kind::kView: {
        ViewOptions view = step->view;
        // The script's view never carries print, which comes from the command line alone.
        view.print = snapshot_options.print;
        error = WriteViewSnapshot(entered, view, step->path);
        break;
      }
      case ScriptStep::Kind::kKeys:
        // Keys beyond the buffer's 16 are lost, as on a PC.
        for (const Key key : step->keys) PushKey(screen.keys, key);
        break;
    }
    if (!error.empty()) throw SnapshotFailed{error};
  }
  return true;
}

void PlayProgram(ScriptPlayer& player, Screen& screen) {
  screen.back_end = &player;
  Task<int> program = RunProgram(screen);
  while (!program.Done()) {
    if (!player.PlayUntilKey(screen)) return;
    ResumeWaiting(screen);
  }
}

}  // namespace lokatrix
