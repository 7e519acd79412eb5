// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/options/program_options.h"

// Reads a command line against a program's table. Options and operands may
// come in any order; "--" ends the options, and "-" is an operand (standard
// input). A long option takes its value after "=" or as the next argument,
// a short one as the next argument.

namespace lokatrix {

// An option as it was given.
struct GivenOption {
  std::string_view name;  // the long form of its table's entry
  std::string value;      // empty for a switch
};

struct CommandLine {
  bool help = false;
  bool version = false;
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> operands;
  // The first thing wrong, naming the argument that is ("unknown option
  // --x", "--seed needs a value"); empty when nothing is.
  std::string error;
};

CommandLine ParseCommandLine(const ProgramOptions& table, int argc, const char* const* argv);

// True when the option (its long form) was given at least once.
bool Given(const CommandLine& line, std::string_view name);

// The value the option was given last, or nothing when it was not given.
std::optional<std::string> LastValue(const CommandLine& line, std::string_view name);

}  // namespace lokatrix
