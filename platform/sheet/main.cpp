// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-sheet EXERCISES -o SHEET.pdf [--key KEY.pdf], or lokatrix-sheet
// --random N [--seed S] [--versions N] [--level L] [--invalid K] -o SHEET.pdf
// [--key KEY.pdf]: worksheets with their answer key, as PDF.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/version.h"
#include "platform/headless/safe_write.h"
#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/sheet/exercise_list.h"
#include "platform/sheet/exercise_run.h"
#include "platform/sheet/random_exercises.h"
#include "platform/sheet/sheet_pdf.h"

namespace {

using namespace lokatrix;

constexpr char kUsage[] =
    "usage: lokatrix-sheet EXERCISES [--per-page P] -o SHEET.pdf [--key KEY.pdf]\n"
    "       lokatrix-sheet --random N [--seed S] [--versions V] [--level L] [--invalid K]\n"
    "       [--invalid-kinds KINDS] [--per-page P] -o SHEET.pdf [--key KEY.pdf]\n"
    "       lokatrix-sheet --help | --version\n";

constexpr char kAbout[] =
    "lokatrix-sheet makes A4 PDF worksheets for Lokatrix: each exercise asks for\n"
    "P's coordinates or why the data are wrong, shows the screen once its six\n"
    "lengths are typed, before the result, and leaves ruled room to work, two\n"
    "exercises a page under one line for name, class and date. The answer key\n"
    "begins with a table of the answers, then each result and its steps; it\n"
    "follows the worksheets from the next odd page, or goes to a file of its\n"
    "own with --key.\n\n";

constexpr char kOptions[] =
    "  EXERCISES      a text file (or - for standard input), one exercise a line:\n"
    "                 the six lengths AC BC OC PA PB PC, separated by blanks or\n"
    "                 semicolons, each as the entry field takes it (digits with\n"
    "                 a decimal comma or point, at most 6 characters); # starts\n"
    "                 a comment, empty lines are skipped; at most 100 exercises\n"
    "  --random N     N exercises made up for each sheet, 1 to 100, none that can\n"
    "                 mislead: every answer at least 0.0001 from a rounding half,\n"
    "                 and the screen shows it as it is\n"
    "  --seed S       the seed for --random, 0 to 18446744073709551615; without\n"
    "                 it one is chosen and printed on the key\n"
    "  --versions V   V sheets (A, B, ...; 1 to 26) of the same kinds with other\n"
    "                 numbers, each from an odd page, and one key for all; at\n"
    "                 most 400 exercises in all\n"
    "  --level L      1: whole metres and whole answers; 2: one or two decimals,\n"
    "                 answers within two decimals; 3 (the default): lengths to\n"
    "                 the centimetre\n"
    "  --invalid K    K exercises of each sheet with invalid data, 0 to N\n"
    "  --invalid-kinds KINDS  the kinds of invalid data, taken in turn, a list\n"
    "                 separated by commas of triangle (a triangle that cannot\n"
    "                 exist), depth (t < 0: no such point) and zero (AC = 0);\n"
    "                 triangle,depth when not given\n"
    "  --per-page P   exercises a page, 1 or 2 (the default); 1 leaves more room\n"
    "  -o, --output PATH  where the PDF goes; it is written whole or not at all\n"
    "  --key PATH     the answer key in a PDF of its own; the worksheets alone\n"
    "                 then go to -o\n"
    "  --help         show this help\n"
    "  --version      show the version\n\n"
    "Exit status: 0 when the PDF has been written, 1 when it cannot be written,\n"
    "2 when the command line or the exercise list is wrong or cannot be read.\n"
    "\nThe manual: man lokatrix-sheet\n";

bool Say(const std::string& message) {
  return WriteToStream(STDERR_FILENO, "lokatrix-sheet: " + message + "\n");
}

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::string> list;
  std::optional<std::size_t> random;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> output;
  std::optional<std::string> key;
  std::optional<std::size_t> versions;
  std::optional<Level> level;
  std::optional<std::size_t> invalid;
  std::optional<std::vector<InvalidKind>> kinds;
  std::size_t per_page = 2;
  std::string error;
};

std::optional<std::uint64_t> WholeNumber(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}

// The kinds of invalid data in a list such as "triangle,depth", or nothing
// when a word is none of them.
std::optional<std::vector<InvalidKind>> InvalidKinds(std::string_view text) {
  std::vector<InvalidKind> kinds;
  for (;;) {
    const std::size_t comma = std::min(text.find(','), text.size());
    const std::string_view word = text.substr(0, comma);
    if (word == "triangle")
      kinds.push_back(InvalidKind::kTriangle);
    else if (word == "depth")
      kinds.push_back(InvalidKind::kNegativeDepth);
    else if (word == "zero")
      kinds.push_back(InvalidKind::kZeroAc);
    else
      return std::nullopt;
    if (comma == text.size()) return kinds;
    text.remove_prefix(comma + 1);
  }
}

// Takes the value of an option, given as --name=VALUE or as the next
// argument; returns nothing and sets the error when there is none.
std::optional<std::string> OptionValue(std::string_view argument, std::string_view name, int& i,
                                       int argc, char** argv, std::string& error) {
  if (argument.size() > name.size() && argument[name.size()] == '=')
    return std::string(argument.substr(name.size() + 1));
  if (i + 1 < argc) return std::string(argv[++i]);
  error = std::string(name) + " needs a value";
  return std::nullopt;
}

// Applies one option; false when it is none of ours.
bool TakeOption(std::string_view argument, int& i, int argc, char** argv, CommandLine& line) {
  const auto is = [&argument](std::string_view name) {
    return argument == name || (argument.substr(0, name.size()) == name &&
                                argument.size() > name.size() && argument[name.size()] == '=');
  };
  std::string error;
  if (argument == "--help" || argument == "-h") {
    line.help = true;
  } else if (argument == "--version") {
    line.version = true;
  } else if (argument == "-o" || is("--output")) {
    const std::string_view name = argument == "-o" ? "-o" : "--output";
    if (auto value = OptionValue(argument, name, i, argc, argv, error)) line.output = *value;
  } else if (is("--random")) {
    if (auto value = OptionValue(argument, "--random", i, argc, argv, error)) {
      const std::optional<std::uint64_t> count = WholeNumber(*value);
      if (!count || *count < 1 || *count > kMostExercises)
        error = "--random takes a whole number from 1 to " + std::to_string(kMostExercises) +
                ", not " + ShownText(*value);
      else
        line.random = static_cast<std::size_t>(*count);
    }
  } else if (is("--key")) {
    if (auto value = OptionValue(argument, "--key", i, argc, argv, error)) line.key = *value;
  } else if (is("--versions")) {
    if (auto value = OptionValue(argument, "--versions", i, argc, argv, error)) {
      const std::optional<std::uint64_t> count = WholeNumber(*value);
      if (!count || *count < 1 || *count > kMostVersions)
        error = "--versions takes a whole number from 1 to " + std::to_string(kMostVersions) +
                ", not " + ShownText(*value);
      else
        line.versions = static_cast<std::size_t>(*count);
    }
  } else if (is("--level")) {
    if (auto value = OptionValue(argument, "--level", i, argc, argv, error)) {
      const std::optional<std::uint64_t> level = WholeNumber(*value);
      if (!level || *level < 1 || *level > 3)
        error = "--level takes 1, 2 or 3, not " + ShownText(*value);
      else
        line.level = static_cast<Level>(*level);
    }
  } else if (is("--invalid")) {
    if (auto value = OptionValue(argument, "--invalid", i, argc, argv, error)) {
      line.invalid = WholeNumber(*value);
      if (!line.invalid || *line.invalid > kMostExercises)
        error = "--invalid takes a whole number from 0 to the count of --random, not " +
                ShownText(*value);
    }
  } else if (is("--invalid-kinds")) {
    if (auto value = OptionValue(argument, "--invalid-kinds", i, argc, argv, error)) {
      line.kinds = InvalidKinds(*value);
      if (!line.kinds)
        error = "--invalid-kinds takes triangle, depth and zero separated by commas, not " +
                ShownText(*value);
    }
  } else if (is("--per-page")) {
    if (auto value = OptionValue(argument, "--per-page", i, argc, argv, error)) {
      const std::optional<std::uint64_t> count = WholeNumber(*value);
      if (!count || *count < 1 || *count > 2)
        error = "--per-page takes 1 or 2, not " + ShownText(*value);
      else
        line.per_page = static_cast<std::size_t>(*count);
    }
  } else if (is("--seed")) {
    if (auto value = OptionValue(argument, "--seed", i, argc, argv, error)) {
      line.seed = WholeNumber(*value);
      if (!line.seed)
        error =
            "--seed takes a whole number from 0 to 18446744073709551615, not " + ShownText(*value);
    }
  } else {
    return false;
  }
  if (line.error.empty()) line.error = error;
  return true;
}

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool is_word = options_ended || argument == "-" || argument.empty() || argument[0] != '-';
    if (is_word) {
      if (line.list && line.error.empty()) line.error = "more than one exercise list given";
      line.list = std::string(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (!TakeOption(argument, i, argc, argv, line) && line.error.empty()) {
      line.error = "unknown option " + ShownText(argument);
    }
  }
  if (!line.error.empty() || line.help || line.version) return line;
  if (line.list && line.random) {
    line.error = "an exercise list and --random cannot both be given";
  } else if (!line.list && !line.random) {
    line.error = "no exercise list given, and no --random";
  } else if (!line.random && (line.seed || line.versions || line.level || line.invalid)) {
    line.error = std::string(line.seed       ? "--seed"
                             : line.versions ? "--versions"
                             : line.level    ? "--level"
                                             : "--invalid") +
                 " goes with --random";
  } else if (line.random && line.versions && *line.random * *line.versions > kMostRandomExercises) {
    line.error = "--random " + std::to_string(*line.random) + " --versions " +
                 std::to_string(*line.versions) + " makes more than " +
                 std::to_string(kMostRandomExercises) + " exercises";
  } else if (line.kinds && !line.invalid) {
    line.error = "--invalid-kinds goes with --invalid";
  } else if (line.random && line.invalid && *line.invalid > *line.random) {
    line.error = "--invalid " + std::to_string(*line.invalid) + " is more than the " +
                 std::to_string(*line.random) + " exercises of --random";
  } else if (!line.output) {
    line.error = "no -o PATH for the PDF";
  } else if (line.key && *line.key == *line.output) {
    line.error = "--key and -o name the same file";
  }
  return line;
}

std::string ShownName(const std::string& name) {
  return name == "-" ? "<stdin>" : ShownText(name, kShownPathLength);
}

// The whole list, or an error; a list longer than any sheet needs is not
// read to its end.
std::optional<std::string> ReadList(const std::string& name, std::string& error) {
  const int descriptor = name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = std::strerror(errno);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kLongestExerciseList) break;
  }
  if (descriptor != STDIN_FILENO) close(descriptor);
  if (!error.empty()) return std::nullopt;
  return text;
}

// The options that make the random exercises again, the seed among them.
std::string RandomCommand(const CommandLine& line, const RandomRequest& request) {
  std::string command = "lokatrix-sheet --random " + std::to_string(request.count);
  command += " --seed " + std::to_string(request.seed);
  if (line.versions) command += " --versions " + std::to_string(request.versions);
  if (line.level) command += " --level " + std::to_string(static_cast<int>(request.level));
  if (line.invalid) command += " --invalid " + std::to_string(request.invalid);
  if (line.kinds) {
    std::string kinds;
    for (const InvalidKind kind : *line.kinds)
      kinds +=
          std::string(kinds.empty() ? "" : ",") + (kind == InvalidKind::kTriangle ? "triangle"
                                                   : kind == InvalidKind::kNegativeDepth ? "depth"
                                                                                         : "zero");
    command += " --invalid-kinds " + kinds;
  }
  return command;
}

// The exercises the command line asks for, and the note that tells how a
// random sheet is made again; or exit status 2 after a message.
int GatherExercises(const CommandLine& line, Sheet& sheet) {
  if (line.random) {
    RandomRequest request;
    request.count = *line.random;
    request.versions = line.versions.value_or(1);
    request.seed = line.seed ? *line.seed : std::random_device{}() % 1000000;
    request.level = line.level.value_or(Level::kAny);
    request.invalid = line.invalid.value_or(0);
    if (line.kinds) request.kinds = *line.kinds;
    sheet.exercises = RandomExercises(request);
    sheet.versions = request.versions;
    sheet.note = "Véletlen feladatok; újra elkészíthetők így: " + RandomCommand(line, request);
    return 0;
  }
  std::string error;
  const std::optional<std::string> text = ReadList(*line.list, error);
  if (!text) {
    Say(ShownName(*line.list) + ": cannot read: " + error);
    return 2;
  }
  ExerciseList list = ReadExerciseList(*text);
  if (list.error) {
    const std::string place = list.error->line == 0 ? "" : std::to_string(list.error->line) + ":";
    Say(ShownName(*line.list) + ":" + place + " " + list.error->message);
    return 2;
  }
  sheet.exercises = std::move(list.exercises);
  return 0;
}

int Show(const std::string& text) {
  if (WriteToStream(STDOUT_FILENO, text)) return 0;
  Say(std::string("cannot write to standard output: ") + std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStreams();
  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    Say(line.error + " (see lokatrix-sheet --help)");
    return 2;
  }
  if (line.help) return Show(std::string(kAbout) + kUsage + "\n" + kOptions);
  if (line.version) return Show(std::string("lokatrix-sheet ") + kVersion + "\n");
  Sheet sheet;
  sheet.per_page = line.per_page;
  if (const int status = GatherExercises(line, sheet); status != 0) return status;
  for (const Exercise& exercise : sheet.exercises) sheet.played.push_back(PlayExercise(exercise));
  // The key is written first: a failure then leaves no worksheet without
  // its key.
  std::string error;
  if (line.key) {
    const std::string key = SheetPdf(sheet, SheetPart::kKey, error);
    if (key.empty() || !(error = WriteFileSafely(*line.key, key)).empty()) {
      Say(error);
      return 1;
    }
  }
  const std::string pdf =
      SheetPdf(sheet, line.key ? SheetPart::kWorksheets : SheetPart::kBoth, error);
  if (pdf.empty() || !(error = WriteFileSafely(*line.output, pdf)).empty()) {
    Say(error);
    return 1;
  }
  return 0;
}
