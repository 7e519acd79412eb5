// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <string>

// The PDF is drawn in a child process. Pango and GLib end the whole process
// by design when memory or a thread cannot be had (SIGTRAP, SIGABRT, or a
// fault inside fontconfig), and under a tight memory limit Pango's font
// thread can wait on a fontconfig lock for ever: in a child, each of these
// becomes a failure that lokatrix-sheet reports with exit status 1, leaving
// the file at the output path as it was.

namespace lokatrix {

// How long the drawing may take before it is given up, in seconds: a sheet
// of 100 exercises takes well under a second, so only a drawing that has
// stopped gets near it.
inline constexpr int kDrawingSeconds = 30;

// The address space (ulimit -v) below which the drawing is not even tried:
// a sheet of 100 exercises needs about 70 MB of it, lokatrix-sheet alone
// 60 MB, and the fonts installed add to it.
inline constexpr unsigned long long kLeastAddressSpace = 100ull * 1000 * 1000;

// Why the address space allowed is too small to draw in, or an empty text.
std::string TooLittleMemory();

// Runs draw in a child process that ends when it returns, and waits for it
// at most `seconds`; draw's result, an empty text or why it failed, comes
// back from the child. Returns an empty text, or why the drawing failed:
// draw's own reason, the signal that ended the child, or the time it took.
std::string DrawInChild(const std::function<std::string()>& draw, int seconds);

}  // namespace lokatrix
