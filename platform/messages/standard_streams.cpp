// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/messages/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace lokatrix {

namespace {

// Standard output and error found closed at start.
bool closed_at_start[3] = {false, false, false};

}  // namespace

void HoldClosedStreams() {
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    closed_at_start[stream] = true;
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0 && null != stream) {
      dup2(null, stream);
      close(null);
    }
  }
}

bool WriteToStream(int stream, std::string_view text) {
  if (closed_at_start[stream]) {
    errno = EBADF;
    return false;
  }
  while (!text.empty()) {
    const ssize_t written = write(stream, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace lokatrix
