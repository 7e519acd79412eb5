// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/messages/translation.h"
#include "platform/player/target_place.h"

namespace lokatrix {

namespace {

// The signals that end the program and would otherwise leave the temporary
// file behind. SIGPIPE is not among them: lokatrix-script ignores it, so a
// closed pipe is a failed write.
constexpr std::array<int, 7> kCleanedUpSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                                  SIGUSR1, SIGUSR2, SIGALRM};

// The temporary file being written, for the signal handler to remove: its
// folder and its name, in fixed storage, since the handler may touch
// nothing else.
char pending_name[NAME_MAX + 1];
volatile sig_atomic_t pending_folder = -1;

void RemovePendingAndDie(int signal_number) {
  if (pending_folder >= 0) unlinkat(pending_folder, pending_name, 0);
  // Die of the signal itself, so the caller sees the usual 128+signal.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  raise(signal_number);
}

// Installs the handler once, for the signals that would end the program as
// they stand: one that is ignored (nohup) stays ignored, and one the program
// handles itself (libFuzzer's SIGALRM, say) keeps its handler. A file-size
// limit (ulimit -f) is ignored, so that a write beyond it fails with EFBIG
// like any other failed write, instead of killing the program with its
// temporary file in place.
void CleanUpOnSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  signal(SIGXFSZ, SIG_IGN);
  for (const int signal_number : kCleanedUpSignals) {
    struct sigaction old {};
    if (sigaction(signal_number, nullptr, &old) != 0) continue;
    if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemovePendingAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

// Holds the cleaned-up signals back while a temporary file is created or
// put in place, so the handler always knows what is there to remove.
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

std::string Failure(const std::string& path, const std::string& why) {
  return Formatted(Tr("cannot write %s: %s"), ShownText(path, kShownPathLength).c_str(),
                   why.c_str());
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return Tr("it is a folder, not a regular file");
  if (S_ISCHR(mode)) return Tr("it is a character device, not a regular file");
  if (S_ISBLK(mode)) return Tr("it is a block device, not a regular file");
  if (S_ISFIFO(mode)) return Tr("it is a FIFO, not a regular file");
  if (S_ISSOCK(mode)) return Tr("it is a socket, not a regular file");
  if (S_ISLNK(mode)) return Tr("a symbolic link was put there while it was written");
  return Tr("it is not a regular file");
}

// Creates the temporary file in the target's folder, so the rename stays on
// one file system, under a short name of its own, so any name the target
// may have fits; returns its descriptor and sets the pending name.
int CreateTemporary(int folder) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != sizeof random) return -1;
    char name[] = ".lokatrix-XXXXXX";
    for (std::size_t i = 0; i < sizeof random; ++i)
      name[sizeof name - 1 - sizeof random + i] = kLetters[random[i] % (sizeof kLetters - 1)];
    const int descriptor =
        openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0) {
      std::memcpy(pending_name, name, sizeof name);
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Gives the new file the permissions (and, where allowed, the owner) of the
// file it replaces.
void TakeOverAttributes(int descriptor, const TargetPlace& target) {
  if (!target.exists) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);  // created 0600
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

// After an exchange the old target lies under the temporary name: a regular
// file is removed; anything else is exchanged back, so it stays as it was
// and the new file is removed, and the write is an error.
std::string KeepOnlyARegularFile(int folder, const char* temporary, const char* name) {
  struct stat old {};
  if (fstatat(folder, temporary, &old, AT_SYMLINK_NOFOLLOW) != 0) return {};  // taken away
  if (S_ISREG(old.st_mode)) {
    unlinkat(folder, temporary, 0);
    return {};
  }
  if (renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) == 0) {
    unlinkat(folder, temporary, 0);
  } else {
    // It cannot be exchanged back: moved back over the new file instead.
    renameat(folder, temporary, folder, name);
  }
  return KindOf(old.st_mode);
}

// Where a file system has no exchange (vfat answers EINVAL on older Linux):
// checked and renamed in two steps, as a plain rename does it.
std::string RenameInTwoSteps(int folder, const char* temporary, const char* name) {
  struct stat now {};
  if (fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(now.st_mode))
    return KindOf(now.st_mode);
  if (renameat(folder, temporary, folder, name) != 0) return std::strerror(errno);
  return {};
}

// Puts the written temporary file at the target's name in one step that
// also tells what was there, so that nothing put there while the file was
// written is replaced unless it is a regular file. On failure the temporary
// file is gone.
std::string PutInPlace(int folder, const char* temporary, const char* name) {
  std::string why = Tr("it kept changing while it was written");
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) == 0)
      return KeepOnlyARegularFile(folder, temporary, name);
    if (errno == ENOENT) {  // nothing there: a new file
      if (renameat2(folder, temporary, folder, name, RENAME_NOREPLACE) == 0) return {};
      if (errno == EEXIST) continue;  // something came meanwhile
    }
    if (errno == EINVAL || errno == ENOSYS) {
      why = RenameInTwoSteps(folder, temporary, name);
      if (why.empty()) return {};
    } else {
      why = std::strerror(errno);
    }
    break;
  }
  unlinkat(folder, temporary, 0);
  return why;
}

}  // namespace

std::string WriteAll(int descriptor, std::string_view contents) {
  if (!WriteWhole(descriptor, contents)) return std::strerror(errno);
  return {};
}

std::string WriteFileSafely(const std::string& path, const ContentsWriter& write_contents) {
  TargetPlace target;
  if (std::string why = FindTargetPlace(path, target); !why.empty()) return Failure(path, why);
  if (target.exists && !S_ISREG(target.status.st_mode))
    return Failure(path, KindOf(target.status.st_mode));
  // A file we may not write stays, as it would for an ordinary write.
  if (target.exists && faccessat(target.folder, target.name.c_str(), W_OK, 0) != 0)
    return Failure(path, std::strerror(errno));
  CleanUpOnSignals();
  int descriptor = -1;
  {
    const HeldSignals held;
    descriptor = CreateTemporary(target.folder);
    if (descriptor < 0) return Failure(path, std::strerror(errno));
    pending_folder = target.folder;
  }
  TakeOverAttributes(descriptor, target);
  std::string why = write_contents(descriptor);
  if (close(descriptor) != 0 && why.empty()) why = std::strerror(errno);
  const HeldSignals held;
  if (why.empty()) {
    why = PutInPlace(target.folder, pending_name, target.name.c_str());
  } else {
    unlinkat(target.folder, pending_name, 0);
  }
  pending_folder = -1;
  return why.empty() ? std::string() : Failure(path, why);
}

std::string WriteFileSafely(const std::string& path, std::string_view contents) {
  return WriteFileSafely(path,
                         [contents](int descriptor) { return WriteAll(descriptor, contents); });
}

}  // namespace lokatrix
