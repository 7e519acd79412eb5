// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-sheet EXERCISES -o SHEET.pdf [--key KEY.pdf], or lokatrix-sheet
// --random N [--seed S] [--versions V] [--level L] [--invalid K] -o SHEET.pdf
// [--key KEY.pdf]: worksheets with their answer key, as PDF.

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
#include <vector>

#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/messages/translation.h"
#include "platform/options/command_line_output.h"
#include "platform/options/parse_options.h"
#include "platform/player/safe_write.h"
#include "platform/sheet/drawing_child.h"
#include "platform/sheet/exercise_list.h"
#include "platform/sheet/exercise_run.h"
#include "platform/sheet/random_exercises.h"
#include "platform/sheet/sheet_pdf.h"

namespace {

using namespace lokatrix;

// The whole text must be a number: from_chars takes no sign or blank in front of an unsigned
// value, "12x" stops before the end, and 18446744073709551616 overflows, so all of these give
// nothing. Leading zeros pass: "007" is 7.
std::optional<std::uint64_t> WholeNumber(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}

// What is wrong with a whole number that must lie from low to high.
std::string RangeError(std::string_view name, std::string_view value, std::uint64_t low,
                       std::uint64_t high) {
  // An empty text means the value is in range; the other checks keep to the same rule, and
  // ReadRandom and ReadRequest count on it when they read the value again without a test.
  const std::optional<std::uint64_t> number = WholeNumber(value);
  if (number && *number >= low && *number <= high) return {};
  const std::string option(name);
  return Formatted(Tr("%s takes a whole number from %llu to %llu, not %s"), option.c_str(),
                   static_cast<unsigned long long>(low), static_cast<unsigned long long>(high),
                   ShownText(value).c_str());
}

std::string CountError(std::string_view value) {
  return RangeError("--random", value, 1, kMostExercises);
}

// Any value that fits 64 bits will do, so only the reading can fail, and the message gives the
// full range.
std::string SeedError(std::string_view value) {
  if (WholeNumber(value)) return {};
  return Formatted(Tr("%s takes a whole number from %llu to %llu, not %s"), "--seed", 0ULL,
                   static_cast<unsigned long long>(UINT64_MAX), ShownText(value).c_str());
}

std::string VersionsError(std::string_view value) {
  return RangeError("--versions", value, 1, kMostVersions);
}

// Compared as text, so "02" is refused although it reads as a number in range.
std::string LevelError(std::string_view value) {
  if (value == "1" || value == "2" || value == "3") return {};
  return Formatted(Tr("--level takes 1, 2 or 3, not %s"), ShownText(value).c_str());
}

// The count of --random is not known while a single value is checked, so this holds it only to
// kMostExercises; ReadRandom compares it with the count.
std::string InvalidError(std::string_view value) {
  if (WholeNumber(value) && *WholeNumber(value) <= kMostExercises) return {};
  return Formatted(Tr("--invalid takes a whole number from 0 to the count of --random, not %s"),
                   ShownText(value).c_str());
}

std::string PerPageError(std::string_view value) {
  if (value == "1" || value == "2") return {};
  return Formatted(Tr("--per-page takes 1 or 2, not %s"), ShownText(value).c_str());
}

// The kinds of invalid data in a list such as "triangle,depth", or nothing
// when a word is none of them.
std::optional<std::vector<InvalidKind>> InvalidKinds(std::string_view text) {
  std::vector<InvalidKind> kinds;
  for (;;) {
    // With "triangle,depth" the comma is at 8, nine characters go, and "depth" then runs to the
    // end and closes the list. An empty word, as in "triangle,", is no kind, so the whole list is
    // refused. A kind given twice is kept twice.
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

std::string KindsError(std::string_view value) {
  if (InvalidKinds(value)) return {};
  return Formatted(Tr("--invalid-kinds takes triangle, depth and zero separated by commas, not %s"),
                   ShownText(value).c_str());
}

// Each check sees one value alone; how options go together is left to ReadRequest and ReadRandom.
// The limits in the help texts, such as 1 to 100 for --random or 6 characters for a length, are
// written out, so a change to a constant such as kMostExercises needs the same change here.
const ProgramOptions kCommandLine = {
    .program = "lokatrix-sheet",
    .about = Translatable(
        "lokatrix-sheet makes A4 PDF worksheets for Lokatrix: each exercise asks for P's "
        "coordinates or why the data are wrong, shows the screen once its six lengths are "
        "typed, before the result, and leaves ruled room to work, two exercises a page under "
        "one line for name, class and date. The answer key begins with a table of the "
        "answers, then each answer worked out exactly from the lengths as typed, what the "
        "screen shows where it differs, and the steps; it follows the worksheets from the "
        "next odd page, or goes to a file of its own with --key."),
    .usages = {"EXERCISES [--per-page P] -o SHEET.pdf [--key KEY.pdf]",
               "--random N [--seed S] [--versions V] [--level L] [--invalid K] "
               "[--invalid-kinds KINDS] [--per-page P] -o SHEET.pdf [--key KEY.pdf]"},
    .operands = {{"EXERCISES",
                  Translatable(
                      "a text file (or - for standard input), one exercise a line: the six "
                      "lengths AC BC OC PA PB PC, separated by blanks or semicolons, each as "
                      "the entry field takes it (digits with a decimal comma or point, at most "
                      "6 characters); # starts a comment, empty lines are skipped; at most 100 "
                      "exercises")}},
    .options =
        {{.name = "--output",
          .letter = 'o',
          .value = "PATH",
          .help = Translatable("where the PDF goes; it is written whole or not at all")},
         {.name = "--key",
          .value = "PATH",
          .help = Translatable("the answer key in a PDF of its own; the worksheets alone then go "
                               "to -o")},
         {.name = "--per-page",
          .value = "P",
          .help = Translatable("exercises a page, 1 or 2 (the default); 1 leaves more room"),
          .check = PerPageError},
         {.name = "--random",
          .value = "N",
          .help = Translatable("N exercises made up for each sheet, 1 to 100, none that can "
                               "mislead: every answer at least 0.0001 from a rounding half, and "
                               "the screen shows it as it is"),
          .heading = Translatable("Made-up exercises:"),
          .check = CountError},
         {.name = "--seed",
          .value = "S",
          .help = Translatable("the seed for --random, 0 to 18446744073709551615; without it one "
                               "is chosen and printed on the key"),
          .check = SeedError},
         {.name = "--versions",
          .value = "V",
          .help = Translatable("V sheets (A, B, ...; 1 to 26) of the same kinds with other "
                               "numbers, each from an odd page, and one key for all; at most 400 "
                               "exercises in all"),
          .check = VersionsError},
         {.name = "--level",
          .value = "L",
          .help = Translatable("1: whole metres and whole answers; 2: one or two decimals, "
                               "answers within two decimals; 3 (the default): lengths to the "
                               "centimetre"),
          .check = LevelError},
         {.name = "--invalid",
          .value = "K",
          .help = Translatable("K exercises of each sheet with invalid data, 0 to N"),
          .check = InvalidError},
         {.name = "--invalid-kinds",
          .value = "KINDS",
          .help = Translatable("the kinds of invalid data, taken in turn, a list separated by "
                               "commas of triangle (a triangle that cannot exist), depth (t < 0: "
                               "no such point) and zero (AC = 0); triangle,depth when not given"),
          .check = KindsError}},
    .most_operands = 1,
    .operand_kind = Translatable("exercise list"),
    .epilogue =
        Translatable("Exit status: 0 when the PDF has been written, 1 when it cannot be written, "
                     "2 when the command line or the exercise list is wrong or cannot be read.\n\n"
                     "The manual: man lokatrix-sheet"),
};

bool Say(const std::string& message) {
  return WriteToStream(STDERR_FILENO, "lokatrix-sheet: " + message + "\n");
}

// What the sheet is made of, from a command line the parser has checked.
struct SheetRequest {
  // Once ReadRequest has found nothing wrong, exactly one of list and random is set.
  std::optional<std::string> list;
  std::optional<RandomRequest> random;
  // False lets GatherExercises choose a seed; the seed in RandomRequest cannot tell whether it was
  // given, since 0 is a valid seed.
  bool seeded = false;
  std::size_t per_page = 2;
  std::string output;
  // Kept apart from output, which is empty when -o is missing: Run reports the missing option only
  // after the list has been checked.
  bool output_given = false;
  std::optional<std::string> key;
};

// The random request's options, after --random itself; what is wrong with
// them taken together, or an empty text.
std::string ReadRandom(const CommandLine& line, RandomRequest& random) {
  // An option that is not given leaves the default of RandomRequest alone. The values can be read
  // without a test because the checks in kCommandLine have passed them.
  if (const auto versions = LastValue(line, "--versions"))
    random.versions = static_cast<std::size_t>(*WholeNumber(*versions));
  // The digit is cast as it is, so the values of Level must match the numbers the option takes.
  if (const auto level = LastValue(line, "--level"))
    random.level = static_cast<Level>(*WholeNumber(*level));
  if (const auto invalid = LastValue(line, "--invalid"))
    random.invalid = static_cast<std::size_t>(*WholeNumber(*invalid));
  if (const auto kinds = LastValue(line, "--invalid-kinds")) random.kinds = *InvalidKinds(*kinds);
  // By the 400 the help text gives, 50 exercises in 8 versions still pass and 50 in 9, which make
  // 450, do not.
  if (random.count * random.versions > kMostRandomExercises)
    return Formatted(Tr("--random %zu --versions %zu makes more than %zu exercises"), random.count,
                     random.versions, kMostRandomExercises);
  if (Given(line, "--invalid-kinds") && !Given(line, "--invalid"))
    return Formatted(Tr("%s goes with %s"), "--invalid-kinds", "--invalid");
  // Settles what InvalidError cannot: --random 10 --invalid 12 passes there and stops here.
  if (random.invalid > random.count)
    return Formatted(Tr("--invalid %zu is more than the %zu exercises of --random"), random.invalid,
                     random.count);
  return {};
}

// The request, or what is wrong with the options taken together.
std::string ReadRequest(const CommandLine& line, SheetRequest& request) {
  if (!line.operands.empty()) request.list = line.operands.front();
  if (const auto count = LastValue(line, "--random")) {
    request.random = RandomRequest{};
    request.random->count = static_cast<std::size_t>(*WholeNumber(*count));
  }
  if (const auto seed = LastValue(line, "--seed")) {
    request.seeded = true;
    // Without --random there is nowhere to put the seed, and the tests below then refuse the
    // request.
    if (request.random) request.random->seed = *WholeNumber(*seed);
  }
  if (const auto per_page = LastValue(line, "--per-page"))
    request.per_page = static_cast<std::size_t>(*WholeNumber(*per_page));
  request.key = LastValue(line, "--key");
  const std::optional<std::string> output = LastValue(line, "--output");
  if (request.list && request.random)
    return Tr("an exercise list and --random cannot both be given");
  if (!request.list && !request.random) return Tr("no exercise list given, and no --random");
  if (!request.random) {
    for (const char* option : {"--seed", "--versions", "--level", "--invalid"})
      if (Given(line, option)) return Formatted(Tr("%s goes with %s"), option, "--random");
  }
  if (request.random) {
    if (const std::string error = ReadRandom(line, *request.random); !error.empty()) return error;
  }
  // Without -o a list is still read and checked, and the missing -o then
  // reported (see Run), so that `lokatrix-sheet LIST` checks a list.
  if (!output && request.random) return Tr("no -o PATH for the PDF");
  request.output = output.value_or("");
  request.output_given = output.has_value();
  // The two parts would otherwise be written to one path, one after the other.
  if (request.key && output && *request.key == *output)
    return Tr("--key and -o name the same file");
  return {};
}

// The options that make the random exercises again, the seed among them.
std::string RandomCommand(const CommandLine& line, const RandomRequest& random) {
  // The seed comes from the request, not the command line, so one that was chosen is in the
  // command as well; it must be set before this is called. With --random 10 --level 2 and the seed
  // 4711 the text is "lokatrix-sheet --random 10 --seed 4711 --level 2". The options -o, --key and
  // --per-page are left out, as they do not change the exercises.
  std::string command = "lokatrix-sheet --random " + std::to_string(random.count);
  command += " --seed " + std::to_string(random.seed);
  for (const char* option : {"--versions", "--level", "--invalid", "--invalid-kinds"}) {
    // LastValue is used here as in ReadRandom, so an option given twice shows the value that
    // counted.
    if (const auto value = LastValue(line, option))
      command += " " + std::string(option) + " " + *value;
  }
  return command;
}

std::string ShownName(const std::string& name) {
  return name == "-" ? "<stdin>" : ShownText(name, kShownPathLength);
}

// The whole list, or an error; a list longer than any sheet needs is not
// read to its end.
std::optional<std::string> ReadList(const std::string& name, std::string& error) {
  const int descriptor = name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    // errno is read at once, before another call can change it.
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    // A signal that interrupts the read is no error; the read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = std::strerror(errno);
    // 0 is the end of the input. An error leaves the loop the same way, so that the descriptor is
    // still closed, and the error text then decides the result.
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // One byte over the limit is enough for ReadExerciseList to refuse the list, so an endless
    // input ends here, at most 65536 bytes past the limit.
    if (text.size() > kLongestExerciseList) break;
  }
  // Standard input was not opened here and stays open.
  if (descriptor != STDIN_FILENO) close(descriptor);
  if (!error.empty()) return std::nullopt;
  return text;
}

// The exercises the command line asks for, and the note that tells how a
// random sheet is made again; or exit status 2 after a message.
int GatherExercises(const CommandLine& line, SheetRequest& request, Sheet& sheet) {
  if (request.random) {
    RandomRequest& random = *request.random;
    // A chosen seed lies from 0 to 999999, so the printed command has at most six digits of it to
    // type.
    if (!request.seeded) random.seed = std::random_device{}() % 1000000;
    sheet.exercises = RandomExercises(random);
    sheet.versions = random.versions;
    sheet.note = "Véletlen feladatok; újra elkészíthetők így: " + RandomCommand(line, random);
    return 0;
  }
  std::string error;
  const std::optional<std::string> text = ReadList(*request.list, error);
  if (!text) {
    Say(Formatted(Tr("%s: cannot read: %s"), ShownName(*request.list).c_str(), error.c_str()));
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

// In the drawing child: the part of the PDF into the temporary file.
std::string DrawSheetInto(const Sheet& sheet, SheetPart part, int descriptor) {
  std::string error;
  const std::string pdf = SheetPdf(sheet, part, error);
  // An empty PDF is taken as a failure, with the reason in error; WritePart in turn takes an empty
  // text for success.
  if (pdf.empty()) return error;
  return WriteAll(descriptor, pdf);
}

// Draws a part of the sheet in a child and writes it to the path; false
// after a message.
bool WritePart(const Sheet& sheet, SheetPart part, const std::string& path) {
  // Both lambdas hold the sheet by reference, so it must outlive the call; Run keeps it until its
  // end.
  const std::string error = WriteFileSafely(path, [&sheet, part](int descriptor) {
    return DrawInChild(
        [&sheet, part, descriptor] { return DrawSheetInto(sheet, part, descriptor); },
        kDrawingSeconds);
  });
  if (!error.empty()) Say(error);
  return error.empty();
}

int Run(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(kCommandLine, argc, argv);
  // A status here means the command line has been answered in full, and Run ends before
  // ReadRequest sees it.
  if (const std::optional<int> status = AnswerCommandLine(kCommandLine, line)) return *status;
  SheetRequest request;
  if (const std::string error = ReadRequest(line, request); !error.empty())
    return ReportWrongCommandLine(kCommandLine, error);
  // Status 1, not 2: the command line is right but the PDF cannot be made.
  if (const std::string why = TooLittleMemory(); !why.empty()) {
    Say(why);
    return 1;
  }
  Sheet sheet;
  sheet.per_page = request.per_page;
  if (const int status = GatherExercises(line, request, sheet); status != 0) return status;
  if (!request.output_given)
    return ReportWrongCommandLine(kCommandLine, Tr("no -o PATH for the PDF"));
  // One result for each exercise, in the same order. They are worked out here once, before any
  // drawing, so the key and the worksheets are made from the same results.
  for (const Exercise& exercise : sheet.exercises) sheet.played.push_back(PlayExercise(exercise));
  // The key is written first: a failure then leaves no worksheet without
  // its key.
  if (request.key && !WritePart(sheet, SheetPart::kKey, *request.key)) return 1;
  // Without --key both parts go to the one file of -o; with it the key has been written above and
  // only the worksheets are left.
  const SheetPart part = request.key ? SheetPart::kWorksheets : SheetPart::kBoth;
  return WritePart(sheet, part, request.output) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStreams();
  TranslateMessages();
  // A message to a pipe nobody reads any more fails like any failed write,
  // so the exit status stays the one the manual gives.
  signal(SIGPIPE, SIG_IGN);
  // Only a lack of memory is caught here; it ends with a message and status 1, as for a PDF that
  // cannot be written.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    Say(Tr("not enough memory"));
    return 1;
  }
}
