// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: the exercise lists of lokatrix-sheet. Each input is a list.
// It is read, and checked:
// - it gives either an error or 1 to 100 exercises, never both;
// - an error names a line of the input (or none, for the list as a whole)
//   and its message is UTF-8 without control characters, of bounded length;
// - every length is 1 to 6 characters of digits with at most one decimal
//   comma, as the entry field shows it, and the exercises' lines grow;
// - the exercises, written again one a line, read back the same;
// - the first exercise played through the program gives a result and steps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sheet/exercise_list.h"
#include "platform/sheet/exercise_run.h"
#include "tests/fuzz/clean_utf8.h"
#include "tests/fuzz/fuzz_require.h"

namespace {

using namespace lokatrix;

std::uint64_t LinesIn(std::string_view text) {
  std::uint64_t lines = 1;
  for (const char c : text) lines += c == '\n';
  return lines;
}

void CheckLength(const std::string& length) {
  Require(!length.empty() && length.size() <= 6, "a length is 1 to 6 characters");
  Require(length.front() != ',', "a length starts with a digit");
  std::size_t commas = 0;
  for (const char c : length) {
    Require((c >= '0' && c <= '9') || c == ',', "a length is digits and a comma");
    commas += c == ',';
  }
  Require(commas <= 1, "a length has one comma at most");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ExerciseList list = ReadExerciseList(text);
  if (list.error) {
    Require(list.exercises.empty(), "no exercises beside an error");
    Require(list.error->line <= LinesIn(text), "the error's line is in the list");
    Require(IsCleanUtf8(list.error->message), "message is clean UTF-8");
    Require(list.error->message.size() < 400, "message is bounded");
    return 0;
  }
  Require(!list.exercises.empty() && list.exercises.size() <= kMostExercises, "1 to 100 exercises");
  std::uint64_t last_line = 0;
  std::string again;
  for (const Exercise& exercise : list.exercises) {
    Require(exercise.line > last_line && exercise.line <= LinesIn(text), "lines grow");
    last_line = exercise.line;
    for (const std::string& length : exercise.lengths) {
      CheckLength(length);
      again += length + ";";
    }
    again += "\n";
  }
  const ExerciseList reread = ReadExerciseList(again);
  Require(!reread.error && reread.exercises.size() == list.exercises.size(), "reread whole");
  for (std::size_t i = 0; i < list.exercises.size(); ++i)
    Require(reread.exercises[i].lengths == list.exercises[i].lengths, "reread the same");
  const PlayedExercise played = PlayExercise(list.exercises.front());
  Require(played.question.size() == static_cast<std::size_t>(kScreenWidth) * kScreenHeight,
          "the question's picture is taken");
  Require(!played.result.empty() && !played.steps.empty(), "a result and its steps");
  return 0;
}
