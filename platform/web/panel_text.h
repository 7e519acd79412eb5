// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "screen/screen.h"

// The framed panel on the right as plain text: the prompt being answered
// with the value typed so far, the lengths, the result or "Hibás adatok",
// the key legend. The page's text view shows it as the panel shows it; a
// screen reader hears it as it reads in Hungarian.

namespace lokatrix {

// The text inside the panel frame on one row (1-30) as UTF-8, with runs of
// spaces made one and none at either end; empty where the row holds only
// the frame or nothing.
std::string PanelLineText(const Screen& screen, int row);

// Every row's PanelLineText, each followed by a line break: always 30 lines,
// so that a row keeps its place from one picture to the next.
std::string PanelText(const Screen& screen);

// A line as read aloud in Hungarian: a decimal point between digits becomes
// the decimal comma, "=" and "m" are said as words and a length's name as its
// letters ("x = 1.500 m" reads "x egyenlő 1,500 méter", "AC" reads "A C"),
// and the underscore that marks where the next character goes is left out
// ("BC = 2,5_m" reads "B C egyenlő 2,5 méter").
std::string SpokenLine(const std::string& shown);

// Every row's SpokenLine, each followed by a line break, as PanelText.
std::string SpokenPanelText(const Screen& screen);

// The result's non-empty rows as PanelLineText gives them, each followed by
// a line break: the heading and the coordinate lines, or the invalid-data
// message alone; empty while no result is shown. The result stays until the
// next calculation clears the screen; the panel's frame leaves its rows
// blank.
std::string ResultPanelText(const Screen& screen);

}  // namespace lokatrix
