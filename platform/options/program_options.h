// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One table per desktop program says everything about its command line:
// the parser reads it, and --help and --version are made from it, so the
// programs cannot drift apart in how they take or describe their options.

namespace lokatrix {

// What is wrong with an option's value, or an empty text when nothing is.
using ValueCheck = std::string (*)(std::string_view value);

// One option, as it is given and as --help lists it.
struct Option {
  std::string_view name{};     // the long form with its dashes, "--output"
  char letter = 0;             // the short form's letter, 'o' for -o; 0 for none
  std::string_view value{};    // the value's name in --help, "PATH"; empty for a switch
  std::string_view help{};     // what it does; --help wraps it
  std::string_view heading{};  // a line --help prints before it, starting a group
  ValueCheck check = nullptr;  // run on the value as it is parsed, when there is one
};

// An argument that is not an option, as --help lists it.
struct Operand {
  std::string_view name{};  // "SCRIPT"
  std::string_view help{};
};

// A program's command line. --help (-h) and --version belong to every
// program and are not in `options`.
struct ProgramOptions {
  std::string_view program{};              // "lokatrix-sheet"
  std::string_view about{};                // what --help begins with; paragraphs by "\n\n"
  std::vector<std::string_view> usages{};  // the usage lines after the program's name
  std::vector<Operand> operands{};
  std::vector<Option> options{};
  std::size_t most_operands = 0;
  std::string_view operand_kind{};  // for "more than one script given"; Translatable
  std::string_view epilogue{};      // what --help ends with; paragraphs by "\n\n"
};

}  // namespace lokatrix
