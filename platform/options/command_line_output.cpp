// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/options/command_line_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/messages/standard_streams.h"
#include "platform/messages/translation.h"
#include "platform/options/help_text.h"

namespace lokatrix {

// Settles a parsed command line before the program's own work starts: an error goes to standard
// error with status 2, help or version to standard output, and an empty optional lets the program
// go on.
int ReportWrongCommandLine(const ProgramOptions& table, std::string_view error) {
  WriteToStream(STDERR_FILENO, CommandLineErrorText(table, error));
  return kWrongCommandLine;
}

std::optional<int> AnswerCommandLine(const ProgramOptions& table, const CommandLine& line) {
  // An error outranks --help, and --help outranks --version.
  if (!line.error.empty()) return ReportWrongCommandLine(table, line.error);
  if (!line.help && !line.version) return std::nullopt;
  if (WriteToStream(STDOUT_FILENO, line.help ? HelpText(table) : VersionText(table))) return 0;
  // The reason is copied before later calls can change errno.
  const std::string reason = std::strerror(errno);
  const std::string program(table.program);
  WriteToStream(STDERR_FILENO, Formatted(Tr("%s: cannot write to standard output: %s"),
                                         program.c_str(), reason.c_str()) +
                                   "\n");
  return 1;
}

}  // namespace lokatrix
