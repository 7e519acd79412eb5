// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/script_files.h"

// Running lokatrix-script from tests with a whole command line.

namespace lokatrix {

// What lokatrix-script wrote and how it ended, run with a command line.
struct CommandRun {
  int status = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs lokatrix-script in `directory` with `arguments`, which the shell
// reads, so they may redirect its streams; standard output and error are
// caught unless the arguments redirect them.
inline CommandRun RunScriptCommand(const std::filesystem::path& directory,
                                   const std::string& arguments) {
  const char* program = std::getenv("LOKATRIX_SCRIPT");
  if (program == nullptr) return {-1, "", "LOKATRIX_SCRIPT is not set"};
  const std::filesystem::path output = directory / "stdout.txt";
  const std::filesystem::path errors = directory / "stderr.txt";
  // The arguments come after these redirections, so their own win.
  const std::string command = "cd '" + directory.string() + "' && exec '" + program + "' >'" +
                              output.string() + "' 2>'" + errors.string() + "' " + arguments;
  const int status = std::system(command.c_str());
  CommandRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(output), ReadFile(errors)};
  std::filesystem::remove(output);
  std::filesystem::remove(errors);
  return run;
}

}  // namespace lokatrix
