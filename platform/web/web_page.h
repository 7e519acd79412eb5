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
// keydown events and its keypad; while the program waits for one the
// browser has its thread back, and nothing runs until a key comes. Only
// built with Emscripten.

namespace lokatrix {

class WebPage final : public DisplayBackEnd {
 public:
  // Places the picture in the space the page offers now.
  WebPage();
  ~WebPage() override;
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  void CollectKeys(KeyBuffer& keys) override;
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

  // Puts what changed on the canvas and renews the page's text views.
  void Present(Screen& screen);

 private:
  // Draws the pixels of box into the canvas's pixels and puts them on it, and
  // renews the text views and the calculation's link.
  void ShowPicture(const Screen& screen, PixelBox box);
  // Gives the page the result on the screen, or none: whether one is shown
  // and whether the lengths were invalid, its rows and its steps.
  void ShowResultAround(const Screen& screen);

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
  // The latest result's steps as text and whether its lengths were
  // invalid, and the result the page shows: its rows, then its steps.
  std::string steps_text_;
  bool invalid_ = false;
  std::string shown_result_;
  std::vector<Argb> printed_picture_;
  EnteredLengths entered_;
};

// Tells the page that the program waits for a key with none waiting: the
// next key it gives is to resume the program (lokatrix_keys_given).
void ReportWaitingForKey();

// Tells the page that the program has ended, so that it offers a restart.
void ReportProgramEnded();

}  // namespace lokatrix
