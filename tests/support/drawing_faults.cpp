// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into lokatrix-sheet, makes Pango fail as it does under a tight
// memory limit, at the first layout the drawing asks for, as
// LOKATRIX_DRAWING_FAULT says: "abort" (SIGABRT, as g_error does on some
// builds), "trap" (SIGTRAP, GLib failing to start a thread), "segv"
// (SIGSEGV, fontconfig on a failed allocation), "memory" (std::bad_alloc)
// or "stall" (waiting for ever, as Pango's font thread on a fontconfig
// lock). Without it the real function is called.

#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <new>

extern "C" void* pango_cairo_create_layout(void* cr) {
  const char* fault = getenv("LOKATRIX_DRAWING_FAULT");
  if (fault == nullptr) {
    using Real = void* (*)(void*);
    return reinterpret_cast<Real>(dlsym(RTLD_NEXT, "pango_cairo_create_layout"))(cr);
  }
  if (std::strcmp(fault, "abort") == 0) abort();
  if (std::strcmp(fault, "trap") == 0) raise(SIGTRAP);
  if (std::strcmp(fault, "segv") == 0) raise(SIGSEGV);
  if (std::strcmp(fault, "memory") == 0) throw std::bad_alloc();
  for (;;) pause();
}
