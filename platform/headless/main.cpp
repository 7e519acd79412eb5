// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-script [--help | --version] SCRIPT: plays a key script against
// the program headless and writes the snapshots it asks for.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/version.h"
#include "platform/headless/script_reader.h"
#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/player/script_player.h"
#include "platform/player/snapshot_options.h"

namespace {

using namespace lokatrix;

constexpr char kUsage[] =
    "usage: lokatrix-script [--help | --version] [--scale=N] [--print] SCRIPT\n"
    "  SCRIPT is a file of keys, or - for standard input\n";

// Snapshots named when the program ended before them, at most.
constexpr std::size_t kSnapshotsNamed = 10;

// Writes one message to standard error; false when it could not be written.
bool Say(const std::string& message) {
  return WriteToStream(STDERR_FILENO, "lokatrix-script: " + message + "\n");
}

// What the user asked for on the command line.
struct CommandLine {
  bool help = false;
  bool version = false;
  std::vector<std::string> scripts;
  std::string error;  // an unknown option or a wrong count of scripts
};

// The command line from argv[first] on, after the snapshot options.
CommandLine ParseCommandLine(int first, int argc, char** argv) {
  CommandLine line;
  bool options_ended = false;
  for (int i = first; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
      line.scripts.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (line.error.empty()) {
      line.error = "unknown option " + ShownText(argument) + " (see lokatrix-script --help)";
    }
  }
  if (line.error.empty() && !line.help && !line.version && line.scripts.size() != 1) {
    line.error =
        std::string(line.scripts.empty() ? "no script given" : "more than one script given") +
        " (see lokatrix-script --help)";
  }
  return line;
}

std::string HelpText() {
  return std::string(
             "lokatrix-script plays key scripts into Lokatrix, the trilateration teaching\n"
             "program, without a window, and writes PNG and text snapshots of its screen\n"
             "for handouts and tests.\n\n") +
         kUsage +
         "  --help      show this help\n"
         "  --version   show the version\n" +
         kSnapshotOptionsHelp +
         "\nA script holds the keys to type, such as 3{Enter}4{Enter}, and snapshots\n"
         "such as {shot bc.png} or {text bc.txt}.\n" +
         "\nExit status: 0 when the script has been played, 1 when a snapshot\n"
         "cannot be written or the program ended (Esc) before the end of the\n"
         "script, 2 when the script is wrong or cannot be read.\n"
         "\nThe key-script language is described in the manual: man lokatrix-script\n";
}

// Help or version on standard output: 0, or 1 when it cannot be written.
int Show(const std::string& text) {
  if (WriteToStream(STDOUT_FILENO, text)) return 0;
  Say(std::string("cannot write to standard output: ") + std::strerror(errno));
  return 1;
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
  std::string report = "the program ended by Esc with " + std::to_string(steps) +
                       " step(s) of the script left unplayed";
  if (snapshots == 0) return report + "; no snapshot among them";
  report += "; snapshot(s) not written: " + names;
  if (snapshots > kSnapshotsNamed)
    report += " and " + std::to_string(snapshots - kSnapshotsNamed) + " more";
  return report;
}

int PlayScript(const std::string& name, const SnapshotOptions& snapshot_options) {
  const std::string shown_name = ShownName(name);
  ScriptCopy copy;
  const ScriptCheck check = ReadAndCheckScript(name, copy);
  if (!check.read_error.empty()) {
    Say(shown_name + ": cannot read: " + check.read_error);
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
    Say(shown_name + ": cannot read: " + failure.reason);
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStreams();
  // A message to a pipe nobody reads any more fails like any failed write,
  // so the exit status stays the one the manual gives.
  signal(SIGPIPE, SIG_IGN);
  SnapshotOptions snapshot_options;
  std::string option_error;
  const int first = TakeSnapshotOptions(argc, argv, snapshot_options, option_error);
  if (!option_error.empty()) {
    Say(option_error);
    return 2;
  }
  const CommandLine line = ParseCommandLine(first, argc, argv);
  if (!line.error.empty()) {
    Say(line.error);
    return 2;
  }
  if (line.help) return Show(HelpText());
  if (line.version) return Show(std::string("lokatrix-script ") + kVersion + "\n");
  return PlayScript(line.scripts.front(), snapshot_options);
}
