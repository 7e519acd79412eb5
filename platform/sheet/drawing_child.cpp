// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/drawing_child.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/messages/standard_streams.h"
#include "platform/messages/translation.h"

namespace lokatrix {

namespace {

// The longest reason a child sends back; the rest is cut.
constexpr std::size_t kLongestReason = 1000;

std::string Megabytes(rlim_t bytes) { return std::to_string(bytes / 1000 / 1000) + " MB"; }

// In the child: what the drawing needs of the address space stays small.
// Each of Pango's threads would otherwise reserve a stack as large as the
// main one (8 MB) and a malloc arena of its own (64 MB).
void SpareAddressSpace() {
  mallopt(M_ARENA_MAX, 1);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  if (pthread_attr_setstacksize(&attributes, 1024 * 1024) == 0)
    pthread_setattr_default_np(&attributes);
  pthread_attr_destroy(&attributes);
}

[[noreturn]] void BeTheChild(pid_t parent, int reasons, const std::function<std::string()>& draw) {
  // The drawing ends with lokatrix-sheet, whatever ends it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  SpareAddressSpace();
  std::string why;
  try {
    why = draw();
  } catch (const std::bad_alloc&) {
    why = Tr("not enough memory to draw the sheet");
  }
  if (why.size() > kLongestReason) why.resize(kLongestReason);
  WriteWhole(reasons, why);
  // A drawing given up midway leaves what it had made to the end of the
  // process. A whole one ends by exit, not _exit, so that a leak checker
  // has its say; the parent had no thread when it forked, so nothing but
  // the drawing's own is there to clean up. The pipe closes when the whole
  // process has gone, which the parent waits for.
  if (!why.empty()) _exit(1);
  std::exit(0);
}

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Reads what the child sends until it closes its end, which it does by
// ending; false when that took longer than `seconds`.
bool ReadUntilEnd(int reasons, int seconds, std::string& text) {
  const double deadline = Now() + seconds;
  for (;;) {
    const double left = deadline - Now();
    if (left <= 0) return false;
    pollfd readable{reasons, POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left * 1000) + 1);
    if (ready < 0 && errno != EINTR) usleep(10000);  // poll itself short of memory
    if (ready <= 0) continue;                        // the deadline is looked at again above
    char buffer[512];
    const ssize_t got = read(reasons, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
    if (text.size() < kLongestReason) text.append(buffer, static_cast<std::size_t>(got));
  }
}

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string Ended(int status, const std::string& reason) {
  if (WIFSIGNALED(status)) {
    const int signal_number = WTERMSIG(status);
    return Formatted(Tr("drawing the sheet ended with signal %d (%s), as Pango does when memory "
                        "or a thread cannot be had"),
                     signal_number, strsignal(signal_number));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && reason.empty()) return {};
  if (!reason.empty()) return reason;
  return Formatted(Tr("drawing the sheet failed (status %d)"), WEXITSTATUS(status));
}

}  // namespace

std::string TooLittleMemory() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
  if (limit.rlim_cur >= kLeastAddressSpace) return {};
  return Formatted(Tr("the sheet needs at least %s of address space, and ulimit -v allows %s"),
                   Megabytes(kLeastAddressSpace).c_str(), Megabytes(limit.rlim_cur).c_str());
}

std::string DrawInChild(const std::function<std::string()>& draw, int seconds) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    return Formatted(Tr("cannot start drawing the sheet: %s"), std::strerror(errno));
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    const int failure = errno;
    close(ends[0]);
    close(ends[1]);
    return Formatted(Tr("cannot start drawing the sheet: %s"), std::strerror(failure));
  }
  if (child == 0) {
    close(ends[0]);
    BeTheChild(parent, ends[1], draw);
  }
  close(ends[1]);
  std::string reason;
  const bool ended = ReadUntilEnd(ends[0], seconds, reason);
  close(ends[0]);
  if (!ended) {
    kill(child, SIGKILL);
    WaitFor(child);
    return Formatted(Tr("drawing the sheet took more than %d s and was given up"), seconds);
  }
  return Ended(WaitFor(child), reason);
}

}  // namespace lokatrix
