// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/view_page.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/print/print_colours.h"
#include "spatial_view/projection.h"
#include "spatial_view/raster.h"
#include "spatial_view/view_text.h"

EM_JS(void, ViewChanged, (const char* description),
      { Module.page.viewChanged(UTF8ToString(description)); });

namespace {

using namespace lokatrix;

// What the view shows and how it is turned, between the script's calls.
struct PageView {
  Scene scene = SceneOf({});
  ViewMotion motion{AnglesOf(SetView::kStart), AnglesOf(SetView::kStart), -kAnimationMs};
  std::vector<std::uint8_t> pixels;
  // The angles of the latest picture: yaw, pitch and zoom.
  double shown[3] = {0, 0, 1};
  // The same of the latest printed picture.
  double printed[3] = {0, 0, 1};
};

PageView& View() {
  static PageView view;
  return view;
}

// The view at the angles, in width x height device pixels of the palette's
// colours, four bytes a pixel as ImageData holds them; the angles are kept
// in held, the buffer until the next picture.
const std::uint8_t* PictureAt(PageView& view, const ViewAngles& angles,
                              const std::array<Rgb, 16>& palette, double (&held)[3], int width,
                              int height) {
  held[0] = angles.yaw;
  held[1] = angles.pitch;
  held[2] = angles.zoom;
  const ViewDrawing drawing = DrawView(view.scene, angles, width, height);
  view.pixels.resize(4 * static_cast<std::size_t>(width) * height);
  RasteriseView(drawing, palette, palette[0], {view.pixels.data(), width, height});
  return view.pixels.data();
}

// The angles now, from which a turn by hand goes on at once.
void HoldAt(PageView& view, const ViewAngles& angles) {
  view.motion = {angles, angles, -kAnimationMs};
}

}  // namespace

namespace lokatrix {

void ShowCalculationInView(const EnteredLengths& lengths) {
  PageView& view = View();
  view.scene = SceneOf(lengths);
  ViewChanged(ViewDescription(view.scene).c_str());
}

}  // namespace lokatrix

// A drag of dx, dy CSS pixels at now_ms (the page's clock).
extern "C" EMSCRIPTEN_KEEPALIVE void lokatrix_view_turn(double dx, double dy, double now_ms) {
  PageView& view = View();
  HoldAt(view, TurnedBy(AnglesAt(view.motion, now_ms), dx, dy));
}

extern "C" EMSCRIPTEN_KEEPALIVE void lokatrix_view_zoom(double factor, double now_ms) {
  PageView& view = View();
  HoldAt(view, ZoomedBy(AnglesAt(view.motion, now_ms), factor));
}

// Turns to a set view (SetView's number: 0 the start, which also undoes the
// zoom), in kAnimationMs unless at_once.
extern "C" EMSCRIPTEN_KEEPALIVE void lokatrix_view_set(int which, double now_ms, int at_once) {
  PageView& view = View();
  const ViewAngles now = AnglesAt(view.motion, now_ms);
  ViewAngles to = AnglesOf(static_cast<SetView>(which < 0 || which > 3 ? 0 : which));
  if (which != 0) to.zoom = now.zoom;
  view.motion = {now, to, at_once != 0 ? now_ms - kAnimationMs : now_ms};
}

// Whether a set view is still being turned to at now_ms.
extern "C" EMSCRIPTEN_KEEPALIVE int lokatrix_view_moving(double now_ms) {
  return Moving(View().motion, now_ms) ? 1 : 0;
}

// The view at now_ms in width x height device pixels; the buffer holds
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* lokatrix_view_draw(int width, int height,
                                                                       double now_ms) {
  PageView& view = View();
  return PictureAt(view, AnglesAt(view.motion, now_ms), kPalette, view.shown, width, height);
}

// The yaw, pitch and zoom of the latest picture.
extern "C" EMSCRIPTEN_KEEPALIVE const double* lokatrix_view_angles() { return View().shown; }

// The view for the printout, at the turn it is held at or turning to, in
// print colours, width x height pixels as lokatrix_view_draw gives them.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* lokatrix_view_print(int width, int height) {
  PageView& view = View();
  return PictureAt(view, view.motion.to, kPrintPalette, view.printed, width, height);
}

// The yaw, pitch and zoom of the latest printed picture.
extern "C" EMSCRIPTEN_KEEPALIVE const double* lokatrix_view_print_angles() {
  return View().printed;
}
