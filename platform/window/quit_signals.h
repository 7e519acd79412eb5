// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace lokatrix {

// SDL turns SIGINT and SIGTERM into a quit event, which ends the program
// cleanly with exit status 0. Makes SIGHUP (the terminal closed) and
// SIGQUIT end it the same way, by raising SIGTERM. A signal that was
// ignored when the program started (as under nohup) stays ignored. Called
// after SDL_Init.
void EndOnHangUpAndQuit();

}  // namespace lokatrix
