// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

namespace lokatrix {

// Gives the window the program's icon, the figure drawn as the menu entry's
// icon is. A window manager that cannot take it shows its own.
void SetWindowIcon(SDL_Window* window);

}  // namespace lokatrix
