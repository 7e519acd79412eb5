// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/view_snapshot.h"

#include <png.h>
#include <zlib.h>

#include <vector>

#include "platform/headless/safe_write.h"
#include "spatial_view/projection.h"
#include "spatial_view/raster.h"

namespace lokatrix {

namespace {

// Renders the spatial view of a set of lengths and saves it as a 24-bit PNG. EncodeViewPng settles
// the angles, has the scene drawn and rasterised to four bytes a pixel, and gives that to Encode,
// which writes it row by row through libpng into a string by way of this callback.
// WriteViewSnapshot then stores the string, taking an empty one as an encoding failure.
void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

// A string needs no flushing, but a null pointer would make libpng use its stdio flush, which
// takes the I/O pointer for a FILE.
void FlushNothing(png_structp) {}

// The picture is mostly the black background with thin lines across it:
// zlib's run-length matches over unfiltered rows were the quickest setting
// measured, and the smallest (tests/bench/bench_script_views.sh).
bool Encode(const std::vector<std::uint8_t>& rgba, int width, int height, std::string& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Constructed ahead of setjmp, so that the jump libpng makes on an error cannot pass over it and
  // its memory is freed on return.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, Append, FlushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Four bytes a pixel: at width 100, row 2 starts at byte 800. The cast comes early enough for
    // the whole product to be computed as size_t.
    const std::uint8_t* from = &rgba[4 * static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      // The fourth byte of each source pixel is dropped, as the PNG has no alpha channel.
      row[3 * x] = from[4 * x];
      row[3 * x + 1] = from[4 * x + 1];
      row[3 * x + 2] = from[4 * x + 2];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodeViewPng(const EnteredLengths& lengths, const ViewOptions& options) {
  ViewAngles angles = AnglesOf(SetView::kStart);
  // Each angle is replaced on its own, so giving just a yaw keeps the starting pitch.
  if (options.yaw) angles.yaw = *options.yaw;
  if (options.pitch) angles.pitch = *options.pitch;
  const ViewDrawing drawing = DrawView(SceneOf(lengths), angles, options.width, options.height);
  std::string bytes;
  if (!Encode(RasterisedView(drawing), options.width, options.height, bytes)) return {};
  return bytes;
}

std::string WriteViewSnapshot(const EnteredLengths& lengths, const ViewOptions& options,
                              const std::string& path) {
  const std::string bytes = EncodeViewPng(lengths, options);
  // The failure is passed on as a writer that writes nothing and returns its reason, so
  // WriteFileSafely produces the result in this case too.
  if (bytes.empty())
    return WriteFileSafely(path, [](int) { return std::string("PNG encoding failed"); });
  return WriteFileSafely(path, bytes);
}

}  // namespace lokatrix
