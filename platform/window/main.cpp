// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix: the program in its window.

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/cycle.h"
#include "app/version.h"
#include "platform/messages/shown_text.h"
#include "platform/window/sdl_window.h"
#include "platform/window/start_environment.h"

namespace {

constexpr char kHelp[] =
    "usage: lokatrix [--full-screen] [--integer-scaling]\n"
    "\n"
    "Lokatrix teaches trilateration: it finds the position of a point P in\n"
    "space from its distances to three known points, step by step, in a\n"
    "window.\n"
    "\n"
    "  --full-screen      start in full screen, for a projector\n"
    "  --integer-scaling  in full screen, scale by whole pixels only, even\n"
    "                     when that leaves wide black borders\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Type each length and press Enter. Once the result is shown, I starts a\n"
    "new calculation and Esc ends the program; while a length is being typed\n"
    "Esc does nothing. Closing the window ends the program at any time.\n"
    "Alt+Enter switches to full screen and back, Shift+Alt+Enter between\n"
    "filling the screen and whole pixels only in full screen.\n"
    "\n"
    "The manual: man lokatrix\n";

// Writes text to standard output; a failed write (a full disk) is exit
// status 1.
int PrintAndExit(std::string_view text) {
  std::cout << text << std::flush;
  return std::cout ? 0 : 1;
}

// The failure, and the display the window was to open on, the usual reason
// it could not.
std::string Explanation(const std::string& failure) {
  std::ostringstream text;
  text << "lokatrix: " << lokatrix::ShownText(failure, lokatrix::kShownPathLength) << "\n";
  if (!lokatrix::IsSet("DISPLAY") && !lokatrix::IsSet("WAYLAND_DISPLAY")) {
    text << "lokatrix: no graphical display is set (neither DISPLAY nor WAYLAND_DISPLAY);"
            " start Lokatrix from a desktop session\n";
  } else if (lokatrix::IsSet("DISPLAY")) {
    text << "lokatrix: DISPLAY is set to " << lokatrix::ShownText(std::getenv("DISPLAY")) << "\n";
  }
  return text.str();
}

// Started from a menu nobody reads standard error, so the failure is also
// shown in a message box where one can be opened.
void ReportFailure(const std::string& failure) {
  const std::string explanation = Explanation(failure);
  std::cerr << explanation << std::flush;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lokatrix cannot start", explanation.c_str(),
                           nullptr);
}

// Runs the program in the window, resuming it at each key from the window's
// events. Its exit status, 0 also when the window is closed while the
// program waits: the waiting program is then destroyed.
int RunInWindow(lokatrix::SdlWindow& window, lokatrix::Screen& screen) {
  screen.back_end = &window;
  lokatrix::Task<int> program = lokatrix::RunProgram(screen);
  while (!program.Done()) {
    if (!window.AwaitKey(screen)) return 0;
    lokatrix::ResumeWaiting(screen);
  }
  return program.Result();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lokatrix;
  Scaling full_screen_scaling = Scaling::kFill;
  bool full_screen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return PrintAndExit(kHelp);
    if (argument == "--version") return PrintAndExit(std::string("lokatrix ") + kVersion + "\n");
    if (argument == "--full-screen") {
      full_screen = true;
      continue;
    }
    if (argument == "--integer-scaling") {
      full_screen_scaling = Scaling::kWhole;
      continue;
    }
    std::cerr << "lokatrix: "
              << (argument.starts_with("-") ? "unknown option " : "unexpected argument ") << "'"
              << ShownText(argument) << "' (lokatrix --help lists the options)\n";
    return 2;
  }
  try {
    SdlWindow window(full_screen_scaling, full_screen);
    Screen screen;
    return RunInWindow(window, screen);
  } catch (const WindowError& failure) {
    ReportFailure(failure.what());
    return 1;
  }
}
