// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-sheet EXERCISES -o SHEET.pdf, or lokatrix-sheet --random N
// [--seed S] -o SHEET.pdf: worksheets with their answer key, as a PDF.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "app/version.h"
#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/player/safe_write.h"
#include "platform/sheet/exercise_list.h"
#include "platform/sheet/exercise_run.h"
#include "platform/sheet/random_exercises.h"
#include "platform/sheet/sheet_pdf.h"

namespace {

using namespace lokatrix;

constexpr char kUsage[] =
    "usage: lokatrix-sheet EXERCISES -o SHEET.pdf\n"
    "       lokatrix-sheet --random N [--seed S] -o SHEET.pdf\n"
    "       lokatrix-sheet --help | --version\n";

constexpr char kAbout[] =
    "lokatrix-sheet makes an A4 PDF of Lokatrix worksheets: each exercise shows\n"
    "the screen once its six lengths are typed, before the result, with room\n"
    "to write, two to a page under a line for name, class and date; the answer\n"
    "key follows from the next odd page, with each result as the program shows\n"
    "it and its steps.\n\n";

constexpr char kOptions[] =
    "  EXERCISES      a text file (or - for standard input), one exercise a line:\n"
    "                 the six lengths AC BC OC PA PB PC, separated by blanks or\n"
    "                 semicolons, each as the entry field takes it (digits with\n"
    "                 a decimal comma or point, at most 6 characters); # starts\n"
    "                 a comment, empty lines are skipped; at most 100 exercises\n"
    "  --random N     N exercises made up, 1 to 100, each with a result; lengths\n"
    "                 with at most two decimals\n"
    "  --seed S       the seed for --random, 0 to 18446744073709551615; without\n"
    "                 it one is chosen and printed on the sheet\n"
    "  -o, --output PATH  where the PDF goes; it is written whole or not at all\n"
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
  std::string error;
};

std::optional<std::uint64_t> WholeNumber(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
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
  } else if (line.seed && !line.random) {
    line.error = "--seed goes with --random";
  } else if (!line.output) {
    line.error = "no -o PATH for the PDF";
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

// The exercises the command line asks for, and the note that tells how a
// random sheet is made again; or exit status 2 after a message.
int GatherExercises(const CommandLine& line, Sheet& sheet) {
  if (line.random) {
    const std::uint64_t seed = line.seed ? *line.seed : std::random_device{}() % 1000000;
    sheet.exercises = RandomExercises(*line.random, seed);
    sheet.note = "Véletlen feladatok; újra elkészíthetők így: lokatrix-sheet --random " +
                 std::to_string(*line.random) + " --seed " + std::to_string(seed);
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
  if (const int status = GatherExercises(line, sheet); status != 0) return status;
  for (const Exercise& exercise : sheet.exercises) sheet.played.push_back(PlayExercise(exercise));
  std::string error;
  const std::string pdf = SheetPdf(sheet, error);
  if (pdf.empty()) {
    Say(error);
    return 1;
  }
  error = WriteFileSafely(*line.output, pdf);
  if (!error.empty()) {
    Say(error);
    return 1;
  }
  return 0;
}
