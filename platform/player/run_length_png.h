// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

// An RGB PNG of a picture that is mostly long runs of one colour (the
// spatial view: thin lines on black), compressed by runs alone: each run of
// equal bytes is one deflate match of distance 1 under deflate's fixed
// codes, every other byte a literal. Measured three times quicker than
// zlib's own run-length setting on the view, at a similar size
// (tests/bench/bench_script_views.sh).

namespace lokatrix {

// The picture, four bytes a pixel (red, green, blue and an alpha that is
// left out), row by row, as PNG bytes.
std::string EncodeRunLengthPng(const std::uint8_t* rgba, int width, int height);

}  // namespace lokatrix
