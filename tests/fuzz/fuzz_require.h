// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>

// A broken check in a fuzz target: it names what broke, in the line the soak
// script looks for, and aborts so that the fuzzer keeps the input.

namespace lokatrix {

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace lokatrix
