// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/sdl_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/messages/translation.h"
#include "platform/window/quit_signals.h"
#include "platform/window/shown_picture.h"
#include "platform/window/start_environment.h"
#include "platform/window/window_icon.h"
#include "platform/window/x11_desktop.h"

namespace lokatrix {

namespace {

// A window of up to eight times the picture, or the largest display, is
// drawn; a window made larger than that is brought back to it.
constexpr int kLargestScale = 8;

// What could not be done, in the user's language, and SDL's reason.
std::string SdlFailure(const char* what) { return std::string(Tr(what)) + ": " + SDL_GetError(); }

// The largest whole multiple of 640x480 that fits the desktop's usable area
// (the screen less panels and docks) as many times side by side, at least 1.
int DefaultScale(int side_by_side) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / (side_by_side * kScreenWidth), usable.h / kScreenHeight));
}

SDL_Point LargestSize() {
  SDL_Point largest{kScreenWidth * kLargestScale, kScreenHeight * kLargestScale};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) continue;
    largest.x = std::max(largest.x, bounds.w);
    largest.y = std::max(largest.y, bounds.h);
  }
  return largest;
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

bool IsArgb(const SDL_Surface* surface) {
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

SDL_Rect RectOf(PixelBox box) {
  return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

}  // namespace

SdlWindow::SdlVideo::SdlVideo() {
  PrepareStartEnvironment();
  // A program that waits for the next key should not keep the screen from
  // locking.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw WindowError(SdlFailure(Translatable("cannot open the display")));
  if (IsHeadless(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw WindowError(Tr("cannot open the window: no graphical display can be reached"));
  }
  // The program scales its small picture itself and sends the display only
  // what changed; under X11 that goes straight to the X server through
  // shared memory, with no OpenGL driver to load, start and feed a whole
  // frame each time.
  if (std::string(SDL_GetCurrentVideoDriver()) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  EndOnHangUpAndQuit();
}

SdlWindow::SdlVideo::~SdlVideo() { SDL_Quit(); }

SdlWindow::SdlWindow(Scaling full_screen_scaling, bool full_screen, bool view)
    : full_screen_scaling_(full_screen_scaling) {
  const int scale = DefaultScale(view ? 2 : 1);
  // Shown only once the window manager can know all about it.
  window_.reset(SDL_CreateWindow("Lokatrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kScreenWidth * scale, kScreenHeight * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
  if (!window_) throw WindowError(SdlFailure(Translatable("cannot open the window")));
  SetWindowIcon(window_.get());
  // Made before the size limits are set: where SDL draws the window's
  // pixels through a renderer, making it may replace the window.
  if (SDL_GetWindowSurface(window_.get()) == nullptr) {
    throw WindowError(SdlFailure(Translatable("cannot draw in the window")));
  }
  LimitSize();
  // Asked for before the window is shown, so that a window manager maps it
  // in full screen at once, with no window flashing up first.
  if (view) OpenView();
  if (full_screen) ToggleFullScreen();
  SDL_ShowWindow(window_.get());
  SDL_StartTextInput();
}

// The two windows side by side, the pair centred on the usable desktop;
// where the desktop cannot say, the view's window goes right of the screen's.
void SdlWindow::OpenView() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const int left = usable.x + std::max(0, (usable.w - 2 * width) / 2);
    const int top = usable.y + std::max(0, (usable.h - height) / 2);
    SDL_SetWindowPosition(window_.get(), left, top);
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_.get(), &x, &y);
  view_ = std::make_unique<ViewWindow>(SDL_Rect{x + width, y, width, height});
  view_id_ = view_->Id();
}

SdlWindow::~SdlWindow() = default;

// The window is never smaller than the picture nor larger than it can be
// drawn, and is resized by whole multiples of the picture.
void SdlWindow::LimitSize() {
  SDL_Window* window = window_.get();
  maximum_size_ = LargestSize();
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  SDL_SetWindowMaximumSize(window, maximum_size_.x, maximum_size_.y);
  AskForSizeSteps(window, kScreenWidth, kScreenHeight);
}

void SdlWindow::CollectKeys(KeyBuffer& keys) {
  if (HasX11Events(window_.get())) SDL_PumpEvents();
  TakeEvents(keys);
}

// Handles the events SDL has already read, without asking the system for
// more: each time SDL asks costs several calls into the kernel.
// Once the window is closed the program gets no key more, not even one that
// came before the close: it ends at its next wait.
void SdlWindow::TakeEvents(KeyBuffer& keys) {
  SDL_Event event;
  while (!closed_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    HandleEvent(event, keys);
  }
  if (closed_) {
    keys = KeyBuffer{};
    return;
  }
  ReleaseHeldKey(key_reader_, keys);
}

bool SdlWindow::AwaitKey(Screen& screen) {
  TakeEvents(screen.keys);
  for (;;) {
    if (closed_) return false;
    Present(screen);
    if (view_) view_->Show(view_control_.scene, view_control_.angles);
    if (HasKey(screen.keys)) return true;
    // Sleeps until the system has an event for the window: no polling.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE || AwaitX11Events(window_.get())) {
      SDL_PumpEvents();
      TakeEvents(screen.keys);
      continue;
    }
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0)
      throw WindowError(SdlFailure(Translatable("cannot wait for keys")));
    HandleEvent(event, screen.keys);
    TakeEvents(screen.keys);
  }
}

void SdlWindow::RestoreDisplay(const Screen&) {
  if (view_) view_->Hide();
  SDL_HideWindow(window_.get());
}

void SdlWindow::ScreenCleared(const Screen&) {
  ClearLengths(view_control_);
  if (view_) view_->MarkStale();
}

void SdlWindow::LengthTaken(const Screen&, int index, float length) {
  TakeLength(view_control_, index, length);
  if (view_) view_->MarkStale();
}

// The window an event is for, where it names one.
bool SdlWindow::IsViewEvent(const SDL_Event& event) const {
  if (view_id_ == 0) return false;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID == view_id_;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID == view_id_;
    case SDL_TEXTINPUT:
      return event.text.windowID == view_id_;
    case SDL_MOUSEMOTION:
      return event.motion.windowID == view_id_;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID == view_id_;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID == view_id_;
    default:
      return false;
  }
}

// The view's window turns and zooms the view by the mouse and its own keys;
// every other key is the program's. Closing it closes the view only.
void SdlWindow::HandleViewEvent(const SDL_Event& event, KeyBuffer& keys) {
  bool turned = false;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) view_.reset();
      if (view_ && NeedsRepaint(event.window.event)) view_->MarkStale();
      return;
    case SDL_MOUSEMOTION:
      if ((event.motion.state & SDL_BUTTON_LMASK) != 0 &&
          (event.motion.xrel != 0 || event.motion.yrel != 0)) {
        TurnByDrag(view_control_.angles, event.motion.xrel, event.motion.yrel);
        turned = true;
      }
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.y != 0) {
        view_control_.angles =
            ZoomedBy(view_control_.angles, event.wheel.y > 0 ? kWheelZoom : 1 / kWheelZoom);
        turned = true;
      }
      break;
    case SDL_KEYDOWN:
      turned = (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT)) == 0 &&
               TurnByKey(view_control_.angles, event.key.keysym.sym);
      // Alt+Enter and Shift+Alt+Enter are the screen's window's own.
      if (!turned) ReadKeyEvent(key_reader_, event, keys);
      break;
    case SDL_TEXTINPUT:
      if (!IsZoomText(event.text.text)) ReadKeyEvent(key_reader_, event, keys);
      break;
    default:
      ReadKeyEvent(key_reader_, event, keys);
      break;
  }
  if (turned && view_) view_->MarkStale();
}

void SdlWindow::HandleEvent(const SDL_Event& event, KeyBuffer& keys) {
  if (IsViewEvent(event)) {
    HandleViewEvent(event, keys);
    return;
  }
  switch (ReadKeyEvent(key_reader_, event, keys)) {
    case WindowAction::kToggleFullScreen:
      ToggleFullScreen();
      break;
    case WindowAction::kToggleScaling:
      full_screen_scaling_ =
          full_screen_scaling_ == Scaling::kFill ? Scaling::kWhole : Scaling::kFill;
      frame_stale_ = true;
      break;
    case WindowAction::kNone:
      break;
  }
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (NeedsRepaint(event.window.event)) frame_stale_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      frame_stale_ = true;
      break;
    default:
      break;
  }
}

// With a window manager the window asks it for full screen; on a bare X
// server nobody would answer, so the window itself covers the display.
void SdlWindow::ToggleFullScreen() {
  SDL_Window* window = window_.get();
  // When a switch fails the window simply stays as it is.
  if (!full_screen_) {
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
    covering_display_ = !HasWindowManager(window);
    SDL_Rect display;
    if (!covering_display_) {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0) {
      SDL_SetWindowPosition(window, display.x, display.y);
      SDL_SetWindowSize(window, display.w, display.h);
      SDL_RaiseWindow(window);
    }
  } else {
    if (!covering_display_) SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    // Sets the size SDL keeps for the window even where no window manager
    // reports it back, so that the picture is placed for the size it has.
    SDL_SetWindowSize(window, windowed_.w, windowed_.h);
  }
  full_screen_ = !full_screen_;
  frame_stale_ = true;
}

// Shows what changed since the last frame, or the whole window when it has
// nothing valid to show.
void SdlWindow::Present(Screen& screen) {
  const PixelBox changed = TakeChangedBox(screen);
  if (!frame_stale_ && IsEmpty(changed)) return;
  SDL_Window* window = window_.get();
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width > maximum_size_.x || height > maximum_size_.y) {
    // Drawn again once the window is back within what can be drawn.
    SDL_SetWindowSize(window, std::min(width, maximum_size_.x), std::min(height, maximum_size_.y));
    frame_stale_ = true;
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) throw WindowError(SdlFailure(Translatable("cannot draw in the window")));
  const Scaling scaling = full_screen_ ? full_screen_scaling_ : Scaling::kWhole;
  const PicturePlacement placement = PlacePicture(surface->w, surface->h, scaling);
  const PicturePlacement& laid = layout_.placement;
  if (placement.left != laid.left || placement.top != laid.top || placement.width != laid.width ||
      placement.height != laid.height || placement.whole != laid.whole ||
      placement.scale != laid.scale) {
    layout_ = LayOutPicture(placement);
    frame_stale_ = true;
  }
  if (frame_stale_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    Draw(screen, {0, 0, kScreenWidth, kScreenHeight}, surface);
    if (SDL_UpdateWindowSurface(window) != 0) {
      throw WindowError(SdlFailure(Translatable("cannot draw in the window")));
    }
    frame_stale_ = false;
    return;
  }
  std::vector<SDL_Rect> rects;
  for (const PixelBox& box : DifferingBoxes(*shown_, screen, changed)) {
    Draw(screen, box, surface);
    rects.push_back(RectOf(WindowBoxOf(layout_, box)));
  }
  if (!rects.empty() &&
      SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0) {
    throw WindowError(SdlFailure(Translatable("cannot draw in the window")));
  }
}

// Where the picture is drawn: the window's own pixels when they are Argb,
// else a picture of the window's size that is copied into them.
SDL_Surface* SdlWindow::Canvas(SDL_Surface* window_surface) {
  if (IsArgb(window_surface)) return window_surface;
  if (!canvas_ || canvas_->w != window_surface->w || canvas_->h != window_surface->h) {
    canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32,
                                                 SDL_PIXELFORMAT_ARGB8888));
    if (!canvas_) throw WindowError(SdlFailure(Translatable("cannot make the window's picture")));
    SDL_FillRect(canvas_.get(), nullptr, 0xFF000000u);
  }
  return canvas_.get();
}

// Draws box of the screen into the window's pixels, which then show it.
void SdlWindow::Draw(const Screen& screen, PixelBox box, SDL_Surface* window_surface) {
  CopyShown(screen, box, *shown_);
  SDL_Surface* canvas = Canvas(window_surface);
  const WindowPixels pixels{static_cast<Argb*>(canvas->pixels), canvas->w, canvas->h,
                            canvas->pitch / static_cast<int>(sizeof(Argb))};
  DrawPicture(screen, palette_, layout_, box, pixels);
  if (canvas != window_surface) {
    SDL_Rect rect = RectOf(WindowBoxOf(layout_, box));
    SDL_BlitSurface(canvas, &rect, window_surface, &rect);
  }
}

}  // namespace lokatrix
