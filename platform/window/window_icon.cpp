// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/window_icon.h"

#include <vector>

#include "desktop/icon_picture.h"

namespace lokatrix {

void SetWindowIcon(SDL_Window* window) {
  // Large enough for a task bar or a window switcher; smaller ones are
  // scaled down from it.
  constexpr int kSize = 64;
  std::vector<IconPixel> pixels = DrawIcon(kSize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kSize, kSize, 32, kSize * static_cast<int>(sizeof(IconPixel)),
      SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace lokatrix
