// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/headless/shown_text.h"

namespace lokatrix {

namespace {

constexpr std::array<int, 3> kCleanedUpSignals = {SIGINT, SIGTERM, SIGHUP};

// The temporary file being written, for the signal handler to remove; a
// fixed buffer, since the handler may touch nothing else.
char pending_path[PATH_MAX];
volatile sig_atomic_t pending = 0;

void RemovePendingAndDie(int signal_number) {
  if (pending != 0) unlink(pending_path);
  // Die of the signal itself, so the caller sees the usual 128+signal.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
}

// Installs the handler once, leaving signals that were ignored (nohup) ignored.
void CleanUpOnSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal_number : kCleanedUpSignals) {
    struct sigaction old {};
    if (sigaction(signal_number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemovePendingAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

// Holds the cleaned-up signals back while a temporary file is created or
// renamed, so the handler always knows what is there to remove.
struct HeldSignals {
  sigset_t old;
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : kCleanedUpSignals) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &old);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &old, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
};

std::string Failure(const std::string& path, const char* why) {
  return "cannot write " + ShownText(path, kShownPathLength) + ": " + why;
}

std::string Failure(const std::string& path) { return Failure(path, std::strerror(errno)); }

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a regular file";
  if (S_ISCHR(mode)) return "it is a character device, not a regular file";
  if (S_ISBLK(mode)) return "it is a block device, not a regular file";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Where the contents go: the path itself, or the file a symbolic link at it
// leads to; and what is there now.
struct Target {
  std::string path;
  bool exists = false;
  struct stat status {};
};

std::string FindTarget(const std::string& path, Target& target) {
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) return Failure(path);
    target.path = path;
    return {};
  }
  target.path = path;
  if (S_ISLNK(link.st_mode)) {
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (real == nullptr) {
      return errno == ENOENT ? Failure(path, "it is a symbolic link that leads nowhere")
                             : Failure(path);
    }
    target.path = real.get();
    if (stat(target.path.c_str(), &link) != 0) return Failure(path);
  }
  if (!S_ISREG(link.st_mode)) return Failure(path, KindOf(link.st_mode));
  // A file we may not write stays, as it would for an ordinary write.
  if (access(target.path.c_str(), W_OK) != 0) return Failure(path);
  target.exists = true;
  target.status = link;
  return {};
}

// The temporary file's name: short, so any name the target may have fits,
// and in the target's folder, so the rename stays on one file system.
std::string TemporaryNameFor(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  return folder + ".lokatrix-XXXXXX";
}

// Gives the new file the permissions (and, where allowed, the owner) of the
// file it replaces.
void TakeOverAttributes(int descriptor, const Target& target) {
  if (!target.exists) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);  // mkstemp made it 0600
    return;
  }
  const struct stat& old = target.status;
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    // Only root may give a file away; otherwise the new file stays ours, as
    // every replacement by rename does.
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0) errno = 0;
  }
  fchmod(descriptor, old.st_mode & 07777 & ~(S_ISUID | S_ISGID));
}

}  // namespace

std::string WriteAll(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(descriptor, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return std::strerror(errno);
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::string WriteFileSafely(const std::string& path, const ContentsWriter& write_contents) {
  Target target;
  if (std::string error = FindTarget(path, target); !error.empty()) return error;
  std::string temporary = TemporaryNameFor(target.path);
  if (temporary.size() >= sizeof pending_path) return Failure(path, std::strerror(ENAMETOOLONG));
  CleanUpOnSignals();
  int descriptor = -1;
  {
    const HeldSignals held;
    descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return Failure(path);
    std::memcpy(pending_path, temporary.c_str(), temporary.size() + 1);
    pending = 1;
  }
  TakeOverAttributes(descriptor, target);
  std::string why = write_contents(descriptor);
  if (close(descriptor) != 0 && why.empty()) why = std::strerror(errno);
  const HeldSignals held;
  if (why.empty() && rename(temporary.c_str(), target.path.c_str()) != 0) {
    why = std::strerror(errno);
  }
  if (!why.empty()) unlink(temporary.c_str());
  pending = 0;
  return why.empty() ? std::string() : Failure(path, why.c_str());
}

std::string WriteFileSafely(const std::string& path, std::string_view contents) {
  return WriteFileSafely(path,
                         [contents](int descriptor) { return WriteAll(descriptor, contents); });
}

}  // namespace lokatrix
