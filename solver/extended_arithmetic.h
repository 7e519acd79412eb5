// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cfloat>
#include <cmath>
#include <type_traits>

#include "solver/extended.h"

// The one place that chooses how extended precision is computed. Where the
// compiler's long double is the x87 80-bit format (64-bit significand, as
// with g++ and clang on x86) the hardware does it; elsewhere long double is a
// double (MSVC) or a 113-bit format (ARM), and the program's own Extended
// type gives the same bits.
//
// Code written over an arithmetic type uses only these names: Widen and
// WidenConstant to enter a single or a double constant unrounded, the
// operators + - * / and comparisons, Sqrt, Floor, IsFinite, and Narrow to
// round to the nearest single.

namespace lokatrix {

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define LOKATRIX_X87_LONG_DOUBLE 1
#else
#define LOKATRIX_X87_LONG_DOUBLE 0
#endif

inline constexpr bool kLongDoubleIsExtended = LOKATRIX_X87_LONG_DOUBLE != 0;

using ExtendedArithmetic = std::conditional_t<kLongDoubleIsExtended, long double, Extended>;

template <typename Arithmetic>
Arithmetic Widen(float value);
template <typename Arithmetic>
Arithmetic WidenConstant(double value);

template <>
inline Extended Widen<Extended>(float value) {
  return ExtendedFromFloat(value);
}
template <>
inline Extended WidenConstant<Extended>(double value) {
  return ExtendedFromDouble(value);
}
inline float Narrow(Extended value) { return FloatFromExtended(value); }

// long double is offered only where it is the 80-bit format, so that it can
// never stand in silently with fewer or more bits.
#if LOKATRIX_X87_LONG_DOUBLE
template <>
inline long double Widen<long double>(float value) {
  return static_cast<long double>(value);
}
template <>
inline long double WidenConstant<long double>(double value) {
  return static_cast<long double>(value);
}
inline long double Sqrt(long double value) { return std::sqrt(value); }
inline long double Floor(long double value) { return std::floor(value); }
inline bool IsFinite(long double value) { return std::isfinite(value); }
inline float Narrow(long double value) { return static_cast<float>(value); }
#endif

}  // namespace lokatrix
