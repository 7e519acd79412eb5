// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>

#include <optional>

namespace lokatrix {

namespace {

struct X11Window {
  Display* display;
  Window window;
};

std::optional<X11Window> X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return X11Window{info.info.x11.display, info.info.x11.window};
}

// A property that names a window is read from a window that may be gone.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::optional<Window> WindowProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::optional<Window> value;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return value;
}

}  // namespace

// A window manager that follows the Extended Window Manager Hints names a
// window of its own on the root window, which names itself again.
bool HasWindowManager(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return true;
  const Atom check = XInternAtom(x11->display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  XSync(x11->display, False);
  const auto previous = XSetErrorHandler(IgnoreXError);
  const std::optional<Window> manager =
      WindowProperty(x11->display, DefaultRootWindow(x11->display), check);
  const bool found = manager && WindowProperty(x11->display, *manager, check) == manager;
  XSync(x11->display, False);
  XSetErrorHandler(previous);
  return found;
}

void AskForSizeSteps(SDL_Window* window, int width, int height) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return;
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  XGetWMNormalHints(x11->display, x11->window, hints, &supplied);
  // The shape too, or a window manager that steps each side on its own
  // would make 1279x960 into 640x960.
  hints->flags |= PResizeInc | PBaseSize | PAspect;
  hints->width_inc = width;
  hints->height_inc = height;
  hints->base_width = 0;
  hints->base_height = 0;
  hints->min_aspect = {width, height};
  hints->max_aspect = {width, height};
  XSetWMNormalHints(x11->display, x11->window, hints);
  XFree(hints);
  XFlush(x11->display);
}

bool HasX11Events(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  // Reads what the connection holds into Xlib's queue, which SDL reads.
  return !x11 || XEventsQueued(x11->display, QueuedAfterReading) > 0;
}

bool AwaitX11Events(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return false;
  sigset_t quitting;
  sigemptyset(&quitting);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaddset(&quitting, signal_number);
  }
  sigset_t others;
  pthread_sigmask(SIG_BLOCK, &quitting, &others);
  // Sends what is waiting to be sent and takes in what has come; only when
  // nothing has come is there anything to wait for.
  if (XPending(x11->display) == 0) {
    pollfd connection{ConnectionNumber(x11->display), POLLIN, 0};
    sigdelset(&others, SIGINT);
    sigdelset(&others, SIGTERM);
    sigdelset(&others, SIGHUP);
    sigdelset(&others, SIGQUIT);
    ppoll(&connection, 1, nullptr, &others);
  }
  return true;
}

}  // namespace lokatrix
