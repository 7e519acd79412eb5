// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/window/sdl_keys.h"
#include "screen/back_end.h"

// The window the screen is shown in: 640x480 pixels scaled up by a whole
// number, sharp and letter-boxed, resizable, with Alt+Enter for full screen
// (a projector in a classroom). Keys typed into it go to the keyboard buffer.

namespace lokatrix {

// The window could not be opened or drawn to.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SdlWindow final : public DisplayBackEnd {
 public:
  // Opens the window "Lokatrix" at the largest whole scale that fits the
  // desktop. Throws WindowError when there is no display to open it on.
  SdlWindow();
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Closing the window, or SIGTERM/SIGINT, ends the program from outside:
  // these throw ProgramEnded.
  void CollectKeys(KeyBuffer& keys) override;
  void AwaitKey(Screen& screen) override;
  void RestoreDisplay(const Screen& screen) override;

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
  struct RendererCloser {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  };
  struct TextureCloser {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  void HandleEvent(const SDL_Event& event, KeyBuffer& keys);
  void CreateTexture();
  void ToggleFullScreen();
  void Present(const Screen& screen);

  // Declared in the order they are made; they are closed in reverse.
  SdlVideo video_;
  std::unique_ptr<SDL_Window, WindowCloser> window_;
  std::unique_ptr<SDL_Renderer, RendererCloser> renderer_;
  std::unique_ptr<SDL_Texture, TextureCloser> texture_;

  std::array<std::uint32_t, 16> palette_argb_{};
  std::vector<std::uint32_t> frame_;
  // The window's size before full screen, to return to.
  SDL_Rect windowed_size_{0, 0, kScreenWidth, kScreenHeight};
  KeyReader key_reader_;
  // The window shows nothing valid until the first frame, and again after it
  // was exposed, resized or lost its picture.
  bool frame_stale_ = true;
  std::uint64_t presented_version_ = 0;
};

}  // namespace lokatrix
