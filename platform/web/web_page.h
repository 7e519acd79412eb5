// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scaling/picture_scaling.h"
#include "screen/back_end.h"
#include "spatial_view/scene.h"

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
  // The spatial view follows the calculation, length by length.
  void ScreenCleared(const Screen& screen) override;
  void LengthTaken(const Screen& screen, int index, float length) override;
  // Keeps the steps, which the page shows as long as the result is shown.
  void ResultShown(const Screen& screen, const SolutionSteps& steps) override;

  // Places the picture in a space of width x height device pixels, as the
  // window's full screen does, and draws it there whole.
  void FitPicture(int width, int height);

  // The screen as shown now in print colours (PrintPicture), kept until the
  // next call; nullptr before the first picture.
  const Argb* PrintedPicture(int scale);

 private:
  // Puts what changed on the canvas and renews the page's text views.
  void Present(Screen& screen);
  // Draws the pixels of box into the canvas's pixels and puts them on it, and
  // renews the text views and the calculation's link.
  void ShowPicture(const Screen& screen, PixelBox box);
  // Gives the page the steps of the result on the screen, or none.
  void ShowSteps(const Screen& screen);

  const std::array<Argb, 16> palette_ = PaletteRgbaBytes();
  // The canvas covers the whole space, as a window's pixels do, black around
  // the picture.
  int space_width_ = 0;
  int space_height_ = 0;
  PictureLayout layout_;
  std::vector<Argb> canvas_;
  // The screen the program draws on, once it has shown one.
  const Screen* screen_ = nullptr;
  std::uint64_t presented_version_ = 0;
  // The fragment of the calculation last offered as a link, empty for none.
  std::string shown_link_;
  // The steps of the latest result as text, and those the page shows.
  std::string steps_text_;
  std::string shown_steps_;
  std::vector<Argb> printed_picture_;
  EnteredLengths entered_;
};

// Tells the page that the program has ended, so that it offers a restart.
void ReportProgramEnded();

}  // namespace lokatrix
