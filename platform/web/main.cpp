// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix in a web page: runs the program on the page's canvas until Esc.
// main starts it and returns to the browser at its first wait for a key;
// each key the page gives then resumes it, up to its next wait.

#include <emscripten.h>

#include "app/cycle.h"
#include "platform/web/web_page.h"

namespace {

using namespace lokatrix;

// The program on the page, which lives on after main has returned.
struct PageProgram {
  WebPage page;
  Screen screen;
  Task<int> program;

  PageProgram() : program(Start(page, screen)) {}

  static Task<int> Start(WebPage& page, Screen& screen) {
    screen.back_end = &page;
    return RunProgram(screen);
  }
};

PageProgram* running = nullptr;

// Resumes the program as long as keys are there; returns once it waits with
// none, the screen shown, or has ended.
void RunUntilWaiting() {
  PageProgram& on_page = *running;
  while (!on_page.program.Done()) {
    on_page.page.CollectKeys(on_page.screen.keys);
    on_page.page.Present(on_page.screen);
    if (!HasKey(on_page.screen.keys)) {
      ReportWaitingForKey();
      return;
    }
    ResumeWaiting(on_page.screen);
  }
  delete running;
  running = nullptr;
  ReportProgramEnded();
}

}  // namespace

// The page has given the waiting program a key.
extern "C" EMSCRIPTEN_KEEPALIVE void lokatrix_keys_given() {
  if (running != nullptr && IsWaiting(running->screen)) RunUntilWaiting();
}

int main() {
  running = new PageProgram;
  RunUntilWaiting();
  return 0;
}
