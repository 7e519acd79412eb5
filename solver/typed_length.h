// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A length as the student typed it, recovered from the single the entry
// field returned. The field takes at most six characters, so at most six
// significant digits, which a single keeps: the shortest decimal that rounds
// to the single is the typed value.

namespace lokatrix {

// Hundred-thousandths of a metre: every typed length is a whole number of
// them.
inline constexpr int kLengthDecimals = 5;
inline constexpr std::int64_t kUnitsPerMetre = 100000;

struct TypedLength {
  // The value in hundred-thousandths of a metre.
  std::int64_t units;
  // In normal form with a decimal comma: "7" for 007, "0,5" for 0,50 or ",5",
  // "5" for "5,".
  std::string text;
};

// The typed length whose single this is, or nothing when no decimal of at
// most kLengthDecimals decimals below a million rounds to it (a value no
// entry field gives).
std::optional<TypedLength> TypedLengthOf(float length);

}  // namespace lokatrix
