// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix: the program in its window.

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/cycle.h"
#include "platform/messages/shown_text.h"
#include "platform/messages/standard_streams.h"
#include "platform/messages/translation.h"
#include "platform/options/command_line_output.h"
#include "platform/options/parse_options.h"
#include "platform/window/sdl_window.h"
#include "platform/window/start_environment.h"

namespace {

using lokatrix::Translatable;

const lokatrix::ProgramOptions kCommandLine = {
    .program = "lokatrix",
    .about =
        Translatable("Lokatrix teaches trilateration: it finds the position of a point P in space "
                     "from its distances to three known points, step by step, in a window."),
    .usages = {"[--full-screen] [--integer-scaling] [--view]"},
    .options = {{"--full-screen", 0, "", Translatable("start in full screen, for a projector")},
                {"--integer-scaling", 0, "",
                 Translatable("in full screen, scale by whole pixels only, even when that "
                              "leaves wide black borders")},
                {"--view", 0, "",
                 Translatable("show the spheres in space in a second window beside the screen, "
                              "turned by dragging the mouse or by the arrow keys")}},
    .epilogue =
        Translatable("Type each length and press Enter. Once the result is shown, I starts a "
                     "new calculation and Esc ends the program; while a length is being typed "
                     "Esc does nothing. Closing the window ends the program at any time. "
                     "Alt+Enter switches to full screen and back, Shift+Alt+Enter between "
                     "filling the screen and whole pixels only in full screen.\n\n"
                     "The manual: man lokatrix"),
};

// The failure, and the display the window was to open on, the usual reason
// it could not.
std::string Explanation(const std::string& failure) {
  using lokatrix::Tr;
  std::ostringstream text;
  text << "lokatrix: " << lokatrix::ShownText(failure, lokatrix::kShownPathLength) << "\n";
  if (!lokatrix::IsSet("DISPLAY") && !lokatrix::IsSet("WAYLAND_DISPLAY")) {
    text << "lokatrix: "
         << Tr("no graphical display is set (neither DISPLAY nor WAYLAND_DISPLAY); start "
               "Lokatrix from a desktop session")
         << "\n";
  } else if (lokatrix::IsSet("DISPLAY")) {
    text << "lokatrix: "
         << lokatrix::Formatted(Tr("DISPLAY is set to %s"),
                                lokatrix::ShownText(std::getenv("DISPLAY")).c_str())
         << "\n";
  }
  return text.str();
}

// Started from a menu nobody reads standard error, so the failure is also
// shown in a message box where one can be opened.
void ReportFailure(const std::string& failure) {
  const std::string explanation = Explanation(failure);
  std::cerr << explanation << std::flush;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, lokatrix::Tr("Lokatrix cannot start"),
                           explanation.c_str(), nullptr);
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
  HoldClosedStreams();
  TranslateMessages();
  const CommandLine line = ParseCommandLine(kCommandLine, argc, argv);
  if (const std::optional<int> status = AnswerCommandLine(kCommandLine, line)) return *status;
  const Scaling full_screen_scaling =
      Given(line, "--integer-scaling") ? Scaling::kWhole : Scaling::kFill;
  try {
    SdlWindow window(full_screen_scaling, Given(line, "--full-screen"), Given(line, "--view"));
    Screen screen;
    return RunInWindow(window, screen);
  } catch (const WindowError& failure) {
    ReportFailure(failure.what());
    return 1;
  }
}
