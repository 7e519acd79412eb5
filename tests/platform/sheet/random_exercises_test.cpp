// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/random_exercises.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sheet/exercise_run.h"

namespace lokatrix {
namespace {

std::string Written(const std::vector<Exercise>& exercises) {
  std::string text;
  for (const Exercise& exercise : exercises) {
    for (const std::string& length : exercise.lengths) text += length + " ";
    text += "\n";
  }
  return text;
}

// The same seed gives the same exercises, another seed others; these are
// pinned, so that a sheet made from a seed on one machine is made again on
// any other.
TEST(RandomExercises, TheSeedFixesThem) {
  EXPECT_EQ(Written(RandomExercises(3, 1)), Written(RandomExercises(3, 1)));
  EXPECT_NE(Written(RandomExercises(3, 1)), Written(RandomExercises(3, 2)));
  EXPECT_EQ(Written(RandomExercises(2, 20261224)),
            "11,5 12 18 21,76 12,03 17,02 \n9,5 11 6 14,04 7,35 7,06 \n");
  // A longer list begins with the shorter one.
  const std::string five = Written(RandomExercises(5, 7));
  EXPECT_EQ(five.substr(0, Written(RandomExercises(2, 7)).size()), Written(RandomExercises(2, 7)));
}

// Every exercise, played through the program, has a result, exactly and on
// the screen; every length is one the field takes, with at most two
// decimals.
TEST(RandomExercises, EachHasAResultAndAtMostTwoDecimals) {
  const std::vector<Exercise> exercises = RandomExercises(100, 424242);
  ASSERT_EQ(exercises.size(), 100u);
  for (const Exercise& exercise : exercises) {
    for (const std::string& length : exercise.lengths) {
      std::string error;
      EXPECT_EQ(FieldText(length, error), length) << error;
      const std::size_t comma = length.find(',');
      if (comma != std::string::npos) {
        EXPECT_LE(length.size() - comma - 1, 2u) << length;
        EXPECT_NE(length.back(), '0') << length;
      }
    }
    const PlayedExercise played = PlayExercise(exercise);
    ASSERT_GE(played.result.size(), 3u) << Written({exercise});
    EXPECT_EQ(played.result[0].substr(0, 4), "x = ");
    EXPECT_EQ(played.result[1].substr(0, 4), "y = ");
    EXPECT_EQ(played.result[2].substr(0, 4), "z = ");
    if (played.result.size() == 4) {
      EXPECT_EQ(played.result[3].find("Hibás adatok"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace lokatrix
