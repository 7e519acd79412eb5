// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into a program, makes renameat2 answer as a file system without
// exchange does (vfat before Linux 6.0): EINVAL for RENAME_EXCHANGE and
// RENAME_NOREPLACE, a plain rename otherwise.

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to,
                         unsigned int flags) {
  if ((flags & (RENAME_EXCHANGE | RENAME_NOREPLACE)) != 0) {
    errno = EINVAL;
    return -1;
  }
  return renameat(from_folder, from, to_folder, to);
}
