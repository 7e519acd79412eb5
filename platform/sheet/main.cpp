// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-sheet EXERCISES -o SHEET.pdf, or lokatrix-sheet --random N
// [--seed S] -o SHEET.pdf: worksheets with their answer key, as a PDF.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/headless/safe_write.h"
#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/options/command_line_output.h"
#include "platform/options/parse_options.h"
#include "platform/sheet/drawing_child.h"
#include "platform/sheet/exercise_list.h"
#include "platform/sheet/exercise_run.h"
#include "platform/sheet/random_exercises.h"
#include "platform/sheet/sheet_pdf.h"

namespace {

using namespace lokatrix;

std::optional<std::uint64_t> WholeNumber(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}

std::string CountError(std::string_view value) {
  const std::optional<std::uint64_t> count = WholeNumber(value);
  if (count && *count >= 1 && *count <= kMostExercises) return {};
  return "--random takes a whole number from 1 to " + std::to_string(kMostExercises) + ", not " +
         ShownText(value);
}

std::string SeedError(std::string_view value) {
  if (WholeNumber(value)) return {};
  return "--seed takes a whole number from 0 to 18446744073709551615, not " + ShownText(value);
}

const ProgramOptions kCommandLine = {
    .program = "lokatrix-sheet",
    .about =
        "lokatrix-sheet makes an A4 PDF of Lokatrix worksheets: each exercise shows "
        "the screen once its six lengths are typed, before the result, with room "
        "to write, two to a page under a line for name, class and date; the answer "
        "key follows from the next odd page, with each result as the program shows "
        "it and its steps.",
    .usages = {"EXERCISES -o SHEET.pdf", "--random N [--seed S] -o SHEET.pdf"},
    .operands = {{"EXERCISES",
                  "a text file (or - for standard input), one exercise a line: the six "
                  "lengths AC BC OC PA PB PC, separated by blanks or semicolons, each as "
                  "the entry field takes it (digits with a decimal comma or point, at most "
                  "6 characters); # starts a comment, empty lines are skipped; at most 100 "
                  "exercises"}},
    .options = {{.name = "--random",
                 .value = "N",
                 .help = "N exercises made up, 1 to 100, each with a result; lengths with "
                         "at most two decimals",
                 .check = CountError},
                {.name = "--seed",
                 .value = "S",
                 .help = "the seed for --random, 0 to 18446744073709551615; without it one "
                         "is chosen and printed on the sheet",
                 .check = SeedError},
                {.name = "--output",
                 .letter = 'o',
                 .value = "PATH",
                 .help = "where the PDF goes; it is written whole or not at all"}},
    .most_operands = 1,
    .operand_kind = "exercise list",
    .epilogue =
        "Exit status: 0 when the PDF has been written, 1 when it cannot be written, "
        "2 when the command line or the exercise list is wrong or cannot be read.\n\n"
        "The manual: man lokatrix-sheet",
};

bool Say(const std::string& message) {
  return WriteToStream(STDERR_FILENO, "lokatrix-sheet: " + message + "\n");
}

// What the sheet is made of, from a command line the parser has checked.
struct SheetRequest {
  std::optional<std::string> list;
  std::optional<std::size_t> random;
  std::optional<std::uint64_t> seed;
  std::string output;
};

// The request, or what is wrong with the options taken together.
std::string ReadRequest(const CommandLine& line, SheetRequest& request) {
  if (!line.operands.empty()) request.list = line.operands.front();
  if (const auto count = LastValue(line, "--random"))
    request.random = static_cast<std::size_t>(*WholeNumber(*count));
  if (const auto seed = LastValue(line, "--seed")) request.seed = *WholeNumber(*seed);
  const std::optional<std::string> output = LastValue(line, "--output");
  if (request.list && request.random) return "an exercise list and --random cannot both be given";
  if (!request.list && !request.random) return "no exercise list given, and no --random";
  if (request.seed && !request.random) return "--seed goes with --random";
  if (!output) return "no -o PATH for the PDF";
  request.output = *output;
  return {};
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
int GatherExercises(const SheetRequest& request, Sheet& sheet) {
  if (request.random) {
    const std::uint64_t seed = request.seed ? *request.seed : std::random_device{}() % 1000000;
    sheet.exercises = RandomExercises(*request.random, seed);
    sheet.note = "Véletlen feladatok; újra elkészíthetők így: lokatrix-sheet --random " +
                 std::to_string(*request.random) + " --seed " + std::to_string(seed);
    return 0;
  }
  std::string error;
  const std::optional<std::string> text = ReadList(*request.list, error);
  if (!text) {
    Say(ShownName(*request.list) + ": cannot read: " + error);
    return 2;
  }
  ExerciseList list = ReadExerciseList(*text);
  if (list.error) {
    const std::string place = list.error->line == 0 ? "" : std::to_string(list.error->line) + ":";
    Say(ShownName(*request.list) + ":" + place + " " + list.error->message);
    return 2;
  }
  sheet.exercises = std::move(list.exercises);
  return 0;
}

// In the drawing child: the PDF into the temporary file.
std::string DrawSheetInto(const Sheet& sheet, int descriptor) {
  std::string error;
  const std::string pdf = SheetPdf(sheet, error);
  if (pdf.empty()) return error;
  return WriteAll(descriptor, pdf);
}

int Run(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(kCommandLine, argc, argv);
  if (const std::optional<int> status = AnswerCommandLine(kCommandLine, line)) return *status;
  SheetRequest request;
  if (const std::string error = ReadRequest(line, request); !error.empty())
    return ReportWrongCommandLine(kCommandLine, error);
  if (const std::string why = TooLittleMemory(); !why.empty()) {
    Say(why);
    return 1;
  }
  Sheet sheet;
  if (const int status = GatherExercises(request, sheet); status != 0) return status;
  for (const Exercise& exercise : sheet.exercises) sheet.played.push_back(PlayExercise(exercise));
  const std::string error = WriteFileSafely(request.output, [&sheet](int descriptor) {
    return DrawInChild([&sheet, descriptor] { return DrawSheetInto(sheet, descriptor); },
                       kDrawingSeconds);
  });
  if (!error.empty()) {
    Say(error);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStreams();
  // A message to a pipe nobody reads any more fails like any failed write,
  // so the exit status stays the one the manual gives.
  signal(SIGPIPE, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    Say("not enough memory");
    return 1;
  }
}
