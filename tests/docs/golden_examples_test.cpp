// SPDX-License-Identifier: GPL-2.0-or-later
// The examples in docs/examples/: every key script there, played by
// lokatrix-script, writes exactly the snapshots committed beside it, so the
// README's picture and text always show what the program does. When a change to the screen is
// intended, tests/update_golden.sh rewrites them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"
#include "tests/support/script_files.h"

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = LOKATRIX_EXAMPLES_DIR;

// The names of the files in a directory whose extension is one of these,
// sorted.
std::vector<std::string> FilesIn(const fs::path& directory,
                                 const std::vector<std::string>& extensions) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string extension = entry.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
      names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Where two contents first differ, for the failure message.
std::string FirstDifference(const std::string& committed, const std::string& written) {
  const auto [a, b] =
      std::mismatch(committed.begin(), committed.end(), written.begin(), written.end());
  return "first difference at byte " + std::to_string(a - committed.begin()) + " of " +
         std::to_string(committed.size()) + " committed, " + std::to_string(written.size()) +
         " written";
}

// The scripts write their snapshots to docs/examples/NAME, relative to where
// they are played: here a scratch directory, so that the committed ones stay
// as they are.
TEST(GoldenExamplesTest, KeyScriptsWriteTheCommittedSnapshots) {
  const std::vector<std::string> scripts = FilesIn(kExamples, {".keys"});
  ASSERT_FALSE(scripts.empty()) << "no key script in " << kExamples;
  ScratchDirectory scratch("golden");
  const fs::path written = scratch.path / "docs" / "examples";
  fs::create_directories(written);
  for (const std::string& script : scripts) {
    const ScriptRun run = RunScript(scratch.path, ReadFile(kExamples / script));
    ASSERT_EQ(run.status, 0) << script << ": " << run.errors;
  }
  const std::vector<std::string> snapshots = FilesIn(kExamples, {".png", ".txt"});
  ASSERT_EQ(FilesIn(written, {".png", ".txt"}), snapshots)
      << "every snapshot in docs/examples/ is written by a key script there, and only those";
  for (const std::string& snapshot : snapshots) {
    const std::string committed = ReadFile(kExamples / snapshot);
    const std::string now = ReadFile(written / snapshot);
    EXPECT_TRUE(committed == now) << "docs/examples/" << snapshot
                                  << " is not what its script writes ("
                                  << FirstDifference(committed, now)
                                  << "); if the change is intended, run tests/update_golden.sh";
  }
}

}  // namespace
}  // namespace lokatrix
