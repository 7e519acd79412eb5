// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <string>

#include "platform/headless/key_script.h"
#include "screen/back_end.h"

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
  void AwaitKey(Screen& screen) override;
  void RestoreDisplay(const Screen&) override { ended_by_escape = true; }

  NextStep next_step;
  // The command line's options for every {shot}.
  SnapshotOptions snapshot_options;
  bool ended_by_escape = false;
};

}  // namespace lokatrix
