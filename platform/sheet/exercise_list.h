// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lists of exercises for worksheets: one exercise a line, six lengths
// AC BC OC PA PB PC separated by blanks or semicolons, each written as the
// entry field takes it (digits with a decimal comma or point, at most six
// characters); "#" starts a comment, and empty lines are skipped.

namespace lokatrix {

inline constexpr std::size_t kLengthsPerExercise = 6;
// A sheet holds at most this many exercises.
inline constexpr std::size_t kMostExercises = 100;
// A list is read whole; a longer file is refused.
inline constexpr std::size_t kLongestExerciseList = 1 << 20;

// The lengths' names, in the order a line gives them and the program asks.
inline constexpr std::array<std::string_view, kLengthsPerExercise> kLengthNames = {
    "AC", "BC", "OC", "PA", "PB", "PC"};

struct Exercise {
  // Each length as the entry field shows it once typed: "0,5" for ",5" or
  // ".5", "3,25" for "3.25".
  std::array<std::string, kLengthsPerExercise> lengths;
  // Where the exercise stands in its list; 0 for one made up.
  std::uint64_t line = 0;
};

struct ExerciseListError {
  std::uint64_t line;  // 0 for the list as a whole
  std::string message;
};

struct ExerciseList {
  std::vector<Exercise> exercises;
  std::optional<ExerciseListError> error;
};

// Reads a whole list; on the first error the exercises are empty. A list
// with no exercise, or more than kMostExercises, is an error. Input in
// messages is escaped.
ExerciseList ReadExerciseList(std::string_view text);

// Checks one length as written; returns it as the field shows it, or sets
// what is wrong.
std::optional<std::string> FieldText(std::string_view written, std::string& error);

}  // namespace lokatrix
