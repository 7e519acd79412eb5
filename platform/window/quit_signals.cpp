// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/quit_signals.h"

#include <csignal>
#include <initializer_list>

namespace lokatrix {

namespace {

extern "C" void RaiseTerminate(int) { std::raise(SIGTERM); }

bool IsDefault(int signal_number, struct sigaction& action) {
  return sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_DFL;
}

}  // namespace

void EndOnHangUpAndQuit() {
  struct sigaction terminate {};
  // Without SDL's handler for SIGTERM, SIGTERM itself ends the program
  // abruptly, and so do these.
  if (sigaction(SIGTERM, nullptr, &terminate) != 0 || terminate.sa_handler == SIG_DFL ||
      terminate.sa_handler == SIG_IGN) {
    return;
  }
  for (const int signal_number : {SIGHUP, SIGQUIT}) {
    struct sigaction action {};
    if (!IsDefault(signal_number, action)) continue;
    action.sa_handler = RaiseTerminate;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: the signal must wake SDL's wait for events.
    action.sa_flags = 0;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace lokatrix
