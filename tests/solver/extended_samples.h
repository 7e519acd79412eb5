// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "solver/extended.h"
#include "solver/extended_arithmetic.h"
#include "solver/solve_position.h"
#include "tests/solver/x87_long_double.h"

// Reproducible samples for the extended arithmetic and the solver, the same
// on every machine: a generator of our own (the standard distributions may
// differ between libraries), operands spread over the exponents where the
// x87 format stays normal, and close pairs that cancel and round on ties.

namespace lokatrix {

// An extended value for failure messages, its significand in hex.
inline std::string Show(Extended v) {
  char text[64];
  switch (v.kind) {
    case Extended::Kind::kZero:
      return v.negative ? "-0" : "+0";
    case Extended::Kind::kInfinite:
      return v.negative ? "-inf" : "+inf";
    case Extended::Kind::kNaN:
      return "nan";
    case Extended::Kind::kFinite:
      break;
  }
  std::snprintf(text, sizeof text, "%c0x%016" PRIx64 " * 2^(%d-63)", v.negative ? '-' : '+',
                v.significand, static_cast<int>(v.exponent));
  return text;
}

// SplitMix64: small, fast and fully specified.
struct SampleGenerator {
  std::uint64_t state;

  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A whole number from low to high, both included.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool OneIn(int n) { return Next() % static_cast<std::uint64_t>(n) == 0; }
};

inline Extended FiniteExtended(bool negative, std::int64_t exponent, std::uint64_t significand) {
  return {Extended::Kind::kFinite, negative, static_cast<std::int32_t>(exponent),
          significand | (std::uint64_t{1} << 63)};
}

// A significand with long runs of ones or zeros now and then, which carry
// and borrow across the whole word.
inline std::uint64_t SampleSignificand(SampleGenerator& random) {
  const std::uint64_t bits = random.Next();
  switch (random.Between(0, 7)) {
    case 0:
      return bits | ((std::uint64_t{1} << random.Between(0, 63)) - 1);
    case 1:
      return bits & ~((std::uint64_t{1} << random.Between(0, 63)) - 1);
    default:
      return bits;
  }
}

// A finite value with an exponent from low to high. The draws are made one
// by one: the order in which function arguments are evaluated differs
// between compilers and targets.
inline Extended SampleFinite(SampleGenerator& random, std::int64_t low, std::int64_t high) {
  const bool negative = random.OneIn(2);
  const std::int64_t exponent = random.Between(low, high);
  return FiniteExtended(negative, exponent, SampleSignificand(random));
}

// Mostly finite values with exponents within +-limit, now and then a zero,
// an infinity or a NaN.
inline Extended SampleExtended(SampleGenerator& random, std::int64_t limit) {
  const bool negative = random.OneIn(2);
  switch (random.Between(0, 63)) {
    case 0:
      return {Extended::Kind::kZero, negative, 0, 0};
    case 1:
      return {Extended::Kind::kInfinite, negative, 0, 0};
    case 2:
      return {Extended::Kind::kNaN, false, 0, 0};
    default:
      break;
  }
  const std::int64_t exponent =
      random.OneIn(4) ? random.Between(-limit, limit) : random.Between(-70, 70);
  return FiniteExtended(negative, exponent, SampleSignificand(random));
}

// A second operand near the first: exponents a little apart and
// significands a few units apart, so that sums cancel and round on ties.
inline Extended SampleNear(SampleGenerator& random, Extended first) {
  if (first.kind != Extended::Kind::kFinite || random.OneIn(3)) return SampleExtended(random, 8000);
  Extended second = first;
  second.negative = random.OneIn(2);
  second.exponent = static_cast<std::int32_t>(first.exponent - random.Between(0, 130));
  switch (random.Between(0, 3)) {
    case 0:
    case 1:
      second.significand = first.significand + static_cast<std::uint64_t>(random.Between(-3, 3));
      break;
    case 2:
      // A power of two and a trailing unit: rounding far below the first
      // operand's last bit, just off a tie.
      second.significand = static_cast<std::uint64_t>(random.Between(0, 3));
      break;
    default: {
      const std::int64_t right = random.Between(0, 63);
      second.significand = (first.significand >> right) << random.Between(0, 2);
    }
  }
  second.significand |= std::uint64_t{1} << 63;
  return second;
}

// The six lengths of one solver call: typed-looking lengths of a random
// point, exact small whole numbers, or arbitrary positive singles.
struct SolverInputs {
  float ac, bc, oc, pa, pb, pc;
};

inline float SampleLength(SampleGenerator& random) {
  switch (random.Between(0, 3)) {
    case 0:
      return static_cast<float>(random.Between(0, 20));
    case 1:
      return std::bit_cast<float>(
          static_cast<std::uint32_t>(random.Between(0x30000000, 0x4F000000)));
    default: {
      // A decimal text of at most six characters, read to the nearest single.
      const int decimals = static_cast<int>(random.Between(0, 4));
      const std::int64_t digits = random.Between(0, decimals == 0 ? 999999 : 99999);
      const double scale[] = {1, 10, 100, 1000, 10000};
      return static_cast<float>(static_cast<double>(digits) / scale[decimals]);
    }
  }
}

inline SolverInputs SampleSolverInputs(SampleGenerator& random) {
  SolverInputs in{SampleLength(random), SampleLength(random), SampleLength(random), 0, 0, 0};
  if (random.OneIn(4)) {
    in.pa = SampleLength(random);
    in.pb = SampleLength(random);
    in.pc = SampleLength(random);
    return in;
  }
  // Distances of a point in space, cut to a few decimals like typed ones.
  const double x = static_cast<double>(random.Between(-300000, 300000)) / 1000;
  const double y = static_cast<double>(random.Between(-300000, 300000)) / 1000;
  const double z = static_cast<double>(random.Between(-300000, 600000)) / 1000;
  const auto typed = [&](double dx, double dy, double dz) {
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(d * 1000)) / 1000);
  };
  in.pa = typed(x - in.ac, y, z - in.oc);
  in.pb = typed(x, y - in.bc, z - in.oc);
  in.pc = typed(x, y, z - in.oc);
  return in;
}

// FNV-1a over the words of every result.
struct Digest {
  std::uint64_t value = 0xCBF29CE484222325u;

  void Add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (8 * i)) & 0xFF;
      value *= 0x100000001B3u;
    }
  }
  // Equal values give equal words: all NaNs alike, the sign of zero kept.
  void Add(Extended v) {
    Add(static_cast<std::uint64_t>(v.kind) << 1 |
        (v.kind == Extended::Kind::kNaN ? 0 : v.negative));
    if (v.kind == Extended::Kind::kFinite) {
      Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.exponent)));
      Add(v.significand);
    }
  }
  void Add(float v) {
    Add(static_cast<std::uint64_t>(v != v ? 0x7FC00000u : std::bit_cast<std::uint32_t>(v)));
  }
};

// Moving samples into and out of an arithmetic.
template <typename Arithmetic>
Arithmetic FromExtended(Extended value);
template <>
inline Extended FromExtended<Extended>(Extended value) {
  return value;
}
inline Extended ToExtended(Extended value) { return value; }
#if LOKATRIX_X87_LONG_DOUBLE
template <>
inline long double FromExtended<long double>(Extended value) {
  return LongDoubleFromExtended(value);
}
inline Extended ToExtended(long double value) { return ExtendedFromLongDouble(value); }
#endif

// One result of one sample, with the operands it came from.
struct Outcome {
  const char* operation;
  Extended first;
  Extended second;
  Extended value;
};

// Sample number index: every operation of the arithmetic once, each on
// operands of its own kind. The same index gives the same operands always.
template <typename Arithmetic>
std::vector<Outcome> ArithmeticSample(std::uint64_t index) {
  using A = Arithmetic;
  SampleGenerator random{index * 0x2545F4914F6CDD1Du + 1};
  const Extended a = SampleExtended(random, 8000);
  const Extended b = SampleNear(random, a);
  const A x = FromExtended<A>(a);
  const A y = FromExtended<A>(b);
  const float order = (x < y ? 1.0f : 0.0f) + (x == y ? 2.0f : 0.0f) + (x > y ? 4.0f : 0.0f) +
                      (x <= y ? 8.0f : 0.0f) + (x >= y ? 16.0f : 0.0f) + (x != y ? 32.0f : 0.0f);
  std::vector<Outcome> outcomes = {
      {"a + b", a, b, ToExtended(x + y)},    {"a - b", a, b, ToExtended(x - y)},
      {"a * b", a, b, ToExtended(x * y)},    {"a / b", a, b, ToExtended(x / y)},
      {"sqrt a", a, a, ToExtended(Sqrt(x))}, {"comparisons", a, b, ExtendedFromFloat(order)},
  };
  // Whole and fractional values near the integers a significand can hold.
  const Extended near_whole = SampleFinite(random, -3, 66);
  outcomes.push_back(
      {"floor", near_whole, near_whole, ToExtended(Floor(FromExtended<A>(near_whole)))});
  // Around the singles' range, subnormals and overflow included; now and
  // then exactly half-way between two singles.
  Extended to_single = SampleFinite(random, -155, 130);
  if (random.OneIn(4)) {
    const std::int64_t below_single =
        to_single.exponent >= -126 ? 40 : 40 - 126 - to_single.exponent;
    const int dropped = static_cast<int>(below_single < 63 ? below_single : 63);
    to_single.significand =
        (to_single.significand >> dropped << dropped) | (std::uint64_t{1} << (dropped - 1));
  }
  outcomes.push_back(
      {"single", to_single, to_single, ExtendedFromFloat(Narrow(FromExtended<A>(to_single)))});
  const double any_double = std::bit_cast<double>(random.Next());
  outcomes.push_back({"from double",
                      ExtendedFromDouble(any_double),
                      {},
                      ToExtended(WidenConstant<A>(any_double))});
  const float any_single = std::bit_cast<float>(static_cast<std::uint32_t>(random.Next()));
  outcomes.push_back(
      {"from single", ExtendedFromFloat(any_single), {}, ToExtended(Widen<A>(any_single))});
  return outcomes;
}

inline SolverInputs SolverSample(std::uint64_t index) {
  SampleGenerator random{index * 0x9E3779B97F4A7C15u + 7};
  return SampleSolverInputs(random);
}

template <typename Arithmetic>
std::optional<Coordinates> SolveSample(const SolverInputs& in) {
  return SolvePositionWith<Arithmetic>(in.ac, in.bc, in.oc, in.pa, in.pb, in.pc);
}

}  // namespace lokatrix
