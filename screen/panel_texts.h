// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

// The fixed texts of the side panel and of the result in it, in UTF-8; they
// are printed in code page 437 (Cp437FromUtf8). What is shown around the
// screen (the page's text view, the printout, a worksheet's answer key)
// takes them from here or from the screen, never from a copy of its own.

namespace lokatrix {

// The title box's middle row, the frame's sides included.
inline constexpr std::string_view kTitleLine = "║    Lokatrix    ║";
// Above the six entry fields.
inline constexpr std::string_view kEntryHeading = "Adatbevitel";
// The key legend's two rows.
inline constexpr std::string_view kAgainLegend = "Ismét:     I";
inline constexpr std::string_view kEndLegend = "Vége:    Esc";
// The result's heading when the lengths are valid, and the message in its
// place when they are not.
inline constexpr std::string_view kSolvedHeading = "P koordinátái";
inline constexpr std::string_view kInvalidMessage = "Hibás adatok";

}  // namespace lokatrix
