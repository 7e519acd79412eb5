// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "solver/extended_arithmetic.h"
#include "tests/solver/extended_samples.h"
#include "tests/solver/near_halfway_samples.h"
#include "tests/solver/x87_long_double.h"

// Only where long double is the x87 80-bit format: the program's own
// Extended arithmetic against the hardware, result for result.
#if LOKATRIX_X87_LONG_DOUBLE

namespace lokatrix {
namespace {

// Both operation tests below end here: each result is computed once in Extended and once in long
// double, brought to Extended form and compared field by field. Two NaNs agree whatever their
// other fields hold. Any other pair needs the same kind and sign, and only finite values go on to
// exponent and significand.
bool Same(Extended a, Extended b) {
  if (a.kind != b.kind) return false;
  if (a.kind == Extended::Kind::kNaN) return true;
  if (a.negative != b.negative) return false;
  return a.kind != Extended::Kind::kFinite ||
         (a.exponent == b.exponent && a.significand == b.significand);
}

// The hardware must really round at 64 bits, as it does with the x87
// precision control left at its default.
TEST(ExtendedX87AgreementTest, LongDoubleRoundsAtSixtyFourBits) {
  // volatile makes the sums happen at run time; as constants they could be folded by the compiler
  // and say nothing about the processor's rounding.
  volatile long double one = 1;
  volatile long double unit = 0x1p-63L;
  // 2^-63 is the last place of 1 in a 64-bit significand, so the sum must differ from 1; at 53
  // bits it would round back to 1.
  EXPECT_NE(one + unit, one);
  // 1 + 2^-64 is a tie that goes to the even significand, 1; a wider format would keep the
  // difference.
  EXPECT_EQ(one + unit / 2, one);
}

TEST(ExtendedX87AgreementTest, EveryOperationGivesTheSameBits) {
  constexpr std::uint64_t kSamples = 1'000'000;
  int disagreements = 0;
  std::uint64_t compared = 0;
  // The limit is tested between samples, so the last sample still reports all its differences and
  // the count can pass 20.
  for (std::uint64_t i = 0; i < kSamples && disagreements < 20; ++i) {
    const std::vector<Outcome> own = ArithmeticSample<Extended>(i);
    const std::vector<Outcome> x87 = ArithmeticSample<long double>(i);
    // Results are paired by position, so unequal lengths must end the test before the inner loop
    // indexes both lists.
    ASSERT_EQ(own.size(), x87.size());
    for (std::size_t k = 0; k < own.size(); ++k) {
      ++compared;
      if (Same(own[k].value, x87[k].value)) continue;
      ++disagreements;
      ADD_FAILURE() << "sample " << i << ", " << own[k].operation
                    << " with a = " << Show(own[k].first) << ", b = " << Show(own[k].second)
                    << ": Extended gives " << Show(own[k].value) << ", x87 " << Show(x87[k].value);
    }
  }
  EXPECT_EQ(disagreements, 0) << "of " << compared << " results";
}

// The near ties of division and square root, built from their known
// rounding: the hardware confirms each construction, and Extended must give
// its bits.
TEST(ExtendedX87AgreementTest, NearHalfwayQuotientsAndRootsGiveTheSameBits) {
  struct Kind {
    const char* operation;
    std::optional<KnownOperation> (*construct)(SampleGenerator&);
    bool root;
  };
  for (const Kind& kind :
       {Kind{"a / b", NearHalfwayQuotient, false}, Kind{"sqrt a", NearHalfwayRoot, true}}) {
    // Reseeded for each kind, so the roots drawn do not depend on how many draws the quotients
    // used up.
    SampleGenerator random{0xC0FFEEu};
    int checked = 0;
    int disagreements = 0;
    while (checked < 1'000'000 && disagreements < 20) {
      const std::optional<KnownOperation> known = kind.construct(random);
      // A rejected construction has still advanced the generator, so the next try differs; only
      // accepted ones count towards the million.
      if (!known) continue;
      ++checked;
      const long double x = LongDoubleFromExtended(known->first);
      const long double y = LongDoubleFromExtended(known->second);
      const Extended x87 = ExtendedFromLongDouble(kind.root ? Sqrt(x) : x / y);
      const Extended own = kind.root ? Sqrt(known->first) : known->first / known->second;
      // Checking x87 against the constructed answer first tells a wrong construction from a wrong
      // Extended result.
      if (Same(x87, known->expected) && Same(own, x87)) continue;
      ++disagreements;
      ADD_FAILURE() << kind.operation << " with a = " << Show(known->first)
                    << ", b = " << Show(known->second) << ": expected " << Show(known->expected)
                    << ", x87 " << Show(x87) << ", Extended " << Show(own);
    }
    EXPECT_EQ(disagreements, 0) << kind.operation << ", of " << checked;
  }
}

TEST(ExtendedX87AgreementTest, SolvePositionGivesTheSameBits) {
  constexpr std::uint64_t kSamples = 1'000'000;
  int disagreements = 0;
  int solved = 0;
  // Comparing bit patterns tells 0 from -0, which == on floats would not.
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (std::uint64_t i = 0; i < kSamples && disagreements < 20; ++i) {
    const SolverInputs in = SolverSample(i);
    const std::optional<Coordinates> own = SolveSample<Extended>(in);
    const std::optional<Coordinates> x87 = SolveSample<long double>(in);
    solved += own.has_value() ? 1 : 0;
    // Two invalid outcomes agree; the coordinates are read only when both solvers gave some.
    const bool same = own.has_value() == x87.has_value() &&
                      (!own || (bits(own->x) == bits(x87->x) && bits(own->y) == bits(x87->y) &&
                                bits(own->z) == bits(x87->z)));
    if (same) continue;
    ++disagreements;
    ADD_FAILURE() << "sample " << i << ": " << in.ac << " " << in.bc << " " << in.oc << " " << in.pa
                  << " " << in.pb << " " << in.pc << ": Extended "
                  << (own ? std::to_string(own->z) : "invalid") << ", x87 "
                  << (x87 ? std::to_string(x87->z) : "invalid");
  }
  EXPECT_EQ(disagreements, 0);
  // The samples must exercise the whole solution, not only the test.
  EXPECT_GT(solved, 300'000);
}

}  // namespace
}  // namespace lokatrix

#endif
