// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-sheet when the drawing fails as Pango and GLib fail under a
// tight memory limit (played by a preloaded Pango function), under real
// address-space limits, when it is sent a signal while drawing, and with
// its output on a pipe nobody reads: status 0 with a whole PDF, or status 1
// with a message and the old file as it was; never a hang, never a death by
// a signal it was not sent.

#include "platform/sheet/drawing_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/script_files.h"

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

const char kSheetProgram[] = LOKATRIX_SHEET_PROGRAM;
const char kDrawingFaults[] = LOKATRIX_DRAWING_FAULTS;
const char kOldSheet[] = "the sheet before";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct Start {
  std::vector<std::string> arguments{};
  std::string fault{};                   // LOKATRIX_DRAWING_FAULT, with the preloaded shim
  unsigned long long address_space = 0;  // ulimit -v in bytes; 0 for none
  int output = -1;                       // standard output, -1 for /dev/null
  int errors = -1;                       // standard error, -1 for the folder's errors.txt
};

pid_t StartSheet(const fs::path& folder, const Start& start) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (chdir(folder.c_str()) != 0) _exit(127);
  const int null = open("/dev/null", O_RDWR);
  const int errors =
      start.errors >= 0 ? start.errors : open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(start.output >= 0 ? start.output : null, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);
  // As a shell starts it, whatever the test runner does with SIGPIPE.
  signal(SIGPIPE, SIG_DFL);
  if (!start.fault.empty()) {
    setenv("LOKATRIX_DRAWING_FAULT", start.fault.c_str(), 1);
    setenv("LD_PRELOAD", kDrawingFaults, 1);
    // AddressSanitizer wants to be the first library; here the shim is.
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           ((options != nullptr ? std::string(options) + ":" : "") + "verify_asan_link_order=0")
               .c_str(),
           1);
  }
  if (start.address_space != 0) {
    const rlimit limit{start.address_space, start.address_space};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
  }
  std::vector<char*> argv{const_cast<char*>(kSheetProgram)};
  for (const std::string& argument : start.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(kSheetProgram, argv.data());
  _exit(127);
}

struct Ending {
  int status = -1;  // the exit status, or -1
  int signal = 0;   // the signal that ended it, or 0
  double seconds = 0;
  bool hung = false;
};

// Waits for the program at most `most` seconds, then kills it.
Ending WaitFor(pid_t child, double most) {
  const auto started = std::chrono::steady_clock::now();
  const auto elapsed = [&started] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  Ending ending;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (elapsed() > most) {
      ending.hung = true;
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ending.seconds = elapsed();
  if (WIFEXITED(status)) ending.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  return ending;
}

Ending RunSheet(const fs::path& folder, const Start& start) {
  return WaitFor(StartSheet(folder, start), kDrawingSeconds + 60);
}

class DrawingTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(directory / "list.txt") << "3 4 10 5 5 5\n6 6 20 10 10 8\n";
    std::ofstream(directory / "sheet.pdf") << kOldSheet;
  }

  // The old sheet as it was, the list, errors.txt and nothing else: no
  // temporary file stays.
  void ExpectOldSheetAlone() {
    EXPECT_EQ(ReadFile(directory / "sheet.pdf"), kOldSheet);
    EXPECT_EQ(FilesIn(directory),
              (std::vector<std::string>{"errors.txt", "list.txt", "sheet.pdf"}));
  }

  std::string Errors() const { return ReadFile(directory / "errors.txt"); }

  ScratchDirectory scratch{"sheet-drawing"};
  const fs::path& directory = scratch.path;
};

struct FaultCase {
  const char* fault;
  const char* why;  // what the message gives as the reason
};

const FaultCase kFaults[] = {
    {"abort", "drawing the sheet ended with signal"},
    {"trap", "drawing the sheet ended with signal"},
    {"segv", "drawing the sheet ended with signal"},
    {"memory", "not enough memory to draw the sheet"},
    {"stall", "drawing the sheet took more than 30 s and was given up"},
};

class DrawingFaultTest : public DrawingTest, public testing::WithParamInterface<FaultCase> {};

// Each way Pango and GLib fail under a memory limit is status 1 with a
// message, the old file kept; a drawing that stops is given up after
// kDrawingSeconds (the stall case waits that long).
TEST_P(DrawingFaultTest, IsAFailureWithAMessage) {
  const FaultCase& fault = GetParam();
  const Ending ending = RunSheet(directory, {{"list.txt", "-o", "sheet.pdf"}, fault.fault});
  EXPECT_FALSE(ending.hung);
  EXPECT_EQ(ending.signal, 0);
  EXPECT_EQ(ending.status, 1);
  const std::string errors = Errors();
  EXPECT_NE(errors.find("lokatrix-sheet: cannot write sheet.pdf: "), std::string::npos) << errors;
  // Under AddressSanitizer a fault is its report, then an abort.
  if (!kSanitized || std::string(fault.fault) != "segv") {
    EXPECT_NE(errors.find(fault.why), std::string::npos) << errors;
  }
  if (std::string(fault.fault) == "stall") {
    EXPECT_GE(ending.seconds, kDrawingSeconds - 1);
    EXPECT_LT(ending.seconds, kDrawingSeconds + 20);
  }
  ExpectOldSheetAlone();
}

INSTANTIATE_TEST_SUITE_P(Faults, DrawingFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& param) {
                           return std::string(param.param.fault);
                         });

// Ended by a signal while it draws, lokatrix-sheet dies of that signal
// (128 + its number in a shell), the drawing child goes with it, and the
// old file stays with no temporary file beside it.
TEST_F(DrawingTest, ASignalWhileDrawingEndsTheDrawingToo) {
  const pid_t program = StartSheet(directory, {{"list.txt", "-o", "sheet.pdf"}, "stall"});
  ASSERT_GT(program, 0);
  const std::string children =
      "/proc/" + std::to_string(program) + "/task/" + std::to_string(program) + "/children";
  std::string drawing;
  for (int wait = 0; wait < 500 && drawing.empty(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream(children) >> drawing;
  }
  if (drawing.empty()) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    FAIL() << "no drawing child";
  }
  ASSERT_EQ(kill(program, SIGTERM), 0);
  const Ending ending = WaitFor(program, 10);
  EXPECT_EQ(ending.signal, SIGTERM);
  bool gone = false;
  for (int wait = 0; wait < 250 && !gone; ++wait) {
    gone = !fs::exists("/proc/" + drawing) ||
           ReadFile("/proc/" + drawing + "/stat").find(") Z ") != std::string::npos;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(gone) << "the drawing child " << drawing << " outlived the program";
  ExpectOldSheetAlone();
}

// Under address-space limits (ulimit -v): below the least the manual
// states, refused at once; above it, a whole PDF or status 1 with a
// message, never a hang or a signal. AddressSanitizer's shadow memory
// cannot start under such a limit, so these run in plain builds only.
TEST_F(DrawingTest, UnderAddressSpaceLimits) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer cannot run under ulimit -v";
  for (const unsigned long long megabytes : {50, 99, 100, 110, 130, 160, 200, 300}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    std::ofstream(directory / "sheet.pdf") << kOldSheet;
    const Ending ending =
        RunSheet(directory,
                 {{"--random", "100", "--seed", "7", "-o", "sheet.pdf"}, "", megabytes * 1000000});
    EXPECT_FALSE(ending.hung);
    EXPECT_EQ(ending.signal, 0);
    const std::string errors = Errors();
    if (megabytes * 1000000 < kLeastAddressSpace) {
      EXPECT_EQ(ending.status, 1);
      EXPECT_EQ(errors,
                "lokatrix-sheet: the sheet needs at least 100 MB of address space, and "
                "ulimit -v allows " +
                    std::to_string(megabytes) + " MB\n");
      ExpectOldSheetAlone();
    } else if (ending.status == 0) {
      EXPECT_EQ(ReadFile(directory / "sheet.pdf").substr(0, 5), "%PDF-");
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(ending.status, 1);
      EXPECT_NE(errors.find("lokatrix-sheet: "), std::string::npos);
      ExpectOldSheetAlone();
    }
  }
}

struct PipeCase {
  const char* name;
  std::vector<std::string> arguments;
  int stream;  // the one on the pipe
  int status;
};

const PipeCase kPipeCases[] = {
    {"WrongOption", {"--wrong"}, STDERR_FILENO, 2},
    {"Help", {"--help"}, STDOUT_FILENO, 1},
    {"Version", {"--version"}, STDOUT_FILENO, 1},
    {"OutputIntoNowhere", {"list.txt", "-o", "nowhere/sheet.pdf"}, STDERR_FILENO, 1},
};

class PipeWithoutReaderTest : public DrawingTest, public testing::WithParamInterface<PipeCase> {};

// Its output or errors on a pipe nobody reads, lokatrix-sheet keeps the
// status the manual gives instead of dying of SIGPIPE.
TEST_P(PipeWithoutReaderTest, KeepsTheStatus) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  Start start{GetParam().arguments};
  (GetParam().stream == STDOUT_FILENO ? start.output : start.errors) = ends[1];
  const Ending ending = WaitFor(StartSheet(directory, start), 30);
  close(ends[1]);
  EXPECT_EQ(ending.signal, 0);
  EXPECT_EQ(ending.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Cases, PipeWithoutReaderTest, testing::ValuesIn(kPipeCases),
                         [](const testing::TestParamInfo<PipeCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace lokatrix
