// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

// Where a snapshot path leads: the folder that holds its file, held open,
// and the file's name in it. The path is walked a name at a time, each
// relative to the folder before it, so a path of any length the key script
// allows works, and the folder found is the one written into whatever is
// renamed meanwhile above it.
//
// Symbolic links are followed, those in the middle of the path and at its
// end, under the rule Linux applies when fs.protected_symlinks is on, here
// applied always: a link in a sticky folder that anyone may write (/tmp) is
// followed only when its owner is the one who follows it or the folder's
// owner. Otherwise a link another user left in /tmp could lead a snapshot
// onto a file of the one who runs the script.

namespace lokatrix {

struct TargetPlace {
  int folder = -1;   // O_PATH descriptor of the folder, closed with the place
  std::string name;  // never empty, ".", ".." or holding a slash
  bool exists = false;
  struct stat status {};  // what is at the name now, when it exists; no link

  TargetPlace() = default;
  ~TargetPlace();
  TargetPlace(const TargetPlace&) = delete;
  TargetPlace& operator=(const TargetPlace&) = delete;
};

// Walks path into place. Returns an empty text, or why the path leads to no
// place a file could be written: strerror's reason, "it is a symbolic link
// that leads nowhere", "it is a folder, not a regular file", or the link rule
// above.
std::string FindTargetPlace(const std::string& path, TargetPlace& place);

}  // namespace lokatrix
