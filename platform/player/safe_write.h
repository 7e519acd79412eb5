// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writing a file so that nothing at its path is damaged: the new contents go
// whole into a temporary file with a short name of its own in the target's
// folder, which is then exchanged with the target in one step
// (renameat2 RENAME_EXCHANGE), and what was there removed if it is a
// regular file, or else exchanged back.
//
// - A target that is not a regular file (a folder, a device, a FIFO, a
//   socket), also one put there while the file is written, is an error and
//   is left alone. Where the file system cannot exchange (vfat before Linux
//   6.0 answers EINVAL), the target is checked and then renamed over, two
//   steps with a moment between them.
// - A file we may not write (read-only, say) is an error and left alone.
// - A symbolic link to a regular file is written through: the file it leads
//   to is replaced and the link stays. A link that leads nowhere is an error,
//   and so is a link in a sticky folder anyone may write that belongs to
//   neither the writer nor the folder's owner (target_place.h).
// - A replaced file keeps its permission bits (and its owner and group where
//   the system lets us); a new file gets 0666 less the umask.
// - Other hard links to a replaced file keep the old contents: the rename
//   that makes the replacement all-or-nothing gives the path a new file.
// - SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM remove the
//   temporary file before the program dies of the signal as it would have
//   without it. SIGXFSZ is ignored, so a file-size limit makes the write fail
//   with EFBIG ("File too large") like any failed write.
// - The path is walked relative to each folder on it, so any path up to the
//   system's limit works, whatever the length of its last name.

namespace lokatrix {

// Writes a file's contents into the open descriptor; returns an empty text,
// or why it could not.
using ContentsWriter = std::function<std::string(int descriptor)>;

// Puts what write_contents writes at path. Returns an empty text, or
// "cannot write PATH: WHY".
std::string WriteFileSafely(const std::string& path, const ContentsWriter& write_contents);

// Writes all of contents into the descriptor; returns an empty text, or why
// it could not.
std::string WriteAll(int descriptor, std::string_view contents);

std::string WriteFileSafely(const std::string& path, std::string_view contents);

}  // namespace lokatrix
