// SPDX-License-Identifier: GPL-2.0-or-later
// The examples in docs/examples/: every key script there, played by
// lokatrix-script, writes exactly the snapshots committed beside it, and
// every exercise list there, made into a worksheet by lokatrix-sheet, gives
// the committed picture of its first page and text, so the README's and the
// guides' pictures and texts always show what the programs do. When a change to the screen is
// intended, tests/update_golden.sh rewrites them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/rgba_png.h"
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

// What a worksheet's PDF is pinned by: its first page rendered at 96 dpi,
// and its text. The PDF's own bytes hold the moment it was made.
struct SheetPins {
  std::string first_page;  // NAME-page1.png
  std::string text;        // NAME-pdf.txt
};

SheetPins PinsOf(const std::string& list) {
  const std::string name = fs::path(list).stem().string();
  return {name + "-page1.png", name + "-pdf.txt"};
}

// The snapshots the worksheets account for.
std::vector<std::string> SheetSnapshots() {
  std::vector<std::string> names;
  for (const std::string& list : FilesIn(kExamples, {".exercises"})) {
    names.push_back(PinsOf(list).first_page);
    names.push_back(PinsOf(list).text);
  }
  std::sort(names.begin(), names.end());
  return names;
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
  std::vector<std::string> snapshots;
  const std::vector<std::string> of_sheets = SheetSnapshots();
  for (const std::string& name : FilesIn(kExamples, {".png", ".txt"})) {
    if (!std::binary_search(of_sheets.begin(), of_sheets.end(), name)) snapshots.push_back(name);
  }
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

// Runs a command in the directory; its exit status.
int RunIn(const fs::path& directory, const std::string& command) {
  return std::system(("cd '" + directory.string() + "' && " + command).c_str());
}

// tests/update_golden.sh makes the pins the same way.
TEST(GoldenExamplesTest, ExerciseListsMakeTheCommittedWorksheets) {
#ifndef LOKATRIX_SHEET_PROGRAM
  GTEST_SKIP() << "lokatrix-sheet is not built";
#else
  const std::vector<std::string> lists = FilesIn(kExamples, {".exercises"});
  ASSERT_FALSE(lists.empty()) << "no exercise list in " << kExamples;
  ScratchDirectory scratch("golden-sheet");
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    const SheetPins pins = PinsOf(list);
    ASSERT_EQ(RunIn(scratch.path, std::string("'") + LOKATRIX_SHEET_PROGRAM + "' '" +
                                      (kExamples / list).string() + "' -o sheet.pdf"),
              0);
    ASSERT_EQ(RunIn(scratch.path,
                    "pdftoppm -png -r 96 -f 1 -l 1 -singlefile sheet.pdf page && "
                    "pdftotext sheet.pdf sheet.txt"),
              0);
    const RgbaPng committed = ReadRgbaPng(kExamples / pins.first_page);
    const RgbaPng now = ReadRgbaPng(scratch.path / "page.png");
    ASSERT_GT(committed.rgba.size(), 0u) << pins.first_page;
    EXPECT_EQ(now.width, committed.width);
    EXPECT_EQ(now.height, committed.height);
    EXPECT_TRUE(now.rgba == committed.rgba)
        << "docs/examples/" << pins.first_page
        << " is not the first page of the worksheet; if the change is intended, run "
           "tests/update_golden.sh";
    const std::string text = ReadFile(kExamples / pins.text);
    const std::string text_now = ReadFile(scratch.path / "sheet.txt");
    EXPECT_TRUE(text == text_now) << "docs/examples/" << pins.text
                                  << " is not the worksheet's text ("
                                  << FirstDifference(text, text_now)
                                  << "); if the change is intended, run tests/update_golden.sh";
  }
#endif
}

}  // namespace
}  // namespace lokatrix
