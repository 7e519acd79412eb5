// SPDX-License-Identifier: GPL-2.0-or-later
// The three desktop programs take a wrong command line the same way: one
// line on standard error, "PROGRAM: what is wrong (see PROGRAM --help)",
// nothing on standard output, exit status 2.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/version.h"
#include "tests/support/scratch_directory.h"

namespace lokatrix {
namespace {

// Runs the built programs through the shell and compares their exit status, standard output and
// standard error with the expected texts. Programs lists those whose path the build defines as a
// macro, and the tests loop over that list, so a program that was not built is passed over.
// RunProgram sends both streams to files in a scratch folder, waits for the end and reads them
// back into a ProgramRun. One table holds lines that are wrong in all programs, a second those
// wrong in a single program, matched by its name.
struct Program {
  const char* name;
  const char* path;
};

// The programs this build has.
std::vector<Program> Programs() {
  std::vector<Program> programs;
#ifdef LOKATRIX_WINDOW_PROGRAM
  programs.push_back({"lokatrix", LOKATRIX_WINDOW_PROGRAM});
#endif
#ifdef LOKATRIX_SCRIPT_PROGRAM
  programs.push_back({"lokatrix-script", LOKATRIX_SCRIPT_PROGRAM});
#endif
#ifdef LOKATRIX_SHEET_PROGRAM
  programs.push_back({"lokatrix-sheet", LOKATRIX_SHEET_PROGRAM});
#endif
  return programs;
}

// Binary mode keeps the bytes as they were written. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

struct ProgramRun {
  // -1 stands for a program that did not exit by itself, such as one ended by a signal. Exit
  // statuses run from 0 to 255, so the two cannot be confused.
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs the program with arguments that the shell reads, in a scratch folder,
// with no display, so that the window program cannot open a window.
ProgramRun RunProgram(const Program& program, const std::string& arguments) {
  ScratchDirectory scratch("command-line");
  const std::string output = (scratch.path / "out").string();
  const std::string errors = (scratch.path / "err").string();
  // The arguments come after these redirections, so that their own win.
  const std::string command = "cd '" + scratch.path.string() +
                              "' && exec env -u DISPLAY -u WAYLAND_DISPLAY '" + program.path +
                              "' >'" + output + "' 2>'" + errors + "' " + arguments;
  // system returns after the command has ended, so both files are complete when they are read.
  // Because of exec the shell gives way to env and env to the program, so a signal that ends the
  // program is seen here and not turned into an exit status by the shell.
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(output), ReadFile(errors)};
}

struct BadLine {
  const char* name;
  // Shell text, which may quote and substitute: in OptionEscaped printf turns \033 into the byte
  // 0x1b, and the message must show it as \x1b.
  const char* arguments;
  // The middle of the message; the test adds the program's name before it and the hint to --help
  // after it.
  const char* error;
};

// Wrong in every program alike.
const BadLine kBadLines[] = {
    {"UnknownOption", "--no-such-option", "unknown option --no-such-option"},
    {"UnknownShortOption", "-x", "unknown option -x"},
    {"UnknownOptionBesideHelp", "--help --no-such-option", "unknown option --no-such-option"},
    {"HelpWithAValue", "--help=yes", "--help takes no value"},
    {"VersionWithAValue", "--version=2", "--version takes no value"},
    {"OptionEscaped", "\"$(printf -- '--\\033[31mred')\"", "unknown option --\\x1b[31mred"},
};

class CommandLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(CommandLineTest, EveryProgramSaysWhatIsWrongTheSameWay) {
  // With an empty list the loop would check nothing and the test would pass.
  ASSERT_FALSE(Programs().empty());
  for (const Program& program : Programs()) {
    const ProgramRun run = RunProgram(program, GetParam().arguments);
    EXPECT_EQ(run.status, 2) << program.name;
    EXPECT_EQ(run.output, "") << program.name;
    // The whole text is compared, so a second line on standard error fails too.
    EXPECT_EQ(run.errors, std::string(program.name) + ": " + GetParam().error + " (see " +
                              program.name + " --help)\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, ::testing::ValuesIn(kBadLines),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct ProgramBadLine {
  // Must be spelled as in Programs, since a line whose name matches no built program is skipped.
  const char* program;
  const char* arguments;
  const char* error;
};

// Wrong in one program's own options, in the same words.
const ProgramBadLine kProgramBadLines[] = {
    {"lokatrix", "--full-screen=yes", "--full-screen takes no value"},
    {"lokatrix", "picture.png", "unexpected argument picture.png"},
    {"lokatrix-script", "a.keys --scale", "--scale needs a value"},
    {"lokatrix-script", "--print=yes a.keys", "--print takes no value"},
    {"lokatrix-script", "--scale=9 a.keys", "--scale takes a whole number from 1 to 8, not 9"},
    {"lokatrix-script", "a.keys b.keys", "more than one script given"},
    {"lokatrix-sheet", "list.txt -o", "-o needs a value"},
    {"lokatrix-sheet", "--random=x -o a.pdf", "--random takes a whole number from 1 to 100, not x"},
    {"lokatrix-sheet", "a.txt b.txt -o a.pdf", "more than one exercise list given"},
};

TEST(ProgramCommandLine, OwnOptionsAreWrongInTheSameWords) {
  for (const Program& program : Programs()) {
    for (const ProgramBadLine& line : kProgramBadLines) {
      // Without std::string this would compare two pointers, not the characters.
      if (std::string(line.program) != program.name) continue;
      const ProgramRun run = RunProgram(program, line.arguments);
      EXPECT_EQ(run.status, 2) << line.arguments;
      EXPECT_EQ(run.errors, std::string(program.name) + ": " + line.error + " (see " +
                                program.name + " --help)\n");
    }
  }
}

TEST(ProgramCommandLine, HelpAndVersionGoToStandardOutput) {
  for (const Program& program : Programs()) {
    const ProgramRun version = RunProgram(program, "--version");
    EXPECT_EQ(version.status, 0) << program.name;
    EXPECT_EQ(version.output, std::string(program.name) + " " + kVersion + "\n");
    const ProgramRun help = RunProgram(program, "-h");
    EXPECT_EQ(help.status, 0) << program.name;
    // The name and the blank after it must follow "usage: " directly; the rest of the help is left
    // open.
    EXPECT_NE(help.output.find(std::string("usage: ") + program.name + " "), std::string::npos)
        << help.output;
    EXPECT_NE(help.output.find(std::string("man ") + program.name + "\n"), std::string::npos)
        << help.output;
    EXPECT_EQ(help.errors, "") << program.name;
  }
}

TEST(ProgramCommandLine, HelpThatCannotBeWrittenIsStatusOne) {
  for (const Program& program : Programs()) {
    // Writing to /dev/full fails as on a full disk, and >&- starts the program with standard
    // output closed.
    for (const char* arguments : {"--help >/dev/full", "--version >&-"}) {
      const ProgramRun run = RunProgram(program, arguments);
      EXPECT_EQ(run.status, 1) << program.name << " " << arguments;
      // rfind from position 0 can match only at the start, so 0 means that the errors begin with
      // this text. The reason after the colon is left open, as the two cases fail in different
      // ways.
      EXPECT_EQ(
          run.errors.rfind(std::string(program.name) + ": cannot write to standard output: ", 0),
          0u)
          << run.errors;
    }
  }
}

}  // namespace
}  // namespace lokatrix
