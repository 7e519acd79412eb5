// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/script_files.h"

// Every message of lokatrix-script and lokatrix that quotes input (an
// argument, an environment variable, a path, a script's text) shows it
// escaped and shortened: no byte of it can steer the terminal, hide itself
// or turn the text around, and no message grows with it.

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

// What no message may hold raw: an OSC that sets the terminal's title and
// rings, a byte-order mark, a right-to-left override, and enough characters
// to need shortening.
const std::string kHostile = "\x1b]0;owned\x07\xEF\xBB\xBF\xE2\x80\xAE" + std::string(300, 'x');
// The same without the control bytes, for places that refuse those anyway.
const std::string kHostilePrintable = "\xEF\xBB\xBF\xE2\x80\xAE" + std::string(300, 'x');
// A path of such names, each short enough for a file system.
const std::string kHostilePath =
    "\xEF\xBB\xBF\xE2\x80\xAE" + std::string(200, 'x') + "/" + std::string(200, 'y');

enum class Program { kScript, kWindow };

struct MessageCase {
  const char* name;
  Program program;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // NAME=value, over the test's own
  std::string script;                    // written to test.keys, if not empty
  std::string quoted;                    // a part the message must hold
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// Runs the program in folder with the arguments and the environment's
// changes; what it wrote to standard error.
std::string ErrorsOf(const MessageCase& c, const fs::path& folder) {
  const char* script_program = std::getenv("LOKATRIX_SCRIPT");
  const std::string program = c.program == Program::kScript
                                  ? (script_program == nullptr ? "" : script_program)
                                  : LOKATRIX_WINDOW_PROGRAM;
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = name == "WAYLAND_DISPLAY";
    for (const std::string& change : c.environment)
      replaced = replaced || change.substr(0, change.find('=')) == name;
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), c.environment.begin(), c.environment.end());
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const fs::path errors = folder / "errors.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const fs::path here = fs::current_path();
  fs::current_path(folder);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  fs::current_path(here);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return "cannot start " + program;
  int status = 0;
  waitpid(child, &status, 0);
  return ReadFile(errors);
}

// The first byte or character of the text a message must not hold raw, or
// an empty text.
std::string RawIn(const std::string& errors) {
  for (std::size_t i = 0; i < errors.size(); ++i) {
    const auto byte = static_cast<unsigned char>(errors[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return "byte " + std::to_string(byte);
    for (const char* hidden : {"\xEF\xBB\xBF", "\xE2\x80\xAE", "\xC2\x9B"}) {
      if (errors.compare(i, std::char_traits<char>::length(hidden), hidden) == 0)
        return "character " + std::string(hidden);
    }
  }
  return {};
}

class MessageEscapingTest : public ::testing::TestWithParam<MessageCase> {
 protected:
  ScratchDirectory folder{"messages"};
};

TEST_P(MessageEscapingTest, QuotesInputEscapedAndShortened) {
  const MessageCase& c = GetParam();
  if (!c.script.empty()) std::ofstream(folder.path / "test.keys") << c.script;
  const std::string errors = ErrorsOf(c, folder.path);
  EXPECT_NE(errors.find(c.quoted), std::string::npos) << errors;
  EXPECT_EQ(RawIn(errors), "") << errors;
  std::size_t line_start = 0;
  for (std::size_t end = errors.find('\n'); end != std::string::npos;
       line_start = end + 1, end = errors.find('\n', line_start)) {
    EXPECT_LT(end - line_start, 400u) << errors.substr(line_start, end - line_start);
  }
  EXPECT_NE(errors.find("\xE2\x80\xA6"), std::string::npos) << "not shortened: " << errors;
}

// A script over the megabyte the player keeps in memory, so that it must
// keep a copy in TMPDIR.
std::string ScriptBeyondMemory() { return std::string((1 << 20) + 16, '1'); }

const std::string kEscaped = "\\x1b]0;owned\\x07\\u{feff}\\u{202e}xxx";
const std::string kEscapedPrintable = "\\u{feff}\\u{202e}xxx";

INSTANTIATE_TEST_SUITE_P(
    Inputs, MessageEscapingTest,
    ::testing::Values(MessageCase{"ScriptName", Program::kScript, {kHostile}, {}, "", kEscaped},
                      MessageCase{"UnknownOption",
                                  Program::kScript,
                                  {"--" + kHostile, "test.keys"},
                                  {},
                                  "",
                                  "unknown option --" + kEscaped},
                      MessageCase{"ScaleOption",
                                  Program::kScript,
                                  {"--scale" + kHostile, "test.keys"},
                                  {},
                                  "",
                                  "unknown option --scale" + kEscaped},
                      MessageCase{"TemporaryFolder",
                                  Program::kScript,
                                  {"test.keys"},
                                  {"TMPDIR=/nowhere/" + kHostile},
                                  ScriptBeyondMemory(),
                                  "cannot keep a copy in /nowhere/" + kEscaped},
                      MessageCase{"SnapshotPath",
                                  Program::kScript,
                                  {"test.keys"},
                                  {},
                                  "{text nowhere/" + kHostilePath + "}",
                                  "nowhere/" + kEscapedPrintable},
                      MessageCase{"ShotOption",
                                  Program::kScript,
                                  {"test.keys"},
                                  {},
                                  "{shot --" + kHostilePrintable + " a.png}",
                                  "unknown option --" + kEscapedPrintable},
                      MessageCase{"TextOption",
                                  Program::kScript,
                                  {"test.keys"},
                                  {},
                                  "{text --" + kHostilePrintable + " a.txt}",
                                  "takes no options: --" + kEscapedPrintable},
                      MessageCase{"KeyName",
                                  Program::kScript,
                                  {"test.keys"},
                                  {},
                                  "{" + kHostilePrintable + "}",
                                  "{" + kEscapedPrintable},
                      MessageCase{"UnwrittenSnapshots",
                                  Program::kScript,
                                  {"test.keys"},
                                  {},
                                  "3{Enter}4{Enter}10{Enter}5{Enter}5{Enter}5{Enter}{Esc}{text " +
                                      kHostilePath + "}",
                                  "not written: " + kEscapedPrintable},
                      MessageCase{"WindowUnknownOption",
                                  Program::kWindow,
                                  {"--" + kHostile},
                                  {},
                                  "",
                                  "unknown option --" + kEscaped},
                      MessageCase{"WindowArgument",
                                  Program::kWindow,
                                  {kHostile},
                                  {},
                                  "",
                                  "unexpected argument " + kEscaped},
                      MessageCase{"WindowDisplay",
                                  Program::kWindow,
                                  {},
                                  {"DISPLAY=" + kHostile},
                                  "",
                                  "DISPLAY is set to " + kEscaped}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace lokatrix
