// SPDX-License-Identifier: GPL-2.0-or-later
// The spatial view told in Hungarian.

#include "spatial_view/view_text.h"

#include <gtest/gtest.h>

namespace lokatrix {
namespace {

// Builds a scene from each row's lengths and compares its whole Hungarian description with the
// expected sentence, character for character. The rows go from an empty scene through the frame
// and two spheres to all six lengths, once with two meeting points and once with invalid data.
struct Told {
  const char* name;
  EnteredLengths lengths;
  const char* text;
};

// clang-format off
const Told kTold[] = {
    {"Nothing", {0, {}}, "Térbeli nézet: O(0; 0; 0)."},
    {"Frame", {3, {3, 4, 10}}, "Térbeli nézet: O(0; 0; 0), C(0; 0; 10), A(3; 0; 10), B(0; 4; 10)."},
    {"TwoSpheres", {5, {3, 4, 10, 5, 2.5f}},
     "Térbeli nézet: O(0; 0; 0), C(0; 0; 10), A(3; 0; 10), B(0; 4; 10). "
     "Az A középpontú, 5 m sugarú gömb és a B középpontú, 2,5 m sugarú gömb."},
    {"WorkedExample", {6, {3, 4, 10, 5, 5, 5}},
     "Térbeli nézet: O(0; 0; 0), C(0; 0; 10), A(3; 0; 10), B(0; 4; 10). "
     "Az A középpontú, 5 m sugarú gömb, a B középpontú, 5 m sugarú gömb és a C középpontú, "
     "5 m sugarú gömb; a három gömb két pontban metszi egymást: P(1,5; 2; 5,6699) és "
     "P'(1,5; 2; 14,3301)."},
    {"SumTooShort", {6, {3, 4, 10, 1, 1, 3}},
     "Térbeli nézet: O(0; 0; 0), C(0; 0; 10), A(3; 0; 10), B(0; 4; 10). "
     "Az A középpontú, 1 m sugarú gömb, a B középpontú, 1 m sugarú gömb és a C középpontú, "
     "3 m sugarú gömb; hibás adatok: az A és a B középpontú gömb távol van egymástól "
     "(PA + PB < AB)."},
};
// clang-format on

class ToldCase : public testing::TestWithParam<Told> {};

// What is not entered is not told: with five lengths the text ends after the second sphere. In
// SumTooShort PA + PB = 2 is less than AB = 5, so the reason takes the place of P and P'.
TEST_P(ToldCase, AsAScreenReaderReadsIt) {
  EXPECT_EQ(ViewDescription(SceneOf(GetParam().lengths)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ToldCase, testing::ValuesIn(kTold),
                         [](const testing::TestParamInfo<Told>& param) {
                           // Shown in the test's name, where only letters, digits and underscores
                           // may stand.
                           return param.param.name;
                         });

}  // namespace
}  // namespace lokatrix
