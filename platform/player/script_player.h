// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/player/key_script.h"
#include "screen/back_end.h"
#include "solver/solution_steps.h"
#include "spatial_view/scene.h"

// Plays a key script against the program without a window, the way a person
// types: a key or burst only once the program waits for a key and has none
// left, and a snapshot at such a moment.

namespace lokatrix {

// Thrown when a snapshot cannot be written; the player has already ended.
struct SnapshotFailed {
  std::string message;
};

// Gives the steps of a script in order, one per call, then nullptr; a step
// stays valid until the next call.
using NextStep = std::function<const ScriptStep*()>;

// The steps of a script held whole.
NextStep StepsOf(KeyScript script);

struct ScriptPlayer final : DisplayBackEnd {
  explicit ScriptPlayer(NextStep steps) : next_step(std::move(steps)) {}

  void CollectKeys(KeyBuffer&) override {}
  // Plays the script's steps, snapshots included, until a key is in
  // screen.keys; false when the script is used up first. Throws
  // SnapshotFailed when a snapshot cannot be written.
  bool PlayUntilKey(Screen& screen);
  void RestoreDisplay(const Screen&) override { ended_by_escape = true; }
  void LengthsTaken(const Screen& screen) override;
  void ResultShown(const Screen&, const SolutionSteps& steps) override { latest_steps = steps; }
  void ScreenCleared(const Screen&) override { entered = {}; }
  void LengthTaken(const Screen&, int index, float length) override;

  NextStep next_step;
  // Called with the screen when the sixth length has been taken, before the
  // result is shown; none by default.
  std::function<void(const Screen&)> on_lengths_taken;
  // The steps of the latest result shown, for {steps}.
  std::optional<SolutionSteps> latest_steps;
  // The lengths of the calculation on the screen so far, for {view}.
  EnteredLengths entered;
  // The command line's options for every {shot}.
  SnapshotOptions snapshot_options;
  bool ended_by_escape = false;
};

// Runs the program against the player's script, from the player's own loop:
// returns once Esc has ended it, or when the script is used up while it
// waits for a key, which destroys the waiting program. Throws
// SnapshotFailed as PlayUntilKey does.
void PlayProgram(ScriptPlayer& player, Screen& screen);

}  // namespace lokatrix
