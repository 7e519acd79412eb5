// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "platform/options/parse_options.h"
#include "platform/options/program_options.h"

// What every program does with a command line before its own work: it
// reports a wrong one, or shows --help or --version, the same way in each.

namespace lokatrix {

// The exit status of a wrong command line.
inline constexpr int kWrongCommandLine = 2;

// Writes the error's one line to standard error; returns kWrongCommandLine.
int ReportWrongCommandLine(const ProgramOptions& table, std::string_view error);

// Shows what the command line asks for before anything else: nothing when
// it is to go on (no error, no --help, no --version), else the exit status
// after the error, the help or the version has been written. A help or
// version that cannot be written (a full disk) is status 1, with a message.
std::optional<int> AnswerCommandLine(const ProgramOptions& table, const CommandLine& line);

}  // namespace lokatrix
