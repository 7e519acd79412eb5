// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/palette.h"

#include <gtest/gtest.h>

#include "screen/screen.h"

namespace lokatrix {
namespace {

// The rule of the 16 colours: bit 0 of the colour number is blue, bit 1
// green, bit 2 red, each 0xAA when set; bit 3, intensity, adds 0x55 to all
// three. Colour 6 is brown rather than dark yellow: its green is 0x55.
Rgb ByTheRule(int colour) {
  const int intensity = (colour & 8) != 0 ? 0x55 : 0;
  const auto primary = [&](int bit) {
    return static_cast<std::uint8_t>(((colour & bit) != 0 ? 0xAA : 0) + intensity);
  };
  Rgb rgb{primary(4), primary(2), primary(1)};
  if (colour == 6) rgb.green = 0x55;
  return rgb;
}

TEST(PaletteTest, EveryColourFollowsTheRule) {
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb expected = ByTheRule(colour);
    EXPECT_EQ(kPalette[colour].red, expected.red) << "colour " << colour;
    EXPECT_EQ(kPalette[colour].green, expected.green) << "colour " << colour;
    EXPECT_EQ(kPalette[colour].blue, expected.blue) << "colour " << colour;
  }
}

TEST(PaletteTest, BrownIsAa5500) {
  EXPECT_EQ(kPalette[6].red, 0xAA);
  EXPECT_EQ(kPalette[6].green, 0x55);
  EXPECT_EQ(kPalette[6].blue, 0x00);
}

// The colours the program names are the ones their names say.
TEST(PaletteTest, NamedColoursAreWhatTheyAreCalled) {
  struct Named {
    const char* name;
    Colour colour;
    Rgb rgb;
  };
  const Named named[] = {
      {"black", kBlack, {0x00, 0x00, 0x00}},          {"red", kRed, {0xAA, 0x00, 0x00}},
      {"light grey", kLightGrey, {0xAA, 0xAA, 0xAA}}, {"dark grey", kDarkGrey, {0x55, 0x55, 0x55}},
      {"light blue", kLightBlue, {0x55, 0x55, 0xFF}}, {"yellow", kYellow, {0xFF, 0xFF, 0x55}},
      {"white", kWhite, {0xFF, 0xFF, 0xFF}},
  };
  for (const Named& n : named) {
    EXPECT_EQ(kPalette[n.colour].red, n.rgb.red) << n.name;
    EXPECT_EQ(kPalette[n.colour].green, n.rgb.green) << n.name;
    EXPECT_EQ(kPalette[n.colour].blue, n.rgb.blue) << n.name;
  }
}

}  // namespace
}  // namespace lokatrix
