// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

// What SDL does not tell or ask of an X11 desktop. Under another video
// driver (Wayland) these answer as a desktop with a window manager would,
// and ask nothing.

namespace lokatrix {

// Whether a window manager looks after the window and so can make it full
// screen; a bare X server (a kiosk) has none.
bool HasWindowManager(SDL_Window* window);

// Asks the window manager to resize the window by whole multiples of
// width x height only, as terminals ask for whole character cells, so that
// a resized window fits the picture at a whole scale.
void AskForSizeSteps(SDL_Window* window, int width, int height);

// Whether the X server has sent the window anything: where it has not,
// asking SDL to look costs about ten calls into the kernel for nothing,
// and this two. Always true where the window is not on X11.
bool HasX11Events(SDL_Window* window);

// Sleeps until the X server has something for the window or a signal
// comes in, without the wake-up message SDL's own wait sends itself for
// every event. The signals SDL turns into a quit event (SIGINT, SIGTERM,
// and SIGHUP and SIGQUIT raising SIGTERM) are held back everywhere else,
// so that none comes between the last look for events and the sleep.
// Returns false, having done nothing, where the window is not on X11.
bool AwaitX11Events(SDL_Window* window);

}  // namespace lokatrix
