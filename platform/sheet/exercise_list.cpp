// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/exercise_list.h"

#include "platform/messages/shown_text.h"
#include "platform/messages/translation.h"

namespace lokatrix {

namespace {

// The longest text the entry field holds.
constexpr std::size_t kFieldLength = 6;

// A carriage return counts as a blank, so lines that end in CR LF read like those that end in LF.
// The comma is left out because it is the decimal comma.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ';' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDecimalPoint(char c) { return c == ',' || c == '.'; }

// The line without its comment, split at runs of blanks and semicolons.
std::vector<std::string_view> Words(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsSeparator(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsSeparator(line[at])) ++at;
    // Blanks at the end of the line leave start at its end; no empty word comes of them, so
    // FieldText gets no empty text from here.
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// Whether the words, split at their commas as well, are six lengths: a line
// such as "3,4,10,5,5,5" or "3, 4, 10, 5,5,5" that takes the decimal comma
// for a separator.
bool CommasSeparateSix(const std::vector<std::string_view>& words) {
  std::size_t lengths = 0;
  for (std::string_view word : words) {
    // The comma that ends "3," in "3, 4, 10" only closes the word. A lone "," keeps its comma and
    // is turned down below as an empty length.
    if (word.size() > 1 && word.back() == ',') word.remove_suffix(1);
    std::size_t at = 0;
    for (;;) {
      const std::size_t comma = std::min(word.find(',', at), word.size());
      std::string error;
      // The empty piece is ruled out first, since FieldText reads the first character. For
      // "3,4,10,5,5,5" the commas at 1, 3, 6, 8 and 10 give six pieces.
      if (comma == at || !FieldText(word.substr(at, comma - at), error)) return false;
      ++lengths;
      if (comma == word.size()) break;
      at = comma + 1;
    }
  }
  return lengths == kLengthsPerExercise;
}

// No error means either an exercise read or a line with nothing on it; the caller goes on in both
// cases. An exercise is appended only once all six lengths have passed.
std::optional<ExerciseListError> ReadLine(std::string_view line, std::uint64_t number,
                                          std::vector<Exercise>& exercises) {
  const std::vector<std::string_view> words = Words(line);
  if (words.empty()) return std::nullopt;
  // Asked only when the count is wrong, so six words with decimal commas, as in "0,5 1,5 2 2 2 2",
  // are taken as they stand.
  if (words.size() != kLengthsPerExercise && CommasSeparateSix(words)) {
    return ExerciseListError{number,
                             Tr("commas separate the lengths here, but a comma is the decimal "
                                "comma: separate the 6 lengths AC BC OC PA PB PC by blanks or "
                                "semicolons")};
  }
  if (words.size() != kLengthsPerExercise) {
    return ExerciseListError{
        number,
        Formatted(TrPlural("%zu length where 6 are needed: AC BC OC PA PB PC",
                           "%zu lengths where 6 are needed: AC BC OC PA PB PC", words.size()),
                  words.size())};
  }
  // Tested after the empty lines have been passed over, so blank lines and comments after the
  // hundredth exercise do no harm.
  if (exercises.size() == kMostExercises) {
    return ExerciseListError{
        number,
        Formatted(Tr("more than %zu exercises; a sheet holds at most that many"), kMostExercises)};
  }
  Exercise exercise;
  exercise.line = number;
  for (std::size_t i = 0; i < kLengthsPerExercise; ++i) {
    std::string error;
    const std::optional<std::string> text = FieldText(words[i], error);
    if (!text) return ExerciseListError{number, std::string(kLengthNames[i]) + ": " + error};
    exercise.lengths[i] = *text;
  }
  exercises.push_back(std::move(exercise));
  return std::nullopt;
}

}  // namespace

// The text must not be empty, because its first character is read below. The error is set only
// when nothing is returned.
std::optional<std::string> FieldText(std::string_view written, std::string& error) {
  const std::string shown = "\"" + ShownText(written) + "\"";
  std::size_t points = 0;
  for (const char c : written) {
    if (IsDecimalPoint(c)) {
      ++points;
    } else if (!IsDigit(c)) {
      error = Formatted(Tr("%s is not a length: only digits and one decimal comma or point"),
                        shown.c_str());
      return std::nullopt;
    }
  }
  if (points > 1) {
    error = Formatted(Tr("%s has more than one decimal comma or point"), shown.c_str());
    return std::nullopt;
  }
  // A comma typed first is shown as "0,", as the field shows it.
  std::string text = (IsDecimalPoint(written.front()) ? "0" : "") + std::string(written);
  for (char& c : text) c = c == '.' ? ',' : c;
  // Measured with the "0" put in front: ",12345" has six characters but becomes "0,12345" with
  // seven and is refused.
  if (text.size() > kFieldLength) {
    error = Formatted(Tr("%s is longer than the %zu characters the entry field takes"),
                      shown.c_str(), kFieldLength);
    return std::nullopt;
  }
  return text;
}

ExerciseList ReadExerciseList(std::string_view text) {
  ExerciseList list;
  if (text.size() > kLongestExerciseList) {
    list.error =
        ExerciseListError{0, Formatted(Tr("longer than %zu bytes; an exercise list is far shorter"),
                                       kLongestExerciseList)};
    return list;
  }
  // A UTF-8 byte order mark would otherwise stick to the first word, which then would not be a
  // length.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::uint64_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = std::min(text.find('\n'), text.size());
    list.error = ReadLine(text.substr(0, end), number, list.exercises);
    if (list.error) {
      list.exercises.clear();
      return list;
    }
    // The last line may lack its newline; end + 1 would then lie past the text.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  if (list.exercises.empty()) list.error = ExerciseListError{0, Tr("no exercise in the list")};
  return list;
}

}  // namespace lokatrix
