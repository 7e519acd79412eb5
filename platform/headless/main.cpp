// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-script [--scale=N] [--print] SCRIPT: plays a key script against
// the program headless and writes the snapshots it asks for.

#include <signal.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script_reader.h"
#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/messages/translation.h"
#include "platform/options/command_line_output.h"
#include "platform/options/parse_options.h"
#include "platform/player/script_player.h"
#include "platform/player/snapshot_options.h"

namespace {

using namespace lokatrix;

// Snapshots named when the program ended before them, at most.
constexpr std::size_t kSnapshotsNamed = 10;

const ProgramOptions kCommandLine = {
    .program = "lokatrix-script",
    .about =
        Translatable("lokatrix-script plays key scripts into Lokatrix, the trilateration teaching "
                     "program, without a window, and writes PNG and text snapshots of its screen "
                     "for handouts and tests."),
    .usages = {"[--scale=N] [--print] SCRIPT"},
    .operands = {{"SCRIPT", Translatable("a file of keys, or - for standard input")}},
    .options = {kSnapshotOptionTable.begin(), kSnapshotOptionTable.end()},
    .most_operands = 1,
    .operand_kind = Translatable("script"),
    .epilogue =
        Translatable("A PNG declares 16 cm for the screen's 640 pixels: 304.8 dpi at --scale=3.\n\n"
                     "A script holds the keys to type, such as 3{Enter}4{Enter}, and snapshots "
                     "such as {shot bc.png} or {text bc.txt}, and views of the spheres in space "
                     "such as {view v.png --yaw=0 --pitch=0}.\n\n"
                     "Exit status: 0 when the script has been played, 1 when a snapshot "
                     "cannot be written or the program ended (Esc) before the end of the "
                     "script, 2 when the script is wrong or cannot be read.\n\n"
                     "The key-script language is described in the manual: man lokatrix-script"),
};

// Writes one message to standard error; false when it could not be written.
bool Say(const std::string& message) {
  return WriteToStream(STDERR_FILENO, "lokatrix-script: " + message + "\n");
}

// The snapshot options of the command line, or what is wrong with them.
std::string TakeSnapshotOptions(const CommandLine& line, SnapshotOptions& options) {
  for (const GivenOption& option : line.options)
    if (std::string error = ApplySnapshotOption(option.name, option.value, options); !error.empty())
      return error;
  return {};
}

std::string ShownName(const std::string& name) {
  return name == "-" ? "<stdin>" : ShownText(name, kShownPathLength);
}

// What the program ended by Esc left of the script, or empty when nothing.
std::string Unplayed(const NextStep& next_step) {
  std::uint64_t steps = 0;
  std::uint64_t snapshots = 0;
  std::string names;
  for (const ScriptStep* step = next_step(); step != nullptr; step = next_step()) {
    ++steps;
    if (step->kind == ScriptStep::Kind::kKeys) continue;
    if (++snapshots <= kSnapshotsNamed)
      names += (snapshots > 1 ? ", " : "") + ShownText(step->path);
  }
  if (steps == 0) return {};
  if (snapshots > kSnapshotsNamed) {
    const auto more = static_cast<unsigned long long>(snapshots - kSnapshotsNamed);
    names = Formatted(Tr("%s and %llu more"), names.c_str(), more);
  }
  const auto left = static_cast<unsigned long long>(steps);
  const std::string unplayed = Formatted(
      TrPlural("the program ended by Esc with %llu step of the script left unplayed",
               "the program ended by Esc with %llu steps of the script left unplayed", steps),
      left);
  if (snapshots == 0) return Formatted(Tr("%s; no snapshot among them"), unplayed.c_str());
  // TRANSLATORS: what was left unplayed, and the snapshots not written.
  return Formatted(
      TrPlural("%s; snapshot not written: %s", "%s; snapshots not written: %s", snapshots),
      unplayed.c_str(), names.c_str());
}

int PlayScript(const std::string& name, const SnapshotOptions& snapshot_options) {
  const std::string shown_name = ShownName(name);
  ScriptCopy copy;
  const ScriptCheck check = ReadAndCheckScript(name, copy);
  if (!check.read_error.empty()) {
    Say(Formatted(Tr("%s: cannot read: %s"), shown_name.c_str(), check.read_error.c_str()));
    return 2;
  }
  if (check.error) {
    Say(shown_name + ":" + std::to_string(check.error->line) + ":" +
        std::to_string(check.error->column) + ": " + check.error->message);
    return 2;
  }
  ScriptPlayer player(StepsOfCopy(copy));
  player.snapshot_options = snapshot_options;
  Screen screen;
  try {
    PlayProgram(player, screen);
    if (!player.ended_by_escape) return 0;
    const std::string unplayed = Unplayed(player.next_step);
    if (unplayed.empty()) return 0;
    Say(shown_name + ": " + unplayed);
    return 1;
  } catch (const SnapshotFailed& failure) {
    Say(failure.message);
    return 1;
  } catch (const ScriptUnreadable& failure) {
    Say(Formatted(Tr("%s: cannot read: %s"), shown_name.c_str(), failure.reason.c_str()));
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStreams();
  TranslateMessages();
  // A message to a pipe nobody reads any more fails like any failed write,
  // so the exit status stays the one the manual gives.
  signal(SIGPIPE, SIG_IGN);
  const CommandLine line = ParseCommandLine(kCommandLine, argc, argv);
  if (const std::optional<int> status = AnswerCommandLine(kCommandLine, line)) return *status;
  if (line.operands.empty()) return ReportWrongCommandLine(kCommandLine, Tr("no script given"));
  SnapshotOptions snapshot_options;
  if (const std::string error = TakeSnapshotOptions(line, snapshot_options); !error.empty())
    return ReportWrongCommandLine(kCommandLine, error);
  return PlayScript(line.operands.front(), snapshot_options);
}
