// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scaling/picture_scaling.h"
#include "screen/back_end.h"

// The web page the screen is shown in: a canvas that shows, one to one, the
// device pixels the program draws with the window's own scaling, so every
// browser shows the same pixels and none smooths them itself. The page
// offers the picture a space of device pixels and hands over the keys of its
// keydown events and its keypad; waiting for one gives the browser back its
// thread and costs nothing until a key comes. Only built with Emscripten.

namespace lokatrix {

class WebPage final : public DisplayBackEnd {
 public:
  // Places the picture in the space the page offers now.
  WebPage();
  ~WebPage() override;
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  void CollectKeys(KeyBuffer& keys) override;
  void AwaitKey(Screen& screen) override;
  // Shows the cleared screen; the page then tells that the program ended.
  void RestoreDisplay(const Screen& screen) override;

  // Places the picture in a space of width x height device pixels, as the
  // window's full screen does, and draws it there whole.
  void FitPicture(int width, int height);

 private:
  // Puts what changed on the canvas and renews the page's text views.
  void Present(Screen& screen);
  // Draws the pixels of box into the canvas's pixels and puts them on it, and
  // renews the text views and the calculation's link.
  void ShowPicture(const Screen& screen, PixelBox box);

  const std::array<Argb, 16> palette_ = PaletteRgbaBytes();
  // The placement in the space, and the layout of the canvas, which is the
  // picture alone: its placement at 0, 0.
  PicturePlacement placement_;
  PictureLayout layout_;
  std::vector<Argb> canvas_;
  // The screen the program draws on, once it has shown one.
  const Screen* screen_ = nullptr;
  std::uint64_t presented_version_ = 0;
  // The fragment of the calculation last offered as a link, empty for none.
  std::string shown_link_;
};

// Tells the page that the program has ended, so that it offers a restart.
void ReportProgramEnded();

}  // namespace lokatrix
