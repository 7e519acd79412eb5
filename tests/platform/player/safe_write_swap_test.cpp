// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/player/safe_write.h"
#include "tests/support/script_files.h"

// Something swapped in at a snapshot's path while the snapshot is written
// stays as it was, and the write is an error; where the file system has no
// exchange, snapshots are still written.

namespace lokatrix {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

bool HasTemporaryFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".lokatrix-")) return true;
  }
  return false;
}

void MakeFifo(const fs::path& path) { mkfifo(path.c_str(), 0644); }
void MakeFolder(const fs::path& path) { fs::create_directory(path); }
void MakeSocket(const fs::path& path) {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  close(descriptor);
}
// A link to a file of the victim's beside it, which must keep its contents.
void MakeLinkToAFile(const fs::path& path) {
  std::ofstream(path.parent_path() / "victim") << "victim's";
  fs::create_symlink("victim", path);
}

struct SwapCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  fs::file_type type;  // what must stay at the path
  const char* said;    // in the error
  bool target_exists;  // a regular file is there when the write starts
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

class SwappedInWhileWrittenTest : public ::testing::TestWithParam<SwapCase> {
 protected:
  ScratchDirectory folder{"swap"};
};

// The swapper waits for the temporary file to appear, then puts its thing
// at the path; the writer goes on only once it is there, so the swap always
// falls between the start of the write and the replacement.
TEST_P(SwappedInWhileWrittenTest, StaysAndTheWriteIsAnError) {
  const SwapCase& swap = GetParam();
  const fs::path target = folder.path / "t";
  if (swap.target_exists) std::ofstream(target) << "old";
  std::atomic<bool> swapped = false;
  std::thread swapper([&] {
    const auto give_up = steady_clock::now() + std::chrono::seconds(20);
    while (!HasTemporaryFile(folder.path) && steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fs::remove(target);
    swap.make(target);
    swapped = true;
  });
  const std::string error = WriteFileSafely(target, [&](int descriptor) {
    const auto give_up = steady_clock::now() + std::chrono::seconds(20);
    while (!swapped && steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return WriteAll(descriptor, "snapshot");
  });
  swapper.join();
  ASSERT_TRUE(swapped);
  EXPECT_EQ(error, "cannot write " + target.string() + ": " + swap.said);
  EXPECT_EQ(fs::symlink_status(target).type(), swap.type);
  std::vector<std::string> expected = {"t"};
  if (fs::exists(folder.path / "victim")) {
    expected.push_back("victim");
    EXPECT_EQ(ReadFile(folder.path / "t"), "victim's");
  }
  EXPECT_EQ(FilesIn(folder.path), expected);  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SwappedInWhileWrittenTest,
    ::testing::Values(SwapCase{"FifoForAFile", MakeFifo, fs::file_type::fifo,
                               "it is a FIFO, not a regular file", true},
                      SwapCase{"FifoIntoTheGap", MakeFifo, fs::file_type::fifo,
                               "it is a FIFO, not a regular file", false},
                      SwapCase{"SocketForAFile", MakeSocket, fs::file_type::socket,
                               "it is a socket, not a regular file", true},
                      SwapCase{"FolderForAFile", MakeFolder, fs::file_type::directory,
                               "it is a folder, not a regular file", true},
                      SwapCase{"LinkForAFile", MakeLinkToAFile, fs::file_type::symlink,
                               "a symbolic link was put there while it was written", true},
                      SwapCase{"LinkIntoTheGap", MakeLinkToAFile, fs::file_type::symlink,
                               "a symbolic link was put there while it was written", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A regular file put there meanwhile is replaced like the one that was there.
TEST(SafeWriteSwap, FileSwappedInIsReplaced) {
  ScratchDirectory folder("swap-file");
  const fs::path target = folder.path / "t";
  const std::string error = WriteFileSafely(target, [&](int descriptor) {
    std::ofstream(target) << "someone else's";
    return WriteAll(descriptor, "snapshot");
  });
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadFile(target), "snapshot");
  EXPECT_EQ(FilesIn(folder.path), std::vector<std::string>{"t"});
}

// Runs a shell command line; its exit status, or -1.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ScriptProgram() {
  const char* program = std::getenv("LOKATRIX_SCRIPT");
  return program == nullptr ? "" : program;
}

// The file system's refusal is played by a preloaded renameat2 that answers
// EINVAL to RENAME_EXCHANGE and RENAME_NOREPLACE, as vfat did before Linux
// 6.0: snapshots are written the old way, new or over a file, and a FIFO
// found at the path is still refused.
TEST(SafeWriteSwap, WithoutExchangeSnapshotsAreRenamedIntoPlace) {
  const char* shim = LOKATRIX_REFUSE_EXCHANGE;
  ScratchDirectory folder("no-exchange");
  std::ofstream(folder.path / "old.txt") << "old";
  ASSERT_EQ(mkfifo((folder.path / "fifo").c_str(), 0644), 0);
  std::ofstream(folder.path / "ok.keys") << "{text new.txt}{text old.txt}";
  std::ofstream(folder.path / "fifo.keys") << "{text fifo}";
  // AddressSanitizer wants to be the first library; here the shim is.
  const std::string run = "cd '" + folder.path.string() +
                          "' && ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + shim + "' '" +
                          ScriptProgram() + "' ";
  EXPECT_EQ(Shell(run + "ok.keys"), 0);
  EXPECT_EQ(ReadFile(folder.path / "old.txt"), ReadFile(folder.path / "new.txt"));
  EXPECT_GT(ReadFile(folder.path / "new.txt").size(), 80u * 30);
  EXPECT_EQ(Shell(run + "fifo.keys 2>errors.txt"), 1);
  EXPECT_EQ(ReadFile(folder.path / "errors.txt"),
            "lokatrix-script: cannot write fifo: it is a FIFO, not a regular file\n");
  EXPECT_TRUE(fs::is_fifo(folder.path / "fifo"));
  EXPECT_EQ(FilesIn(folder.path), (std::vector<std::string>{"errors.txt", "fifo", "fifo.keys",
                                                            "new.txt", "ok.keys", "old.txt"}));
}

// A real vfat file system, as on a USB stick, in a private mount namespace:
// whichever way the kernel renames there, the snapshot is written.
TEST(SafeWriteSwap, SnapshotsAreWrittenOnVfat) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a vfat image needs root";
  if (Shell("command -v mkfs.vfat >/dev/null") != 0) GTEST_SKIP() << "no mkfs.vfat (dosfstools)";
  if (Shell("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespaces here";
  ScratchDirectory folder("vfat");
  std::ofstream(folder.path / "ok.keys") << "{text stick/a.txt}{text stick/a.txt}";
  ASSERT_EQ(Shell("cd '" + folder.path.string() +
                  "' && truncate -s 8M image && mkfs.vfat image >/dev/null && mkdir stick"),
            0);
  const std::string inside =
      "mount --make-rprivate / && mount -o loop image stick 2>mount.txt || exit 77; '" +
      ScriptProgram() +
      "' ok.keys 2>errors.txt; status=\\$?; cp stick/a.txt copy.txt; "
      "umount stick; exit \\$status";
  const int status =
      Shell("cd '" + folder.path.string() + "' && unshare -m sh -c \"" + inside + "\"");
  if (status == 77)
    GTEST_SKIP() << "cannot mount vfat here: " << ReadFile(folder.path / "mount.txt");
  EXPECT_EQ(status, 0) << ReadFile(folder.path / "errors.txt");
  EXPECT_GT(ReadFile(folder.path / "copy.txt").size(), 80u * 30);
}

}  // namespace
}  // namespace lokatrix
