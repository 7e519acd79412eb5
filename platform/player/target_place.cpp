// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/target_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/messages/translation.h"

namespace lokatrix {

namespace {

// As many links as Linux follows in one path.
constexpr int kMostLinks = 40;

constexpr const char* kFolderNotFile = Translatable("it is a folder, not a regular file");

// A folder of the walk, open, with what it is; closed unless handed on.
struct WalkFolder {
  int descriptor = -1;
  struct stat status {};
  WalkFolder() = default;
  ~WalkFolder() {
    if (descriptor >= 0) close(descriptor);
  }
  WalkFolder(const WalkFolder&) = delete;
  WalkFolder& operator=(const WalkFolder&) = delete;
};

// Moves on to the folder name in `from` (AT_FDCWD for the current folder),
// never through a link at name itself.
bool OpenFolder(int from, const char* name, WalkFolder& folder) {
  const int opened = openat(from, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (opened < 0) return false;
  if (fstat(opened, &folder.status) != 0) {
    const int saved = errno;
    close(opened);
    errno = saved;
    return false;
  }
  if (folder.descriptor >= 0) close(folder.descriptor);
  folder.descriptor = opened;
  return true;
}

// The names of a path, last first, so that the walk takes them from the
// back; a path that ends in a slash names a folder, so it ends in ".".
void PushNames(std::string_view path, std::vector<std::string>& names) {
  if (!path.empty() && path.back() == '/') names.emplace_back(".");
  std::size_t end = path.size();
  while (end > 0) {
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    if (end > start) names.emplace_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    end = slash;
  }
}

// The kernel's protected_symlinks rule: outside a sticky folder anyone may
// write, any link; inside one, only the follower's own or the folder owner's.
bool MayFollow(const struct stat& folder, const struct stat& link) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

// What the link at name leads to; false with errno when it cannot be read.
bool ReadLink(int folder, const std::string& name, std::string& target) {
  target.assign(256, '\0');
  for (;;) {
    const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      return true;
    }
    target.resize(target.size() * 2);
  }
}

void Settle(WalkFolder& folder, const std::string& name, TargetPlace& place) {
  place.folder = std::exchange(folder.descriptor, -1);
  place.name = name;
}

}  // namespace

TargetPlace::~TargetPlace() {
  if (folder >= 0) close(folder);
}

std::string FindTargetPlace(const std::string& path, TargetPlace& place) {
  if (path.empty()) return std::strerror(ENOENT);
  std::vector<std::string> names;
  PushNames(path, names);
  WalkFolder folder;
  if (!OpenFolder(AT_FDCWD, path.starts_with('/') ? "/" : ".", folder)) return std::strerror(errno);
  int links = 0;
  // Set once the walk follows a link in the path's last place: a missing
  // name from then on means the link leads nowhere.
  bool in_last_link = false;
  const auto failure = [&in_last_link](int error) -> std::string {
    if (in_last_link && (error == ENOENT || error == ENOTDIR))
      return Tr("it is a symbolic link that leads nowhere");
    return std::strerror(error);
  };
  while (!names.empty()) {
    const std::string name = std::move(names.back());
    names.pop_back();
    const bool last = names.empty();
    if (name == "." || name == "..") {
      if (name == ".." && !OpenFolder(folder.descriptor, "..", folder)) return failure(errno);
      if (last) return Tr(kFolderNotFile);
      continue;
    }
    struct stat status {};
    if (fstatat(folder.descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last || in_last_link) return failure(errno);
      Settle(folder, name, place);
      return {};
    }
    if (S_ISLNK(status.st_mode)) {
      if (++links > kMostLinks) return failure(ELOOP);
      if (!MayFollow(folder.status, status))
        return Tr(
            "it leads through a symbolic link of another user in a sticky folder anyone "
            "may write");
      std::string target;
      if (!ReadLink(folder.descriptor, name, target)) return failure(errno);
      in_last_link = in_last_link || last;
      PushNames(target, names);
      if (target.starts_with('/') && !OpenFolder(AT_FDCWD, "/", folder)) return failure(errno);
      continue;
    }
    if (last) {
      Settle(folder, name, place);
      place.exists = true;
      place.status = status;
      return {};
    }
    if (!S_ISDIR(status.st_mode)) return failure(ENOTDIR);
    if (!OpenFolder(folder.descriptor, name.c_str(), folder)) return failure(errno);
  }
  return Tr(kFolderNotFile);  // the path was "/" or names only "." and ".."
}

}  // namespace lokatrix
