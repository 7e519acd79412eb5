// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "spatial_view/projection.h"
#include "spatial_view/scene.h"

// The spatial view in a window of its own, "Lokatrix – Térbeli nézet",
// beside the screen's window (lokatrix --view): a projector shows the
// spheres the screen cannot. The window draws the view at its own size in
// pixels; what turns it and what it follows is the screen window's to say.

namespace lokatrix {

inline constexpr char kViewWindowTitle[] = "Lokatrix \u2013 T\u00e9rbeli n\u00e9zet";

class ViewWindow {
 public:
  // Opens the window at place, resizable. Throws WindowError when it cannot
  // be opened or drawn in.
  explicit ViewWindow(SDL_Rect place);
  ~ViewWindow();
  ViewWindow(const ViewWindow&) = delete;
  ViewWindow& operator=(const ViewWindow&) = delete;

  // SDL's number for the window, which its events carry.
  Uint32 Id() const { return id_; }
  // The view changed or the window lost its picture: drawn at the next Show.
  void MarkStale() { stale_ = true; }
  // Draws the scene at these angles when it is stale.
  void Show(const Scene& scene, const ViewAngles& angles);
  void Hide();

 private:
  struct WindowCloser {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  std::unique_ptr<SDL_Window, WindowCloser> window_;
  Uint32 id_ = 0;
  bool stale_ = true;
  // The picture as the view's rasteriser makes it, red, green, blue, alpha.
  std::vector<std::uint8_t> rgba_;
};

}  // namespace lokatrix
