// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/script_player.h"

#include "platform/headless/snapshot.h"

namespace lokatrix {

// Plays script steps until the program has a key to read. A snapshot or an empty key step leaves
// the buffer empty, so the loop goes on; running out of steps throws ProgramEnded, and a snapshot
// that fails throws SnapshotFailed.
void ScriptPlayer::AwaitKey(Screen& screen) {
  while (!HasKey(screen.keys)) {
    if (next_step == script.steps.size()) throw ProgramEnded{};
    const ScriptStep& step = script.steps[next_step++];
    std::string error;
    switch (step.kind) {
      case ScriptStep::Kind::kShot:
        error = WritePngSnapshot(screen, step.path, StyleOf(snapshot_options, step.options));
        break;
      case ScriptStep::Kind::kText:
        error = WriteTextSnapshot(screen, step.path);
        break;
      case ScriptStep::Kind::kKeys:
        // Keys beyond the buffer's 16 are lost, as on a PC.
        for (const Key key : step.keys) PushKey(screen.keys, key);
        break;
    }
    if (!error.empty()) throw SnapshotFailed{error};
  }
}

}  // namespace lokatrix
