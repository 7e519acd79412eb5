// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/keyboard.h"
#include "screen/screen.h"

// A calculation in the page's address: the fragment after "#" holds the six
// lengths in the order they are asked for, AC;BC;OC;PA;PB;PC, as they are
// typed, with a decimal comma or point, for example "3;4;10;2,5;5;5". A page
// opened at such an address types them as a person would.

namespace lokatrix {

// What a fragment asks the page to type.
struct LinkReading {
  // Each length's characters followed by Enter; empty when the fragment is
  // not a calculation.
  std::vector<Key> keys;
  // What is wrong with the fragment, in Hungarian (UTF-8); empty when it is
  // a calculation.
  std::string problem;
};

// Reads the fragment, without its "#", as the browser gives it: its "%XX"
// escapes are decoded once, here, and a malformed escape makes it bad. It is
// a calculation only when every decoded length is one that the entry field
// shows just as it is typed: the field ignores no key of it.
LinkReading ReadLinkFragment(std::string_view fragment);

// The fragment of the calculation the screen shows, once its result and key
// legend are shown: each length as its field shows it. Empty before that.
std::string LinkFragmentOf(const Screen& screen);

}  // namespace lokatrix
