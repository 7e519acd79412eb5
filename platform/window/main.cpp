// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix: the program in its window.

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/cycle.h"
#include "platform/window/sdl_window.h"

namespace {

constexpr char kUsage[] =
    "usage: lokatrix\n"
    "Opens the Lokatrix window; it takes no arguments. Esc or closing the\n"
    "window ends the program, Alt+Enter switches to full screen and back.\n";

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Names the display the window was to open on, the usual reason it could
// not.
void ExplainMissingDisplay() {
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    std::cerr << "lokatrix: no graphical display is set (neither DISPLAY nor WAYLAND_DISPLAY);"
                 " start Lokatrix from a desktop session\n";
  } else if (IsSet("DISPLAY")) {
    std::cerr << "lokatrix: DISPLAY is set to " << std::getenv("DISPLAY") << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lokatrix;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  if (argc != 1) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    SdlWindow window;
    Screen screen;
    screen.back_end = &window;
    return RunProgram(screen);
  } catch (const WindowError& failure) {
    std::cerr << "lokatrix: " << failure.what() << "\n";
    ExplainMissingDisplay();
    return 1;
  }
}
