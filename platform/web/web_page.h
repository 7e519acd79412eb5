// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "screen/back_end.h"

// The web page the screen is shown in: a 640x480 canvas that the page's
// script scales by whole device pixels. The page hands over the keys of its
// keydown events; waiting for one gives the browser back its thread and
// costs nothing until a key comes. Only built with Emscripten.

namespace lokatrix {

class WebPage final : public DisplayBackEnd {
 public:
  // Gives the page the 16-colour palette the picture is shown through.
  WebPage();

  void CollectKeys(KeyBuffer& keys) override;
  void AwaitKey(Screen& screen) override;
  // Shows the cleared screen; the page then tells that the program ended.
  void RestoreDisplay(const Screen& screen) override;

 private:
  // Puts what changed on the canvas and renews the page's text view.
  void Present(Screen& screen);
  // Puts the pixels in box on the canvas and renews the text view and the
  // calculation's link.
  void ShowPicture(const Screen& screen, PixelBox box);

  // The canvas starts black, as the screen does, but nothing has been shown.
  bool shown_once_ = false;
  std::uint64_t presented_version_ = 0;
  // The fragment of the calculation last offered as a link, empty for none.
  std::string shown_link_;
};

// Tells the page that the program has ended, so that it offers a restart.
void ReportProgramEnded();

}  // namespace lokatrix
