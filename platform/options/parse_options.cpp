// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options/parse_options.h"

#include "platform/messages/shown_text.h"
#include "platform/messages/translation.h"

namespace lokatrix {

namespace {

// The built-in options, which every table has.
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";

// The table's entry for the word before any "=", or nothing.
const Option* Find(const ProgramOptions& table, std::string_view word) {
  for (const Option& option : table.options) {
    if (word == option.name) return &option;
    // The word starts with a dash, since IsOperand has turned the others away. The exact size
    // means "-ofile" does not match the letter o and ends up as an unknown option.
    if (option.letter != 0 && word.size() == 2 && word[1] == option.letter) return &option;
  }
  return nullptr;
}

bool IsOperand(std::string_view argument) {
  // The empty argument is tested first because front() needs at least one character.
  return argument.empty() || argument == "-" || argument.front() != '-';
}

void Fail(CommandLine& line, std::string error) {
  // Parsing goes on after an error, so later ones must not replace the first.
  if (line.error.empty()) line.error = std::move(error);
}

// Takes the option argv[i], and its value from argv[i + 1] when it needs
// one there; returns the index of the last argument it used.
int TakeOption(const ProgramOptions& table, int i, int argc, const char* const* argv,
               CommandLine& line) {
  const std::string_view argument = argv[i];
  const bool is_long = argument.substr(0, 2) == "--";
  // Just long options are split at "=". For "-o=x" the whole argument stays the word, which
  // matches no letter.
  const std::size_t equals = is_long ? argument.find('=') : std::string_view::npos;
  const std::string_view word = argument.substr(0, equals);
  const bool is_help = word == kHelp || word == "-h";
  // The built-in names are tested before the table. A null option from here on means --help or
  // --version.
  const Option* option = is_help || word == kVersion ? nullptr : Find(table, word);
  if (!is_help && word != kVersion && option == nullptr) {
    Fail(line, Formatted(Tr("unknown option %s"), ShownText(argument).c_str()));
    return i;
  }
  const std::string_view name = is_help ? kHelp : option == nullptr ? kVersion : option->name;
  const bool takes_value = option != nullptr && !option->value.empty();
  if (!takes_value) {
    // The switch is still recorded after this error, so callers have to look at line.error first.
    if (equals != std::string_view::npos)
      Fail(line, Formatted(Tr("%s takes no value"), std::string(name).c_str()));
    if (is_help) line.help = true;
    if (name == kVersion) line.version = true;
    // The stored name is a view of the table's text, which must therefore outlive the parsed line.
    if (option != nullptr) line.options.push_back({option->name, {}});
    return i;
  }
  const bool separate = equals == std::string_view::npos;
  // A separate value is taken whatever it looks like: "--output --help" gives the value "--help".
  // "--output=" gives an empty value rather than this error.
  if (separate && i + 1 >= argc) {
    Fail(line, Formatted(Tr("%s needs a value"), std::string(word).c_str()));
    return i;
  }
  const std::string_view value = separate ? argv[i + 1] : argument.substr(equals + 1);
  // A refused value is stored all the same; line.error alone tells that it was refused.
  if (option->check != nullptr)
    if (std::string error = option->check(value); !error.empty()) Fail(line, std::move(error));
  line.options.push_back({option->name, std::string(value)});
  // The caller's loop adds one more, which steps past the option and any separate value.
  return separate ? i + 1 : i;
}

// What is wrong with an operand beyond the table's most.
std::string Surplus(const ProgramOptions& table, std::string_view operand) {
  // Answered before operand_kind is translated, since a table without operands may leave it empty
  // and gettext answers an empty text with the catalogue's header.
  if (table.most_operands == 0)
    return Formatted(Tr("unexpected argument %s"), ShownText(operand, kShownPathLength).c_str());
  const std::string kind(Tr(table.operand_kind));
  if (table.most_operands == 1) return Formatted(Tr("more than one %s given"), kind.c_str());
  // TRANSLATORS: the most operands of the kind the program takes, and the kind.
  return Formatted(Tr("more than %zu %s given"), table.most_operands, kind.c_str());
}

}  // namespace

CommandLine ParseCommandLine(const ProgramOptions& table, int argc, const char* const* argv) {
  CommandLine line;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // The first "--" is dropped; a later one counts as an operand.
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (options_ended || IsOperand(argument)) {
      // Equality is enough, because operands are appended even after the error. With a most of 1,
      // "a b c" fails at b, and at c the size is already 2.
      if (line.operands.size() == table.most_operands) Fail(line, Surplus(table, argument));
      line.operands.emplace_back(argument);
    } else {
      i = TakeOption(table, i, argc, argv, line);
    }
  }
  return line;
}

bool Given(const CommandLine& line, std::string_view name) {
  for (const GivenOption& option : line.options)
    if (option.name == name) return true;
  return false;
}

std::optional<std::string> LastValue(const CommandLine& line, std::string_view name) {
  // Each match overwrites the last, so "--seed 1 --seed=2" gives "2". A switch that was given
  // yields an empty text, not an empty optional.
  std::optional<std::string> value;
  for (const GivenOption& option : line.options)
    if (option.name == name) value = option.value;
  return value;
}

}  // namespace lokatrix
