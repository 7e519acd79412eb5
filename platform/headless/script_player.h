// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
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

struct ScriptPlayer final : DisplayBackEnd {
  explicit ScriptPlayer(KeyScript played) : script(std::move(played)) {}

  void CollectKeys(KeyBuffer&) override {}
  void AwaitKey(Screen& screen) override;
  void RestoreDisplay(const Screen&) override { ended_by_escape = true; }

  // Steps of the script not yet played.
  std::size_t StepsLeft() const { return script.steps.size() - next_step; }

  KeyScript script;
  // The command line's options for every {shot}.
  SnapshotOptions snapshot_options;
  std::size_t next_step = 0;
  bool ended_by_escape = false;
};

}  // namespace lokatrix
