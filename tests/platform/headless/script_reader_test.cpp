// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/script_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/version.h"
#include "tests/support/script_command.h"
#include "tests/support/script_files.h"

namespace lokatrix {
namespace {

// Every step of a script as one text, to compare two readings.
std::string Steps(const NextStep& next_step) {
  std::string steps;
  // Reading the steps uses them up: next_step is called until it gives null, so each reading to be
  // compared needs its own source.
  for (const ScriptStep* step = next_step(); step != nullptr; step = next_step()) {
    // Each step becomes one line of kind, path and keys, so a step split or joined differently
    // shows up even when the keys are the same.
    steps += std::to_string(static_cast<int>(step->kind)) + step->path + ":";
    for (const Key key : step->keys) steps += KeyTextOf(key);
    steps += '\n';
  }
  return steps;
}

// A script longer than a copy held in memory goes to a file and plays back
// exactly as a whole parse gives it.
TEST(ScriptReaderTest, LongScriptIsPlayedFromItsCopyAsChecked) {
  // The script opens with a UTF-8 byte order mark, which both readings have to treat alike.
  std::string script = "\xEF\xBB\xBF";
  // The repeated piece mixes both line endings, CR LF and a lone CR, with two-byte characters, a
  // special key inside a burst and a path containing a space. Repeating it past three times the
  // memory limit puts many of these deep into the part that is held in a file.
  while (script.size() < 3 * kLongestCopyInMemory)
    script += "12,5{Enter}\r\n[\xC3\xA9{Esc}0123456789abcdefgh]{shot \xC5\x91 a.png}\r";
  ScratchDirectory directory("reader-long");
  const std::string path = (directory.path / "long.keys").string();
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before it is read.
  std::ofstream(path, std::ios::binary) << script;
  ScriptCopy copy;
  const ScriptCheck check = ReadAndCheckScript(path, copy);
  EXPECT_EQ(check.read_error, "");
  EXPECT_FALSE(check.error);
  // A valid descriptor and an empty memory copy prove that the file route was taken; without this
  // the comparison below could pass on a copy held in memory.
  EXPECT_GE(copy.file, 0);
  EXPECT_EQ(copy.memory, "");
  EXPECT_EQ(Steps(StepsOfCopy(copy)), Steps(StepsOf(ParseKeyScript(script))));
}

// /proc/self/mem reads a page of this process that is followed by a hole:
// the first read succeeds, the next fails.
TEST(ScriptReaderTest, ReadFailingHalfWayIsAnError) {
  const long page = sysconf(_SC_PAGESIZE);
  // Three pages are mapped and the middle one is then removed, which leaves a readable page, a
  // hole and another page.
  void* pages = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  char* first = static_cast<char*>(pages);
  // The page is filled with a plain key, so the script read so far has no mistake of its own to
  // report.
  std::memset(first, '1', page);
  ASSERT_EQ(munmap(first + page, page), 0);
  const int memory = open("/proc/self/mem", O_RDONLY);
  ASSERT_GE(memory, 0);
  // Offsets in /proc/self/mem are addresses in this process, so seeking to the page's address
  // makes reading start there.
  ASSERT_EQ(lseek(memory, reinterpret_cast<off_t>(first), SEEK_SET),
            reinterpret_cast<off_t>(first));
  ScriptCopy copy;
  const ScriptCheck check = ReadAndCheckScript(memory, copy);
  close(memory);
  // The middle page is already gone, so the two that are left are unmapped one by one.
  munmap(first, page);
  munmap(first + 2 * page, page);
  // The error must survive the successful first read: a script cut short may not pass for a whole
  // one.
  EXPECT_EQ(check.read_error, std::strerror(EIO));
}

struct CommandCase {
  // Also becomes part of the test's name, where GoogleTest takes only letters, digits and
  // underscores, and it must be unique among the cases.
  const char* name;
  // Shell text rather than a list of arguments: cases use redirections, quotes and command
  // substitution in it.
  std::string arguments;
  int status;
  std::string errors;  // the whole of standard error
};

// Tests are shown by their case name.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class ScriptCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ScriptCommandTest, EndsWithThisStatusAndMessage) {
  ScratchDirectory directory("command");
  // Written anew for each case in the directory the command is given, so cases can name ok.keys
  // without a path. The temporary stream closes the file before the command starts.
  std::ofstream(directory.path / "ok.keys") << "3{Enter}";
  const CommandRun run = RunScriptCommand(directory.path, GetParam().arguments);
  EXPECT_EQ(run.status, GetParam().status) << run.errors;
  EXPECT_EQ(run.errors, GetParam().errors);
}

// Status 2 stands for a script that cannot be read or a wrong command line, 1 for output that
// cannot be written, and 0 for a script that was played. Writing to /dev/full fails with "No space
// left on device", and <&- or >&- closes the stream beforehand. In the case with terminal
// controls, printf makes a real escape byte, which must come out in the message as the visible
// text \x1b. ok.keys ends after one input, and that still counts as success.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptCommandTest,
    ::testing::Values(
        CommandCase{"Folder", ".", 2, "lokatrix-script: .: cannot read: Is a directory\n"},
        CommandCase{"InputOutputError", "/proc/self/mem", 2,
                    "lokatrix-script: /proc/self/mem: cannot read: Input/output error\n"},
        CommandCase{"ClosedStandardInput", "- <&-", 2,
                    "lokatrix-script: <stdin>: cannot read: Bad file descriptor\n"},
        CommandCase{"StandardInputFromAFolder", "- < .", 2,
                    "lokatrix-script: <stdin>: cannot read: Is a directory\n"},
        CommandCase{"MissingFile", "missing.keys", 2,
                    "lokatrix-script: missing.keys: cannot read: No such file or directory\n"},
        CommandCase{"NameWithTerminalControls", "\"$(printf 'a\\033]0;x')\"", 2,
                    "lokatrix-script: a\\x1b]0;x: cannot read: No such file or directory\n"},
        CommandCase{"UnknownOption", "--frobnicate ok.keys", 2,
                    "lokatrix-script: unknown option --frobnicate (see lokatrix-script --help)\n"},
        CommandCase{"HelpToAFullDisk", "--help >/dev/full", 1,
                    "lokatrix-script: cannot write to standard output: No space left on device\n"},
        CommandCase{"VersionToAFullDisk", "--version >/dev/full", 1,
                    "lokatrix-script: cannot write to standard output: No space left on device\n"},
        CommandCase{"HelpToAClosedOutput", "--help >&-", 1,
                    "lokatrix-script: cannot write to standard output: Bad file descriptor\n"},
        CommandCase{"NoScript", "", 2,
                    "lokatrix-script: no script given (see lokatrix-script --help)\n"},
        CommandCase{"TwoScripts", "ok.keys ok.keys", 2,
                    "lokatrix-script: more than one script given (see lokatrix-script --help)\n"},
        CommandCase{"ScriptPlayed", "ok.keys", 0, ""},
        CommandCase{"ScriptAfterTwoDashes", "-- ok.keys", 0, ""}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(ScriptCommandInfoTest, VersionIsOneLine) {
  ScratchDirectory directory("version");
  const CommandRun run = RunScriptCommand(directory.path, "--version");
  EXPECT_EQ(run.status, 0);
  // The whole output is compared, so an extra line or a missing newline fails too.
  EXPECT_EQ(run.output, std::string("lokatrix-script ") + kVersion + "\n");
}

TEST(ScriptCommandInfoTest, HelpSaysWhatItIsAndWhereTheManualIs) {
  ScratchDirectory directory("help");
  const CommandRun run = RunScriptCommand(directory.path, "--help");
  EXPECT_EQ(run.status, 0);
  // rfind with position 0 can match only at the very start, so this tests how the help begins.
  EXPECT_EQ(run.output.rfind("lokatrix-script plays key scripts into Lokatrix", 0), 0u);
  EXPECT_NE(run.output.find("man lokatrix-script"), std::string::npos);
}

}  // namespace
}  // namespace lokatrix
