// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/target_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/player/safe_write.h"
#include "tests/support/script_files.h"

// Where a snapshot path leads: links in sticky folders anyone may write are
// followed only as Linux's protected_symlinks rule allows, whatever the
// system's setting, and a path of any allowed length works.

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody

struct LinkCase {
  const char* name;
  mode_t folder_mode;
  bool folder_is_others;    // the folder belongs to the other user
  bool link_is_others;      // the link belongs to the other user
  bool link_in_the_middle;  // the link is a folder on the path, not its file
  bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class StickyFolderLinkTest : public ::testing::TestWithParam<LinkCase> {
 protected:
  ScratchDirectory scratch{"sticky"};
};

// The victim's file lies outside the shared folder; the link in the shared
// folder leads to it, or to its folder.
TEST_P(StickyFolderLinkTest, IsFollowedOnlyWhenTheRuleAllows) {
  const LinkCase& c = GetParam();
  if ((c.folder_is_others || c.link_is_others) && geteuid() != 0)
    GTEST_SKIP() << "giving a link to another user needs root";
  const fs::path shared = scratch.path / "shared";
  const fs::path victim = scratch.path / "victim";
  fs::create_directory(shared);
  fs::create_directory(victim);
  ASSERT_EQ(chmod(shared.c_str(), c.folder_mode), 0);
  if (c.folder_is_others) {
    ASSERT_EQ(chown(shared.c_str(), kOtherUser, kOtherUser), 0);
  }
  std::ofstream(victim / "notes.txt") << "the victim's";
  const fs::path link = shared / "link";
  fs::create_symlink(c.link_in_the_middle ? victim : victim / "notes.txt", link);
  if (c.link_is_others) {
    ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0);
  }
  const fs::path path = c.link_in_the_middle ? link / "notes.txt" : link;
  const std::string error = WriteFileSafely(path, std::string_view("snapshot"));
  if (c.followed) {
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadFile(victim / "notes.txt"), "snapshot");
  } else {
    EXPECT_EQ(error, "cannot write " + path.string() +
                         ": it leads through a symbolic link of another user in a sticky folder "
                         "anyone may write");
    EXPECT_EQ(ReadFile(victim / "notes.txt"), "the victim's");
  }
  EXPECT_TRUE(fs::is_symlink(link));
}

INSTANTIATE_TEST_SUITE_P(
    Links, StickyFolderLinkTest,
    ::testing::Values(
        LinkCase{"OthersLinkInSharedFolder", 01777, false, true, false, false},
        LinkCase{"OthersLinkToAFolderInSharedFolder", 01777, false, true, true, false},
        LinkCase{"OwnLinkInSharedFolder", 01777, false, false, false, true},
        LinkCase{"FolderOwnersLinkInSharedFolder", 01777, true, true, false, true},
        LinkCase{"OthersLinkInFolderNotSticky", 0777, false, true, false, true},
        LinkCase{"OthersLinkInStickyFolderOnlyOwnerWrites", 01755, false, true, false, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A path of 4095 bytes, the longest the system takes, with a short last
// name: its temporary file's name is longer than the target's, which fits
// only because the walk works in the target's folder.
TEST(TargetPlace, LongestPathWithAShortNameIsWritten) {
  ScratchDirectory scratch("longest-path");
  const std::string name = "s.png";
  fs::path folder = scratch.path;
  while (folder.string().size() + 1 + name.size() < 4095) {
    const std::size_t room = 4095 - folder.string().size() - 1 - name.size() - 1;
    folder /= std::string(std::min<std::size_t>(200, std::max<std::size_t>(room, 1)), 'd');
  }
  fs::create_directories(folder);
  const fs::path path = folder / name;
  ASSERT_EQ(path.string().size(), 4095u);
  EXPECT_EQ(WriteFileSafely(path, std::string_view("first")), "");
  EXPECT_EQ(WriteFileSafely(path, std::string_view("second")), "");
  EXPECT_EQ(ReadFile(path), "second");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1u);
}

struct WalkCase {
  const char* name;
  const char* path;  // in a folder holding dir/, file and link -> dir/file
  std::string said;  // the error, or empty when the place is dir/file
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class TargetWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(TargetWalkTest, FindsThePlaceOrSaysWhy) {
  ScratchDirectory scratch("walk");
  fs::create_directory(scratch.path / "dir");
  std::ofstream(scratch.path / "dir" / "file") << "x";
  std::ofstream(scratch.path / "file") << "x";
  fs::create_symlink("dir/file", scratch.path / "link");
  fs::create_symlink("loop", scratch.path / "loop");
  const fs::path here = fs::current_path();
  fs::current_path(scratch.path);
  TargetPlace place;
  const std::string said = FindTargetPlace(GetParam().path, place);
  fs::current_path(here);
  EXPECT_EQ(said, GetParam().said);
  if (!said.empty()) return;
  struct stat found {};
  ASSERT_EQ(fstatat(place.folder, place.name.c_str(), &found, 0), 0);
  struct stat expected {};
  ASSERT_EQ(stat((scratch.path / "dir" / "file").c_str(), &expected), 0);
  EXPECT_EQ(found.st_ino, expected.st_ino);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TargetWalkTest,
    ::testing::Values(WalkCase{"Plain", "dir/file", ""},
                      WalkCase{"DoubledSlashes", "dir//file", ""},
                      WalkCase{"DotsOnTheWay", "./dir/../dir/./file", ""},
                      WalkCase{"ThroughALink", "link", ""},
                      WalkCase{"TrailingSlash", "dir/", "it is a folder, not a regular file"},
                      WalkCase{"Dot", ".", "it is a folder, not a regular file"},
                      WalkCase{"FileAsAFolder", "file/x", "Not a directory"},
                      WalkCase{"LinkLoop", "loop", "Too many levels of symbolic links"},
                      WalkCase{"MissingFolder", "none/file", "No such file or directory"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace lokatrix
