// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/player/view_snapshot.h"

#include "platform/player/run_length_png.h"
#include "platform/player/safe_write.h"
#include "platform/print/print_colours.h"
#include "spatial_view/projection.h"
#include "spatial_view/raster.h"

namespace lokatrix {

// Starts from the angles of SetView::kStart and replaces yaw and pitch separately, so giving only
// a pitch keeps the starting yaw. The drawing is then rasterised and encoded at the same width and
// height, and WriteViewSnapshot hands the finished bytes to WriteFileSafely.
std::string EncodeViewPng(const EnteredLengths& lengths, const ViewOptions& options) {
  ViewAngles angles = AnglesOf(SetView::kStart);
  if (options.yaw) angles.yaw = *options.yaw;
  if (options.pitch) angles.pitch = *options.pitch;
  const ViewDrawing drawing = DrawView(SceneOf(lengths), angles, options.width, options.height);
  const std::array<Rgb, 16>& palette = options.print ? kPrintPalette : kPalette;
  // Colour 0 of the chosen palette is also passed by itself: FF FF FF when printing.
  return EncodeRunLengthPng(RasterisedView(drawing, palette, palette[0]).data(), options.width,
                            options.height);
}

std::string WriteViewSnapshot(const EnteredLengths& lengths, const ViewOptions& options,
                              const std::string& path) {
  return WriteFileSafely(path, EncodeViewPng(lengths, options));
}

}  // namespace lokatrix
