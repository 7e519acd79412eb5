// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/scaling/picture_scaling.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/shown_picture.h"
#include "platform/window/view_input.h"
#include "platform/window/view_window.h"
#include "screen/back_end.h"

// The window the screen is shown in: 640x480 pixels scaled up by a whole
// number, sharp and letter-boxed, resizable, with Alt+Enter for full screen
// (a projector in a classroom). Keys typed into it go to the keyboard buffer.
// The picture is converted and scaled by the program itself into the
// window's own pixels, and only the part that changed is sent to the
// display.

namespace lokatrix {

// The window could not be opened or drawn to.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SdlWindow final : public DisplayBackEnd {
 public:
  // Opens the window "Lokatrix" at the largest whole scale that fits the
  // desktop, or in full screen when full_screen is set (Alt+Enter then
  // brings it to that window); full screen scales as full_screen_scaling
  // says. With view set, the spatial view's window opens beside it, both
  // at a scale at which they fit the desktop side by side. Throws
  // WindowError when there is no display to open it on.
  SdlWindow(Scaling full_screen_scaling, bool full_screen, bool view = false);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void CollectKeys(KeyBuffer& keys) override;
  // Shows the screen and sleeps until a key is in screen.keys. False, with
  // the buffer emptied, once the window has been closed or SIGTERM, SIGINT,
  // SIGHUP or SIGQUIT has come: the program is ended from outside.
  bool AwaitKey(Screen& screen);
  void RestoreDisplay(const Screen& screen) override;
  // The spatial view follows the calculation.
  void ScreenCleared(const Screen& screen) override;
  void LengthTaken(const Screen& screen, int index, float length) override;

 private:
  struct SdlVideo {
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
  };
  struct WindowCloser {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  struct SurfaceCloser {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };

  void LimitSize();
  void TakeEvents(KeyBuffer& keys);
  void HandleEvent(const SDL_Event& event, KeyBuffer& keys);
  void OpenView();
  bool IsViewEvent(const SDL_Event& event) const;
  void HandleViewEvent(const SDL_Event& event, KeyBuffer& keys);
  void ToggleFullScreen();
  void Present(Screen& screen);
  SDL_Surface* Canvas(SDL_Surface* window_surface);
  void Draw(const Screen& screen, PixelBox box, SDL_Surface* window_surface);

  // Declared in the order they are made; they are closed in reverse.
  SdlVideo video_;
  std::unique_ptr<SDL_Window, WindowCloser> window_;
  // The picture in Argb when the window's own pixels are in another format.
  std::unique_ptr<SDL_Surface, SurfaceCloser> canvas_;
  // The spatial view's window while it is open, and the number its events
  // carry, kept after it is closed for the events still on their way.
  std::unique_ptr<ViewWindow> view_;
  Uint32 view_id_ = 0;
  ViewControl view_control_;

  Scaling full_screen_scaling_;
  const std::array<Argb, 16> palette_ = PaletteArgb();
  PictureLayout layout_;
  // What the window shows, to send only the pixels that differ from it.
  std::unique_ptr<ShownPicture> shown_ = std::make_unique<ShownPicture>();
  SDL_Point maximum_size_{kScreenWidth, kScreenHeight};
  // Full screen, and whether the program itself made the window cover the
  // display because no window manager could.
  bool full_screen_ = false;
  bool covering_display_ = false;
  // The window's place and size before full screen, to return to.
  SDL_Rect windowed_{0, 0, kScreenWidth, kScreenHeight};
  KeyReader key_reader_;
  // The window shows nothing valid until the first frame, and again after it
  // was exposed, resized or switched to or from full screen.
  bool frame_stale_ = true;
  bool closed_ = false;
};

}  // namespace lokatrix
