// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "tests/solver/extended_samples.h"
#include "tests/solver/near_halfway_samples.h"

namespace lokatrix {
namespace {

// Checks the software arithmetic on Extended values in three ways: hand-picked cases with known
// results, generated quotients and roots that lie very close to a rounding boundary, and digests
// over large reproducible samples. A finite value is significand / 2^63 * 2^exponent with the top
// bit of the significand set, so kTop with exponent 0 is 1.0. The digest functions are templates
// over the arithmetic, so the same samples can also run on long double where that has the x87
// format, and both must reach the same constants.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// Takes the significand as given, so the caller must include the kTop bit. For example, exponent 1
// with kTop | kTop >> 1 is 3.
Extended Finite(bool negative, int exponent, std::uint64_t significand) {
  return {Extended::Kind::kFinite, negative, exponent, significand};
}

Extended One() { return Finite(false, 0, kTop); }

struct ArithmeticCase {
  const char* name;
  Extended result;
  Extended expected;
};

// Expected significands from exact rational arithmetic rounded to 64 bits.
TEST(ExtendedTest, KnownResultsAreCorrectlyRounded) {
  const Extended one = One();
  const Extended two = ExtendedFromFloat(2);
  const Extended three = ExtendedFromFloat(3);
  const Extended ulp = Finite(false, -63, kTop);       // 2^-63, one unit at 1.0
  const Extended half_ulp = Finite(false, -64, kTop);  // 2^-64
  // Far below the last bit of a result near 1, so adding it can do no more than tip a tie.
  const Extended tiny = Finite(false, -80, kTop);      // 2^-80
  // In 1 / 3 the bits repeat as 1010..., and those after the 64th are worth more than half a unit,
  // so the last digit goes from A to B. 1 + 3 half units lies midway between kTop + 1 and kTop + 2
  // and goes to the even one. (2^64 - 1)^2 is 2^64 * (2^64 - 2) + 1, where the final 1 is rounded
  // away.
  const ArithmeticCase cases[] = {
      {"1 / 3", one / three, Finite(false, -2, 0xAAAAAAAAAAAAAAABu)},
      {"2 / 3", two / three, Finite(false, -1, 0xAAAAAAAAAAAAAAABu)},
      {"1 / 10", one / ExtendedFromFloat(10), Finite(false, -4, 0xCCCCCCCCCCCCCCCDu)},
      {"1e6 / 3", ExtendedFromDouble(1e6) / three, Finite(false, 18, 0xA2C2AAAAAAAAAAABu)},
      {"sqrt 2", Sqrt(two), Finite(false, 0, 0xB504F333F9DE6484u)},
      {"sqrt 3", Sqrt(three), Finite(false, 0, 0xDDB3D742C265539Eu)},
      {"sqrt 1e12", Sqrt(ExtendedFromDouble(1e12)), ExtendedFromDouble(1e6)},
      {"sqrt 18.75", Sqrt(ExtendedFromFloat(18.75f)), Finite(false, 2, 0x8A906689B97F5442u)},
      {"10 - sqrt 18.75", ExtendedFromFloat(10) - Sqrt(ExtendedFromFloat(18.75f)),
       Finite(false, 2, 0xB56F99764680ABBEu)},
      // Ties go to the even significand.
      {"1 + half unit", one + half_ulp, one},
      {"1 + 3 half units", one + (half_ulp + ulp), Finite(false, 0, kTop + 2)},
      {"1 + unit + half unit", (one + ulp) + half_ulp, Finite(false, 0, kTop + 2)},
      // Below 1 the units are half as large: 1 - 2^-65 is a tie as well.
      {"1 - quarter unit", one - Finite(false, -65, kTop), one},
      {"1 - just over a quarter unit", one - (Finite(false, -65, kTop) + tiny),
       Finite(false, -1, ~std::uint64_t{0})},
      // The bits shifted out of the smaller operand still count: this is just
      // below the tie of 1 - 2^-65.
      {"1 - (2^-65 + 2^-128)", one - Finite(false, -65, kTop | 1),
       Finite(false, -1, ~std::uint64_t{0})},
      {"1 - 2^-80", one - tiny, one},
      {"cancellation", (one + ulp) - one, ulp},
      {"(1 + 2^-63)^2", (one + ulp) * (one + ulp), Finite(false, 0, kTop + 2)},
      {"(2^64 - 1)^2 carries",
       Finite(false, 63, ~std::uint64_t{0}) * Finite(false, 63, ~std::uint64_t{0}),
       Finite(false, 127, ~std::uint64_t{0} - 1)},
      {"floor 2.5", Floor(ExtendedFromFloat(2.5f)), two},
      {"floor -2.5", Floor(ExtendedFromFloat(-2.5f)), ExtendedFromFloat(-3)},
      {"floor -0.25", Floor(ExtendedFromFloat(-0.25f)), ExtendedFromFloat(-1)},
      {"floor 0.75", Floor(ExtendedFromFloat(0.75f)), ExtendedFromFloat(0)},
      {"floor -(2^62 + 0.5)", Floor(-(Finite(false, 62, kTop | 1))), -Finite(false, 62, kTop + 2)},
      {"x - x", three - three, ExtendedFromFloat(0)},
      {"-0 + -0", ExtendedFromFloat(-0.0f) + ExtendedFromFloat(-0.0f), ExtendedFromFloat(-0.0f)},
      {"-0 * 3", ExtendedFromFloat(-0.0f) * three, ExtendedFromFloat(-0.0f)},
      {"sqrt -0", Sqrt(ExtendedFromFloat(-0.0f)), ExtendedFromFloat(-0.0f)},
      {"3 / 0", three / ExtendedFromFloat(0), ExtendedFromFloat(INFINITY)},
      {"3 / -0", three / ExtendedFromFloat(-0.0f), ExtendedFromFloat(-INFINITY)},
      {"inf - inf", ExtendedFromFloat(INFINITY) - ExtendedFromFloat(INFINITY),
       ExtendedFromFloat(NAN)},
      {"0 / 0", ExtendedFromFloat(0) / ExtendedFromFloat(0), ExtendedFromFloat(NAN)},
      {"sqrt -1", Sqrt(-one), ExtendedFromFloat(NAN)},
      {"smallest double", ExtendedFromDouble(std::numeric_limits<double>::denorm_min()),
       Finite(false, -1074, kTop)},
      {"smallest single", ExtendedFromFloat(std::numeric_limits<float>::denorm_min()),
       Finite(false, -149, kTop)},
  };
  for (const ArithmeticCase& c : cases) {
    // Compared as text because == would not do: it takes -0 and +0 as equal and a NaN as unequal
    // to itself, while Show tells the zeros apart and writes each NaN as "nan".
    EXPECT_EQ(Show(c.result), Show(c.expected)) << c.name;
  }
}

// Quotients and roots built from their known rounding, a hair off the
// half-way point or off a whole significand; also at the ends of the
// exponents, where an estimate in double could not hold the values.
template <typename Construct, typename Operate>
void ExpectKnownRoundings(Construct construct, Operate operate, const char* operation) {
  // The fixed seed gives the same cases on each run, so a failure can be repeated.
  SampleGenerator random{0x5EED0F7A11u};
  int checked = 0;
  int wrong = 0;
  // Counts of cases by the direction in which the exact result is rounded. Each must end above a
  // fifth of the total, which is more than 40,000 when all 200,000 cases run.
  int rounded_up = 0;
  int rounded_down = 0;
  // Stops after ten wrong results to keep the output short. A draw for which construct returns
  // nothing is not counted, so construct has to succeed often enough for the loop to end.
  while (checked < 200'000 && wrong < 10) {
    std::optional<KnownOperation> known = construct(random);
    if (!known) continue;
    if (checked % 4 == 0) {
      // Shifted to the ends of the exponent range: the result's place moves
      // along and nothing else changes.
      const std::int32_t shift = kExtendedExponentLimit / 2 - 5000;
      // Scaling the first operand by 2^(2 * shift) scales a quotient by the same factor but a root
      // by 2^shift. The amount must be even: an odd change of exponent would alter the significand
      // of the root and not just its place.
      known->first.exponent += 2 * shift;
      known->expected.exponent += std::string_view(operation) == "sqrt" ? shift : 2 * shift;
    }
    ++checked;
    const Extended result = operate(known->first, known->second);
    ++(known->rounds_up ? rounded_up : rounded_down);
    if (Show(result) == Show(known->expected)) continue;
    ++wrong;
    ADD_FAILURE() << operation << " of " << Show(known->first) << " and " << Show(known->second)
                  << ": " << Show(result) << ", expected " << Show(known->expected);
  }
  EXPECT_EQ(wrong, 0) << "of " << checked;
  // Both ways, many times: the cases must be able to catch either mistake.
  EXPECT_GT(rounded_up, checked / 5);
  EXPECT_GT(rounded_down, checked / 5);
}

TEST(ExtendedTest, NearHalfwayQuotientsRoundCorrectly) {
  ExpectKnownRoundings(
      NearHalfwayQuotient, [](Extended a, Extended b) { return a / b; }, "a / b");
}

// The second operand is ignored. The label is more than message text: ExpectKnownRoundings
// compares it with "sqrt" to choose how far the expected exponent moves, so it must keep this
// spelling.
TEST(ExtendedTest, NearHalfwayRootsRoundCorrectly) {
  ExpectKnownRoundings(
      NearHalfwayRoot, [](Extended a, Extended) { return Sqrt(a); }, "sqrt");
}

struct SingleCase {
  const char* name;
  Extended value;
  float expected;
};

TEST(ExtendedTest, NarrowsToTheNearestSingleTiesToEven) {
  const float max = std::numeric_limits<float>::max();
  const float min_normal = std::numeric_limits<float>::min();
  const float min_subnormal = std::numeric_limits<float>::denorm_min();
  // A single keeps 24 of the 64 significand bits, so its last bit is bit 40 and half a unit is bit
  // 39. With bit 39 alone, 1 is even and stays; with bits 40 and 39 the value is one and a half
  // units and goes up to two. The largest single is odd, so its tie goes up to 2^128, which is
  // infinity. Subnormals have a fixed unit of 2^-149: at exponent -140 that is bit 54, and the tie
  // is bit 53.
  const SingleCase cases[] = {
      {"1 + half a single unit", Finite(false, 0, kTop | (std::uint64_t{1} << 39)), 1.0f},
      {"1 + 3 half units", Finite(false, 0, kTop | (std::uint64_t{3} << 39)), 1.0f + 2 * 0x1p-23f},
      {"1 + just over half", Finite(false, 0, kTop | (std::uint64_t{1} << 39) | 1),
       1.0f + 0x1p-23f},
      {"largest single", ExtendedFromFloat(max), max},
      {"largest + just under half", Finite(false, 127, 0xFFFFFF7FFFFFFFFFu), max},
      {"largest + half rounds to infinity", Finite(false, 127, ~std::uint64_t{0} << 39), INFINITY},
      {"2^128", Finite(true, 128, kTop), -INFINITY},
      {"half the smallest subnormal", Finite(false, -150, kTop), 0.0f},
      {"just over half the smallest subnormal", Finite(false, -150, kTop | 1), min_subnormal},
      {"one and a half subnormal units", Finite(false, -149, kTop | kTop >> 1), 2 * min_subnormal},
      {"just below the smallest normal", Finite(false, -127, ~std::uint64_t{0}), min_normal},
      {"subnormal tie to even", Finite(false, -140, kTop | (std::uint64_t{1} << 53)), 0x1p-140f},
      {"2^-200", Finite(false, -200, kTop), 0.0f},
      {"-2^-200", Finite(true, -200, kTop), -0.0f},
  };
  for (const SingleCase& c : cases) {
    const float narrowed = FloatFromExtended(c.value);
    // Bits are compared so that 0.0f and -0.0f count as different, which the -2^-200 case needs.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(narrowed), std::bit_cast<std::uint32_t>(c.expected))
        << c.name << ": " << narrowed << " for " << c.expected;
  }
  // Tested apart from the table, because a NaN has many bit patterns and the test does not ask for
  // a particular one.
  EXPECT_TRUE(std::isnan(FloatFromExtended(ExtendedFromFloat(NAN))));
}

TEST(ExtendedTest, ComparesNumerically) {
  const Extended one = One();
  const Extended nan = ExtendedFromFloat(NAN);
  // The sign of zero does not count in comparisons, although Show and the digest keep it.
  EXPECT_TRUE(ExtendedFromFloat(0) == ExtendedFromFloat(-0.0f));
  EXPECT_TRUE(ExtendedFromFloat(-2) < ExtendedFromFloat(-1));
  EXPECT_TRUE(ExtendedFromFloat(-1) < ExtendedFromFloat(-0.0f));
  // Neighbouring values that differ in the last significand bit alone.
  EXPECT_TRUE(one < one + Finite(false, -63, kTop));
  EXPECT_TRUE(ExtendedFromFloat(-INFINITY) < ExtendedFromFloat(-3e38f));
  EXPECT_FALSE(nan == nan);
  // A NaN is unordered, so !(a < b) does not imply a >= b.
  EXPECT_FALSE(nan < one || nan > one || nan <= one || nan >= one);
  EXPECT_TRUE(nan != one);
}

// The arithmetic over the reproducible samples gives exactly the results of
// the x87 80-bit format. The digests were taken from long double on x86-64;
// there the second test recomputes them from the hardware.
constexpr std::uint64_t kArithmeticSamples = 1 << 17;
// Both digests depend on their sample count, 131,072 each, and on the order of the random draws
// behind the samples. A change to either gives other digests even when the arithmetic is right.
constexpr std::uint64_t kSolverSamples = 1 << 17;
constexpr std::uint64_t kX87ArithmeticDigest = 0xE5E9A9361E546583u;
constexpr std::uint64_t kX87SolverDigest = 0xBBF0EB9B712D0327u;

template <typename Arithmetic>
std::uint64_t ArithmeticDigest() {
  Digest digest;
  for (std::uint64_t i = 0; i < kArithmeticSamples; ++i) {
    // The digest covers the results alone, without the operands or operation names, and depends on
    // the order in which they are added.
    for (const Outcome& outcome : ArithmeticSample<Arithmetic>(i)) digest.Add(outcome.value);
  }
  return digest.value;
}

template <typename Arithmetic>
std::uint64_t SolverDigest() {
  Digest digest;
  for (std::uint64_t i = 0; i < kSolverSamples; ++i) {
    const std::optional<Coordinates> outcome = SolveSample<Arithmetic>(SolverSample(i));
    // Added for each sample, so that one without a solution still leaves its mark on the digest.
    digest.Add(std::uint64_t{outcome.has_value()});
    if (!outcome) continue;
    digest.Add(outcome->x);
    digest.Add(outcome->y);
    digest.Add(outcome->z);
  }
  return digest.value;
}

TEST(ExtendedDigestTest, ExtendedGivesTheX87Bits) {
  // A mismatch says that some result differs but not which one; the Outcome entries of
  // ArithmeticSample carry the operation and operands needed to find it.
  EXPECT_EQ(ArithmeticDigest<Extended>(), kX87ArithmeticDigest);
  EXPECT_EQ(SolverDigest<Extended>(), kX87SolverDigest);
}

#if LOKATRIX_X87_LONG_DOUBLE
TEST(ExtendedDigestTest, DigestsComeFromTheX87Format) {
  // If this passes while the Extended test fails, the constants are right for these samples and
  // the difference lies in the Extended results.
  EXPECT_EQ(ArithmeticDigest<long double>(), kX87ArithmeticDigest);
  EXPECT_EQ(SolverDigest<long double>(), kX87SolverDigest);
}
#endif

}  // namespace
}  // namespace lokatrix
