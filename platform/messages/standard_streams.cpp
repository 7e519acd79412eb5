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
    // open returns the lowest free number, which is the stream itself when every lower one is
    // taken; closing it then would undo the hold. With standard input closed too it returns 0, and
    // dup2 has to move it.
    if (null >= 0 && null != stream) {
      dup2(null, stream);
      close(null);
    }
  }
}

bool WriteWhole(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;  // no progress would loop for ever
    if (written <= 0) return false;
    // write may take only part of the bytes; the next round sends the rest.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteToStream(int stream, std::string_view text) {
  // The descriptor may now lead to /dev/null, where a write would succeed and the text be lost
  // unnoticed.
  if (closed_at_start[stream]) {
    errno = EBADF;
    return false;
  }
  return WriteWhole(stream, text);
}

}  // namespace lokatrix
