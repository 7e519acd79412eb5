// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/sdl_window.h"

#include <algorithm>
#include <string>

#include "platform/window/window_icon.h"
#include "screen/palette.h"

namespace lokatrix {

namespace {

std::string SdlFailure(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// The largest whole multiple of 640x480 that fits the desktop's usable area
// (the screen less panels and docks), at least 1.
int DefaultScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kScreenWidth, usable.h / kScreenHeight));
}

// Without a reachable display SDL falls back to drivers that draw into
// memory only; a window nobody can see is no window, unless asked for by
// name in SDL_VIDEODRIVER.
bool IsHeadless(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  return requested == nullptr || name != requested;
}

bool NeedsRepaint(Uint8 window_event) {
  switch (window_event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      return true;
    default:
      return false;
  }
}

}  // namespace

SdlWindow::SdlVideo::SdlVideo() {
  // Each screen pixel becomes a sharp square block, never a blur.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A program that waits for the next key should not keep the screen from
  // locking.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowError(SdlFailure("cannot open the display"));
  if (IsHeadless(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw WindowError("cannot open the window: no graphical display can be reached");
  }
}

SdlWindow::SdlVideo::~SdlVideo() { SDL_Quit(); }

SdlWindow::SdlWindow() {
  const int scale = DefaultScale();
  window_.reset(SDL_CreateWindow("Lokatrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kScreenWidth * scale, kScreenHeight * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throw WindowError(SdlFailure("cannot open the window"));
  SetWindowIcon(window_.get());
  SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight);

  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw WindowError(SdlFailure("cannot draw in the window"));
  // Whole-number scaling with black bars around the picture when the window
  // is not a multiple of 640x480.
  if (SDL_RenderSetLogicalSize(renderer_.get(), kScreenWidth, kScreenHeight) != 0 ||
      SDL_RenderSetIntegerScale(renderer_.get(), SDL_TRUE) != 0) {
    throw WindowError(SdlFailure("cannot scale the window"));
  }
  CreateTexture();

  for (std::size_t colour = 0; colour < kPalette.size(); ++colour) {
    const Rgb rgb = kPalette[colour];
    palette_argb_[colour] = 0xFF000000u | std::uint32_t{rgb.red} << 16 |
                            std::uint32_t{rgb.green} << 8 | std::uint32_t{rgb.blue};
  }
  frame_.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() = default;

void SdlWindow::CreateTexture() {
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
  if (!texture_) throw WindowError(SdlFailure("cannot make the window's picture"));
}

void SdlWindow::CollectKeys(KeyBuffer& keys) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event, keys);
  ReleaseHeldKey(key_reader_, keys);
}

void SdlWindow::AwaitKey(Screen& screen) {
  CollectKeys(screen.keys);
  for (;;) {
    if (frame_stale_ || presented_version_ != screen.picture_version) Present(screen);
    if (HasKey(screen.keys)) return;
    // Sleeps until the system has an event for the window: no polling.
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) throw WindowError(SdlFailure("cannot wait for keys"));
    HandleEvent(event, screen.keys);
    CollectKeys(screen.keys);
  }
}

void SdlWindow::RestoreDisplay(const Screen&) { SDL_HideWindow(window_.get()); }

void SdlWindow::HandleEvent(const SDL_Event& event, KeyBuffer& keys) {
  if (ReadKeyEvent(key_reader_, event, keys)) ToggleFullScreen();
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramEnded{};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramEnded{};
      if (NeedsRepaint(event.window.event)) frame_stale_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      frame_stale_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The renderer has lost its textures.
      CreateTexture();
      frame_stale_ = true;
      break;
    default:
      break;
  }
}

void SdlWindow::ToggleFullScreen() {
  SDL_Window* window = window_.get();
  // When a switch fails the window simply stays as it is.
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
    SDL_GetWindowSize(window, &windowed_size_.w, &windowed_size_.h);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window, 0);
    // Sets the size SDL keeps for the window even where no window manager
    // reports it back, so that the picture is placed for the size it has.
    SDL_SetWindowSize(window, windowed_size_.w, windowed_size_.h);
  }
  frame_stale_ = true;
}

void SdlWindow::Present(const Screen& screen) {
  for (std::size_t i = 0; i < frame_.size(); ++i) {
    frame_[i] = palette_argb_[screen.pixels[i] & 0x0F];
  }
  SDL_Renderer* renderer = renderer_.get();
  if (SDL_UpdateTexture(texture_.get(), nullptr, frame_.data(),
                        kScreenWidth * static_cast<int>(sizeof(std::uint32_t))) != 0 ||
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE) != 0 ||
      SDL_RenderClear(renderer) != 0 ||
      SDL_RenderCopy(renderer, texture_.get(), nullptr, nullptr) != 0) {
    throw WindowError(SdlFailure("cannot draw in the window"));
  }
  SDL_RenderPresent(renderer);
  frame_stale_ = false;
  presented_version_ = screen.picture_version;
}

}  // namespace lokatrix
