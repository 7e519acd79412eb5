// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix in a web page: runs the program on the page's canvas until Esc.

#include "app/cycle.h"
#include "platform/web/web_page.h"

int main() {
  using namespace lokatrix;
  WebPage page;
  Screen screen;
  screen.back_end = &page;
  const int status = RunProgram(screen);
  ReportProgramEnded();
  return status;
}
