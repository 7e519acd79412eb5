// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/start_environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace lokatrix {

namespace {

bool IsKind(const std::string& path, mode_t kind) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

// SDL asks the session's message bus for an input method as it starts.
// Where no session bus can be found (no address given, no bus socket in the
// user's runtime folder) the bus library would try to start one with
// dbus-launch, a process that costs milliseconds and stays behind if it
// works; an input method needs a bus that is already there, and typing
// still goes through X's own input method.
void LeaveSessionBusUnstarted() {
  if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return;
  if (IsSet("XDG_RUNTIME_DIR") &&
      IsKind(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus", S_IFSOCK)) {
    return;
  }
  // An address of no known kind: the library gives up at once.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// The user's cache folder, where the program may keep files it can make
// again; empty without a home.
std::string CacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache != nullptr && cache[0] == '/') return cache;
  if (!IsSet("HOME")) return {};
  return std::string(std::getenv("HOME")) + "/.cache";
}

// Opening X's input method reads and parses the table of compose sequences
// of the locale, tens of milliseconds for UTF-8, unless X finds the copy of
// it that it keeps in a cache folder; without a folder given it keeps none.
// X checks the copy against the table and makes it again when that changed.
// X keeps no copies for the superuser, and looks in a folder of the system
// or in one the user made only when none is given.
void KeepComposeTable() {
  if (geteuid() == 0 || !IsSet("DISPLAY") || IsSet("XCOMPOSECACHE") || !IsSet("HOME")) return;
  if (IsKind("/var/cache/libx11/compose", S_IFDIR) ||
      IsKind(std::string(std::getenv("HOME")) + "/.compose-cache", S_IFDIR)) {
    return;
  }
  const std::string cache = CacheFolder();
  if (cache.empty()) return;
  const std::string folder = cache + "/lokatrix";
  mkdir(cache.c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  if (IsKind(folder, S_IFDIR)) setenv("XCOMPOSECACHE", folder.c_str(), 1);
}

}  // namespace

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

void PrepareStartEnvironment() {
  LeaveSessionBusUnstarted();
  KeepComposeTable();
}

}  // namespace lokatrix
