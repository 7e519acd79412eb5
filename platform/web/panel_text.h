// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "screen/screen.h"

// The framed panel on the right as plain text, for the page's text view
// that a screen reader reads aloud: the prompt being answered with the value
// typed so far, the lengths, the result or "Hibás adatok", the key legend.

namespace lokatrix {

// The text inside the panel frame on one row (1-30) as UTF-8, with runs of
// spaces made one and none at either end; empty where the row holds only
// the frame or nothing.
std::string PanelLineText(const Screen& screen, int row);

// Every row's PanelLineText, each followed by a line break: always 30 lines,
// so that a row keeps its place from one picture to the next.
std::string PanelText(const Screen& screen);

}  // namespace lokatrix
