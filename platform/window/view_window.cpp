// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/view_window.h"

#include <string>

#include "platform/messages/translation.h"
#include "platform/window/sdl_window.h"
#include "platform/window/window_icon.h"
#include "screen/palette.h"
#include "spatial_view/raster.h"
#include "spatial_view/view_drawing.h"

namespace lokatrix {

namespace {

// What could not be done, in the user's language, and SDL's reason.
std::string SdlFailure(const char* what) { return std::string(Tr(what)) + ": " + SDL_GetError(); }

}  // namespace

ViewWindow::ViewWindow(SDL_Rect place) {
  // Created hidden and shown only once its surface has been obtained, so a failure leaves no empty
  // window on the desktop. If a later step throws, window_ still destroys the window.
  window_.reset(SDL_CreateWindow(kViewWindowTitle, place.x, place.y, place.w, place.h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
  if (!window_)
    throw WindowError(SdlFailure(Translatable("cannot open the spatial view's window")));
  id_ = SDL_GetWindowID(window_.get());
  SetWindowIcon(window_.get());
  if (SDL_GetWindowSurface(window_.get()) == nullptr) {
    throw WindowError(SdlFailure(Translatable("cannot draw in the spatial view's window")));
  }
  SDL_SetWindowMinimumSize(window_.get(), 160, 120);
  SDL_ShowWindow(window_.get());
}

ViewWindow::~ViewWindow() = default;

void ViewWindow::Hide() { SDL_HideWindow(window_.get()); }

void ViewWindow::Show(const Scene& scene, const ViewAngles& angles) {
  if (!stale_) return;
  // Fetched anew for each drawing, because SDL makes the old surface invalid when the window is
  // resized.
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr)
    throw WindowError(SdlFailure(Translatable("cannot draw in the spatial view's window")));
  const ViewDrawing drawing = DrawView(scene, angles, surface->w, surface->h);
  // Four bytes a pixel, widened before multiplying so that the product is not formed in int;
  // 160x120 takes 76,800 bytes.
  rgba_.resize(4 * static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  RasteriseView(drawing, kPalette, kPalette[0], {rgba_.data(), surface->w, surface->h});
  // The rows of rgba_ are packed, 4 * w bytes each, while the surface's rows may be padded, hence
  // its own pitch. A failed conversion skips the update.
  if (SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGBA32, rgba_.data(),
                        4 * surface->w, surface->format->format, surface->pixels,
                        surface->pitch) != 0 ||
      SDL_UpdateWindowSurface(window_.get()) != 0) {
    throw WindowError(SdlFailure(Translatable("cannot draw in the spatial view's window")));
  }
  // Reached only when the picture was sent; after a throw the view stays stale.
  stale_ = false;
}

}  // namespace lokatrix
