// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/player/snapshot.h"
#include "tests/support/script_files.h"

// A snapshot never damages what stands at its path: what is not a regular
// file is refused and left as it was, links are followed, permissions kept,
// long names work, and no temporary file outlives a signal.

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

void MakeSocket(const fs::path& path) {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(descriptor, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(descriptor);
}

void MakeFolder(const fs::path& path) { fs::create_directory(path); }
void MakeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }
void MakeLinkToFolder(const fs::path& path) {
  fs::create_directory(path.string() + "-folder");
  fs::create_symlink(path.string() + "-folder", path);
}
void MakeLinkToNothing(const fs::path& path) {
  fs::create_symlink(path.string() + "-missing", path);
}

struct RefusedCase {
  const char* name;
  std::function<void(const fs::path& target)> make;
  const char* said;  // in the error
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedTargetTest : public ::testing::TestWithParam<RefusedCase> {
 protected:
  // A short folder name, so a socket's path fits its address.
  ScratchDirectory folder{"refused"};
};

TEST_P(RefusedTargetTest, IsAnErrorAndLeftAsItWas) {
  const fs::path target = folder.path / "t";
  GetParam().make(target);
  const auto before = fs::symlink_status(target).type();
  const std::vector<std::string> files = FilesIn(folder.path);
  const std::string error = WriteFileSafely(target, std::string_view("new"));
  EXPECT_NE(error.find("cannot write " + target.string() + ": "), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
  EXPECT_EQ(fs::symlink_status(target).type(), before);
  EXPECT_EQ(FilesIn(folder.path), files);  // nothing left beside it
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedTargetTest,
                         ::testing::Values(RefusedCase{"Folder", MakeFolder, "folder"},
                                           RefusedCase{"Fifo", MakeFifo, "FIFO"},
                                           RefusedCase{"Socket", MakeSocket, "socket"},
                                           RefusedCase{"LinkToFolder", MakeLinkToFolder, "folder"},
                                           RefusedCase{"LinkToNothing", MakeLinkToNothing,
                                                       "symbolic link that leads nowhere"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(SafeWrite, ReplacedFileKeepsItsPermissionBits) {
  ScratchDirectory folder("permissions");
  for (const mode_t mode : {0600, 0640, 0604, 0755}) {
    const fs::path target = folder.path / ("f" + std::to_string(mode));
    std::ofstream(target) << "old";
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_EQ(WriteFileSafely(target, std::string_view("new")), "");
    EXPECT_EQ(ModeOf(target), mode);
    EXPECT_EQ(ReadFile(target), "new");
  }
  EXPECT_EQ(FilesIn(folder.path).size(), 4u);
}

// In a folder anyone may write, a read-only file must still stay. Root may
// write anything, so as root the player runs as nobody.
TEST(SafeWrite, ReadOnlyFileIsRefusedAndKept) {
  ScratchDirectory folder("read-only");
  ASSERT_EQ(chmod(folder.path.c_str(), 0777), 0);
  const fs::path target = folder.path / "kept.txt";
  std::ofstream(target) << "old";
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  if (geteuid() != 0) {
    const std::string error = WriteFileSafely(target, std::string_view("new"));
    EXPECT_EQ(error, "cannot write " + target.string() + ": Permission denied");
  } else {
    if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0)
      GTEST_SKIP() << "cannot run as nobody";
    std::ofstream(folder.path / "test.keys") << "{text kept.txt}";
    const std::string command = "cd '" + folder.path.string() +
                                "' && setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                                std::getenv("LOKATRIX_SCRIPT") + "' test.keys 2>errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(folder.path / "errors.txt"),
              "lokatrix-script: cannot write kept.txt: Permission denied\n");
    fs::remove(folder.path / "test.keys");
    fs::remove(folder.path / "errors.txt");
  }
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(ModeOf(target), 0444u);
  EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"kept.txt"});
}

TEST(SafeWrite, NewFileIsReadableAsTheUmaskAllows) {
  ScratchDirectory folder("new-file");
  const mode_t old_mask = umask(022);
  const std::string error = WriteFileSafely(folder.path / "n", std::string_view("new"));
  umask(old_mask);
  ASSERT_EQ(error, "");
  EXPECT_EQ(ModeOf(folder.path / "n"), 0644u);
}

TEST(SafeWrite, SymbolicLinkIsWrittenThroughToItsFile) {
  ScratchDirectory folder("link");
  fs::create_directory(folder.path / "real");
  const fs::path file = folder.path / "real" / "shot.png";
  std::ofstream(file) << "old";
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  const fs::path link = folder.path / "link.png";
  fs::create_symlink("real/shot.png", link);
  ASSERT_EQ(WriteFileSafely(link, std::string_view("new")), "");
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), "real/shot.png");
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(FilesIn(folder.path), (std::vector<std::string>{"link.png", "real"}));
  EXPECT_EQ(FilesIn(folder.path / "real"), std::vector<std::string>{"shot.png"});
}

TEST(SafeWrite, OtherHardLinksKeepTheOldContentsWhole) {
  ScratchDirectory folder("hard-link");
  const fs::path target = folder.path / "shot.png";
  std::ofstream(target) << "old";
  fs::create_hard_link(target, folder.path / "copy.png");
  ASSERT_EQ(WriteFileSafely(target, std::string_view("new")), "");
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(ReadFile(folder.path / "copy.png"), "old");
}

TEST(SafeWrite, NameOfTheLongestLengthWorks) {
  ScratchDirectory folder("long-name");
  const std::string name = std::string(251, 'n') + ".png";
  ASSERT_EQ(name.size(), 255u);
  Screen screen;
  ASSERT_EQ(WritePngSnapshot(screen, folder.path / name), "");
  ASSERT_EQ(WriteTextSnapshot(screen, folder.path / name), "");  // and over it again
  EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{name});
}

TEST(SafeWrite, FailedWriteLeavesTheOldFileAndNothingBeside) {
  ScratchDirectory folder("failed");
  const fs::path target = folder.path / "shot.png";
  std::ofstream(target) << "old";
  const std::string error =
      WriteFileSafely(target, [](int) -> std::string { return "the encoder gave up"; });
  EXPECT_EQ(error, "cannot write " + target.string() + ": the encoder gave up");
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"shot.png"});
}

TEST(SafeWrite, MessageShowsALongPathShortened) {
  ScratchDirectory folder("long-path");
  const std::string missing = (folder.path / std::string(4000, 'd') / "shot.png").string();
  const std::string error = WriteFileSafely(missing, "contents");
  EXPECT_EQ(error.rfind("cannot write " + folder.path.string(), 0), 0u) << error;
  EXPECT_LT(error.size(), 400u) << error;
  EXPECT_NE(error.find("…"), std::string::npos) << error;
}

// A device cannot be made in a scratch folder without root, and as root a
// wrong snapshot would replace the real /dev/null: so as root /dev/null is
// bound over a file in a private mount namespace, and otherwise the real one
// is tried, which an ordinary user cannot replace anyway.
TEST(SafeWrite, DeviceIsRefusedAndLeftAlone) {
  if (geteuid() != 0) {
    const std::string error = WriteFileSafely("/dev/null", std::string_view("new"));
    EXPECT_NE(error.find("character device"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    return;
  }
  if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespaces here";
  ScratchDirectory folder("device");
  // Inside the namespace: bind /dev/null over t, play a shot at t, report the
  // player's status only if t is still the device afterwards.
  const std::string inside =
      "mount --make-rprivate / && : > t && mount --bind /dev/null t && "
      "{ '" +
      std::string(std::getenv("LOKATRIX_SCRIPT")) +
      "' test.keys 2>errors.txt; status=\\$?; test -c t || status=99; "
      "umount t; exit \\$status; }";
  std::ofstream(folder.path / "test.keys") << "{shot t}";
  const std::string command =
      "cd '" + folder.path.string() + "' && unshare -m sh -c \"" + inside + "\"";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << ReadFile(folder.path / "errors.txt");
  EXPECT_NE(ReadFile(folder.path / "errors.txt").find("t: it is a character device"),
            std::string::npos);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(FilesIn(folder.path), (std::vector<std::string>{"errors.txt", "t", "test.keys"}));
}

struct SignalCase {
  const char* name;
  int signal_number;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalDuringSnapshotsTest : public ::testing::TestWithParam<SignalCase> {
 protected:
  ScratchDirectory folder{"signal"};
};

// Large snapshots one after another, so that most of the time a temporary
// file is being written.
void WriteLongScript(const fs::path& folder) {
  std::string script;
  for (int i = 0; i < 400; ++i) script += "{shot --scale=8 s" + std::to_string(i % 4) + ".png}";
  std::ofstream(folder / "test.keys") << script;
}

// Starts lokatrix-script on the long script in folder, the signal at its
// default action whatever this process does with it; its process id.
pid_t StartLongScript(const fs::path& folder, int signal_number) {
  const char* program = std::getenv("LOKATRIX_SCRIPT");
  if (program == nullptr) return -1;
  const std::string keys = (folder / "test.keys").string();
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv = {const_cast<char*>(program), const_cast<char*>(keys.c_str()), nullptr};
  const fs::path here = fs::current_path();
  fs::current_path(folder);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program, nullptr, &attributes, argv.data(), environ);
  fs::current_path(here);
  posix_spawnattr_destroy(&attributes);
  return spawned == 0 ? child : -1;
}

void ExpectOnlyWholeSnapshots(const fs::path& folder) {
  for (const std::string& name : FilesIn(folder)) {
    EXPECT_TRUE(name == "test.keys" || (name.size() == 6 && name[0] == 's')) << name;
  }
}

// Killed at several moments, the player must leave only whole snapshots and
// die of the signal (status 128+signal in a shell). SIGQUIT dumps no core
// here: the limit is 0.
TEST_P(SignalDuringSnapshotsTest, RemovesTheTemporaryFileAndDiesOfTheSignal) {
  WriteLongScript(folder.path);
  const rlimit no_core{0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
  for (int attempt = 0; attempt < 6; ++attempt) {
    const pid_t child = StartLongScript(folder.path, GetParam().signal_number);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + 37 * attempt));
    kill(child, GetParam().signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "attempt " << attempt << " status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal_number);
    ExpectOnlyWholeSnapshots(folder.path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringSnapshotsTest,
    ::testing::Values(SignalCase{"Interrupt", SIGINT}, SignalCase{"Terminate", SIGTERM},
                      SignalCase{"HangUp", SIGHUP}, SignalCase{"Quit", SIGQUIT},
                      SignalCase{"User1", SIGUSR1}, SignalCase{"User2", SIGUSR2},
                      SignalCase{"Alarm", SIGALRM}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

void CountAlarm(int) {}

// A signal the program handles itself (libFuzzer times its inputs by
// SIGALRM) keeps its handler when snapshots are written.
TEST(SignalsOfThePlayer, HandlerOfTheProgramIsKept) {
  struct sigaction own {};
  own.sa_handler = CountAlarm;
  sigemptyset(&own.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGALRM, &own, &before), 0);
  ScratchDirectory folder("own-handler");
  EXPECT_EQ(WriteFileSafely(folder.path / "t.txt", std::string_view("new")), "");
  struct sigaction after {};
  ASSERT_EQ(sigaction(SIGALRM, &before, &after), 0);
  EXPECT_EQ(after.sa_handler, CountAlarm);
}

// SIGPIPE is ignored: a write to a pipe nobody reads fails instead. Sent by
// hand, it changes nothing; the player goes on until it is stopped.
TEST(SignalsOfThePlayer, PipeSignalIsIgnored) {
  ScratchDirectory folder("pipe-signal");
  WriteLongScript(folder.path);
  const pid_t child = StartLongScript(folder.path, SIGPIPE);
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(kill(child, SIGPIPE), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = 0;
  const pid_t ended = waitpid(child, &status, WNOHANG);
  if (ended == 0) {
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
  }
  EXPECT_EQ(ended, 0) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  ExpectOnlyWholeSnapshots(folder.path);
}

// Runs lokatrix-script on script in folder, with standard error to errors,
// after `prepare` in the child; its exit status, or 1000 + the signal that
// ended it.
int RunPlayer(const fs::path& folder, const std::string& script, int errors,
              const std::function<void()>& prepare) {
  std::ofstream(folder / "test.keys") << script;
  const char* program = std::getenv("LOKATRIX_SCRIPT");
  if (program == nullptr) return -1;
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    dup2(errors, STDERR_FILENO);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    prepare();
    execl(program, program, "test.keys", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// Under a file-size limit the snapshot fails like any failed write: a
// message, status 1, and nothing left behind.
TEST(SignalsOfThePlayer, FileSizeLimitIsAFailedWrite) {
  ScratchDirectory folder("file-size");
  const fs::path errors_path = folder.path / "errors.txt";
  const int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(errors, 0);
  const int status = RunPlayer(folder.path, "{shot --scale=8 big.png}", errors, [] {
    const rlimit small{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
  });
  close(errors);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadFile(errors_path), "lokatrix-script: cannot write big.png: File too large\n");
  EXPECT_EQ(FilesIn(folder.path), (std::vector<std::string>{"errors.txt", "test.keys"}));
}

// A standard error whose reader has gone: the message cannot be written, and
// the status is still the one the manual gives (2 for a wrong script), not
// death by SIGPIPE.
TEST(SignalsOfThePlayer, StandardErrorWithoutAReaderKeepsTheStatus) {
  ScratchDirectory folder("closed-pipe");
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const int status = RunPlayer(folder.path, "}", ends[1], [] {});
  close(ends[1]);
  EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace lokatrix
