// SPDX-License-Identifier: GPL-2.0-or-later
// await_first_frame [SECONDS]
//
// Waits for the window titled "Lokatrix" on $DISPLAY to show its first
// picture (any pixel that is not black) and prints the wall-clock time it
// saw it, in nanoseconds since the epoch, so that a benchmark can subtract
// the time it started the program. Looks every millisecond; gives up after
// SECONDS (10 unless given) with exit status 1.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// The window may go or not be mapped yet between two looks at it.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool IsLokatrix(Display* display, Window window) {
  char* name = nullptr;
  const bool found = XFetchName(display, window, &name) != 0 && name != nullptr &&
                     std::strcmp(name, "Lokatrix") == 0;
  if (name != nullptr) XFree(name);
  return found;
}

// Searches the tree below window: a window manager puts the program's
// window inside a frame of its own.
std::optional<Window> FindLokatrix(Display* display, Window window, int depth) {
  if (IsLokatrix(display, window)) return window;
  if (depth == 0) return std::nullopt;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    found = FindLokatrix(display, children[i], depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool ShowsAnything(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      attributes.map_state != IsViewable) {
    return false;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = false;
  for (int y = 0; y < image->height && !lit; ++y) {
    for (int x = 0; x < image->width && !lit; ++x) lit = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
  }
  XDestroyImage(image);
  return lit;
}

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "await_first_frame: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // Searched anew each time: SDL may replace the window it made first.
    const std::optional<Window> window = FindLokatrix(display, DefaultRootWindow(display), 3);
    if (window && ShowsAnything(display, *window)) {
      std::printf("%lld\n", static_cast<long long>(NowNanoseconds()));
      XCloseDisplay(display);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fprintf(stderr, "await_first_frame: no picture in a Lokatrix window within %g s\n", seconds);
  XCloseDisplay(display);
  return 1;
}
