// SPDX-License-Identifier: GPL-2.0-or-later
#include "entry/nearest_single.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace lokatrix {
namespace {

// The C library's strtof reads a decimal text straight to the nearest single.
float Reference(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// A decimal text of `digits` (with leading zeros to fill `width` places)
// with the point before the last `decimals` of them.
std::string DecimalText(long digits, int width, int decimals) {
  std::string text = std::to_string(digits);
  if (static_cast<int>(text.size()) < width)
    text = std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
  if (decimals == 0) return text;
  const std::size_t point = text.size() - static_cast<std::size_t>(decimals);
  return text.substr(0, point) + "." + text.substr(point);
}

TEST(NearestSingleTest, EveryTextTheFieldCanHoldReadsAsTheNearestSingle) {
  // Six characters: up to six digits, or a point and up to five digits of
  // which at least one stands before the point.
  long checked = 0;
  for (int decimals = 0; decimals <= 4; ++decimals) {
    const int width = decimals == 0 ? 6 : 5;
    long limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    for (long digits = 0; digits < limit; ++digits) {
      const std::string text = DecimalText(digits, decimals + 1, decimals);
      const float value = NearestSingle(text);
      if (value != Reference(text)) FAIL() << text << " read as " << value;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 1'400'000);
}

struct TextCase {
  const char* text;
  float value;
};

const TextCase kTextCases[] = {
    {"0", 0.0f},
    {"0.", 0.0f},
    {"5.", 5.0f},
    {"12.5", 12.5f},
    {"0.5", 0.5f},
    {"0.1", 0.1f},
    {"3.1415", 3.1415f},
    {"999999", 999999.0f},
    {"0.0001", 0.0001f},
    {"000012", 12.0f},
    {"99999.", 99999.0f},
    {"1.2", 1.2f},
    // Beyond the field: exact ties between two singles go to the even one.
    {"16777217", 16777216.0f},
    {"16777219", 16777220.0f},
    {"33554434", 33554432.0f},
    {"999999999", 1e9f},
    {"0.00000001", 1e-8f},
};

TEST(NearestSingleTest, HandPickedTexts) {
  for (const TextCase& text : kTextCases) {
    EXPECT_EQ(NearestSingle(text.text), text.value) << text.text;
  }
}

TEST(NearestSingleTest, NineDigitTextsReadAsTheNearestSingle) {
  std::mt19937 random(20240601);
  std::uniform_int_distribution<long> digits(0, 999'999'999);
  std::uniform_int_distribution<int> decimals(0, 8);
  for (int i = 0; i < 200'000; ++i) {
    const int places = decimals(random);
    const std::string text = DecimalText(digits(random), places + 1, places);
    ASSERT_EQ(NearestSingle(text), Reference(text)) << text;
  }
}

}  // namespace
}  // namespace lokatrix
