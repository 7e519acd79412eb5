// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/script_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/player/snapshot.h"
#include "screen/back_end.h"
#include "screen/cp437.h"
#include "screen/palette.h"
#include "solver/solve_position.h"
#include "solver/steps_text.h"
#include "tests/support/script_files.h"

namespace lokatrix {
namespace {

namespace fs = std::filesystem;

// Checks screen snapshots and scripted key input from two sides. Some tests draw on a Screen in
// this process, write it as PNG or text, and read the file back; others step a ScriptPlayer by
// hand, taking its keys with PollKey. The rest hand a whole script to RunScript and judge the run
// by its exit status, its error text and the files left in the directory. Every test works in a
// scratch directory of its own, named after the test.
class SnapshotTest : public ::testing::Test {
 protected:
  std::vector<std::string> FilesIn() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
      names.push_back(entry.path().filename());
    // A directory iterator gives entries in no fixed order, so the names are sorted before tests
    // compare them with a written list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay declared before directory, which is a reference into it: members are initialised in
  // order of declaration.
  ScratchDirectory scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path& directory = scratch.path;
};

TEST_F(SnapshotTest, PngHoldsEveryPixelAsItsColourNumber) {
  Screen screen;
  SetGraphicsMode(screen);
  // Colour n fills row n, so each of the 16 numbers occurs in the picture at a known height.
  for (int colour = 0; colour < 16; ++colour) {
    DrawLine(screen, {0, static_cast<float>(colour)}, {639, static_cast<float>(colour)},
             static_cast<Colour>(colour));
  }
  // The diagonal runs from the bottom left corner to the top right, so a picture that is flipped
  // or shifted would not compare equal.
  DrawLine(screen, {0, 479}, {639, 0}, kYellow);
  PrintText(screen, "Lokatrix", false);
  const fs::path path = directory / "screen.png";
  ASSERT_EQ(WritePngSnapshot(screen, path), "");
  const IndexedPng png = ReadPng(path);
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 480u);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  // An assertion rather than an expectation, because the loop below indexes the palette up to 15.
  ASSERT_EQ(png.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(png.palette[i].red, kPalette[i].red);
    EXPECT_EQ(png.palette[i].green, kPalette[i].green);
    EXPECT_EQ(png.palette[i].blue, kPalette[i].blue);
  }
  // The sizes must agree first: std::equal takes its length from the PNG alone and would read past
  // the screen's pixels if the PNG held more.
  ASSERT_EQ(png.pixels.size(), screen.pixels.size());
  EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), screen.pixels.begin()));
  EXPECT_EQ(FilesIn(), std::vector<std::string>{"screen.png"});  // nothing left beside it
}

TEST_F(SnapshotTest, TextIsThirtyLinesOfEightyCharactersInUtf8) {
  Screen screen;
  SetGraphicsMode(screen);
  // Rows and columns count from 1, so three characters from column 78 fill 78, 79 and 80, and show
  // up in lines[1] after 77 spaces.
  SetTextPosition(screen, 2, 78);
  PrintText(screen, Cp437FromUtf8("╔═╗"), false);  // ends in column 80
  SetTextPosition(screen, 30, 1);
  PrintText(screen, Cp437FromUtf8("Hibás"), false);
  const fs::path path = directory / "screen.txt";
  ASSERT_EQ(WriteTextSnapshot(screen, path), "");
  const std::string text = ReadFile(path);
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // getline gives no extra empty line after a final newline, so 30 lines would be counted with or
  // without it; the check of text.back() settles that the last line is ended too.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(lines[0], std::string(80, ' '));
  EXPECT_EQ(lines[1], std::string(77, ' ') + "╔═╗");
  // Padding is counted in characters, not bytes: the word has 5 characters, though its á takes two
  // bytes in UTF-8, and 5 + 75 makes 80.
  EXPECT_EQ(lines[29], "Hibás" + std::string(75, ' '));
}

TEST_F(SnapshotTest, AFailedWriteNamesThePathAndLeavesNothingBehind) {
  Screen screen;
  const fs::path occupied = directory / "taken";
  fs::create_directory(occupied);  // a directory cannot be replaced by a snapshot
  const std::string error = WritePngSnapshot(screen, occupied);
  EXPECT_NE(error.find(occupied.string()), std::string::npos) << error;
  // Here the parent folder does not exist; the listing below also shows that the failed write did
  // not create it.
  EXPECT_NE(WriteTextSnapshot(screen, (directory / "missing" / "a.txt").string()), "");
  EXPECT_EQ(FilesIn(), std::vector<std::string>{"taken"});
  EXPECT_TRUE(fs::is_empty(occupied));
}

TEST_F(SnapshotTest, PlayerTypesOnlyWhenTheProgramWaitsWithAnEmptyBuffer) {
  // Four steps: the burst "ab", the key "c", a text snapshot and the key "d". The calls below walk
  // through them one at a time.
  ScriptPlayer player(
      StepsOf(ParseKeyScript("[ab]c{text " + (directory / "t.txt").string() + "}d")));
  Screen screen;
  screen.back_end = &player;
  SetGraphicsMode(screen);
  EXPECT_EQ(PollKey(screen), "");  // a poll alone never brings the next key
  EXPECT_TRUE(player.PlayUntilKey(screen));
  EXPECT_EQ(PollKey(screen), "a");           // the whole burst arrived at once
  EXPECT_TRUE(player.PlayUntilKey(screen));  // "b" is still waiting: nothing new is typed
  EXPECT_EQ(PollKey(screen), "b");
  EXPECT_EQ(PollKey(screen), "");
  EXPECT_TRUE(player.PlayUntilKey(screen));
  EXPECT_EQ(PollKey(screen), "c");
  PrintText(screen, "c seen", false);
  EXPECT_FALSE(fs::exists(directory / "t.txt"));  // not before the program waits again
  // The buffer is empty again, so this one call writes the snapshot and, since that brings no key,
  // goes on to type "d".
  EXPECT_TRUE(player.PlayUntilKey(screen));
  EXPECT_EQ(ReadFile(directory / "t.txt").substr(0, 6), "c seen");
  EXPECT_EQ(PollKey(screen), "d");
  EXPECT_FALSE(player.PlayUntilKey(screen));  // the script is used up
}

TEST_F(SnapshotTest, PlayerDropsKeysBeyondTheBufferAndSkipsBreak) {
  // The burst has 18 keys and the buffer keeps the first 16, "0" to "9" and "a" to "f"; "g" and
  // "h" are lost. {Break} puts nothing in the buffer, so the first call already reaches the burst.
  ScriptPlayer player(StepsOf(ParseKeyScript("{Break}[0123456789abcdefgh]")));
  Screen screen;
  screen.back_end = &player;
  EXPECT_TRUE(player.PlayUntilKey(screen));
  std::string typed;
  for (KeyText key = PollKey(screen); !key.empty(); key = PollKey(screen)) typed += key;
  EXPECT_EQ(typed, "0123456789abcdef");
}

// The six answers that lead to one result, each ended by Enter; tests append what should happen
// after it.
const char kWholeCalculation[] = "3{Enter}4{Enter}10{Enter}5{Enter}5{Enter}5{Enter}";

TEST_F(SnapshotTest, WrongScriptIsReportedWithItsPlaceAndNothingRuns) {
  const ScriptRun run =
      RunScript(directory, "{shot " + (directory / "a.png").string() + "}\n  x{Entr}");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("lokatrix-script: " + (directory / "test.keys").string() + ":2:4: "),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(directory / "a.png"));
}

TEST_F(SnapshotTest, UnwritableSnapshotFailsWithStatusOne) {
  const fs::path target = directory / "no-such-dir" / "a.png";
  const ScriptRun run = RunScript(directory, "{shot " + target.string() + "}");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find(target.string()), std::string::npos) << run.errors;
}

TEST_F(SnapshotTest, ScriptUsedUpEndsTheProgramQuietly) {
  // There is no {Esc} here: running out of script is itself a normal end, with status 0 and no
  // message.
  const ScriptRun run = RunScript(
      directory, std::string(kWholeCalculation) + "{text " + (directory / "a.txt").string() + "}");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_NE(ReadFile(directory / "a.txt").find("Lokatrix"), std::string::npos);
}

// {steps} writes the steps of the result on the screen, the same text the
// solver's steps give; after "i" and a second calculation, those of the
// second.
TEST_F(SnapshotTest, StepsAreThoseOfTheLatestResult) {
  // still.txt is asked for after five of the six answers of the second calculation, when only the
  // first result exists; the sixth, 18, brings the second.
  const ScriptRun run = RunScript(directory, std::string(kWholeCalculation) +
                                                 "{steps first.txt}i3{Enter}4{Enter}10{Enter}"
                                                 "20{Enter}1{Enter}{steps still.txt}18{Enter}"
                                                 "{steps second.txt}");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string first = ReadFile(directory / "first.txt");
  EXPECT_EQ(first, StepsText(SolvePositionSteps(3, 4, 10, 5, 5, 5)));
  EXPECT_NE(first.find("z = OC − √t = 10 − √18,75 ≈ 5,6699\n"), std::string::npos) << first;
  // Before the second result, the latest one is still the first.
  EXPECT_EQ(ReadFile(directory / "still.txt"), first);
  const std::string second = ReadFile(directory / "second.txt");
  EXPECT_EQ(second, StepsText(SolvePositionSteps(3, 4, 10, 20, 1, 18)));
  // The second calculation fails this inequality, as 1 + 5 is less than 20, and still counts as a
  // result with steps to write.
  EXPECT_NE(second.find("  PB + AB ≥ PA: 1 + 5 ≥ 20 ✗\n"), std::string::npos) << second;
}

// Before any result there are no steps to write: the run fails, naming the
// path, and leaves no file.
TEST_F(SnapshotTest, StepsBeforeAnyResultFailWithStatusOne) {
  // Only one of the six answers has been given when the steps are asked for.
  const ScriptRun run = RunScript(directory, "3{Enter}{steps early.txt}4{Enter}");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("cannot write early.txt: no result has been shown yet"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(directory / "early.txt"));
}

// The snapshots the user asked for do not exist: the run has failed.
TEST_F(SnapshotTest, EscWithScriptLeftOverIsReported) {
  // {Esc} ends the program with "i", the text and the shot still to come, which makes the 3 steps;
  // only the last two are named as snapshots.
  const ScriptRun run =
      RunScript(directory, std::string(kWholeCalculation) + "{Esc}i{text a.txt}{shot b.png}");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("3 steps of the script left unplayed"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("snapshots not written: a.txt, b.png"), std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(directory / "a.txt"));
  const ScriptRun keys_only = RunScript(directory, std::string(kWholeCalculation) + "{Esc}i");
  EXPECT_EQ(keys_only.status, 1);
  EXPECT_NE(
      keys_only.errors.find("with 1 step of the script left unplayed; no snapshot among them"),
      std::string::npos)
      << keys_only.errors;
  // With {Esc} as the very last step nothing is left over, so the same way out gives status 0.
  const ScriptRun clean = RunScript(directory, std::string(kWholeCalculation) + "{Esc}");
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.errors, "");
}

// A long list of snapshots not written is cut after ten names.
TEST_F(SnapshotTest, EscBeforeManySnapshotsNamesTheFirstTen) {
  std::string script = std::string(kWholeCalculation) + "{Esc}";
  // Of twelve names, t1 to t10 are listed and t11 and t12 become "and 2 more".
  for (int i = 1; i <= 12; ++i) script += "{text t" + std::to_string(i) + ".txt}";
  const ScriptRun run = RunScript(directory, script);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("t1.txt, t2.txt"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("t10.txt and 2 more\n"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("t11.txt"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace lokatrix
