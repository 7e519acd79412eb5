// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writing a file so that nothing at its path is damaged: the new contents go
// whole into a temporary file with a short name of its own in the target's
// folder, which is then renamed over the target.
//
// - A target that exists and is not a regular file (a folder, a device, a
//   FIFO, a socket) is an error and is left alone.
// - A file we may not write (read-only, say) is an error and left alone.
// - A symbolic link to a regular file is written through: the file it leads
//   to is replaced and the link stays. A link that leads nowhere is an error.
// - A replaced file keeps its permission bits (and its owner and group where
//   the system lets us); a new file gets 0666 less the umask.
// - Other hard links to a replaced file keep the old contents: the rename
//   that makes the replacement all-or-nothing gives the path a new file.
// - SIGINT, SIGTERM and SIGHUP remove the temporary file before the program
//   dies of the signal as it would have without it.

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
