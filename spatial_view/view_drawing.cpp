// SPDX-License-Identifier: GPL-2.0-or-later
#include "spatial_view/view_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "screen/cp437.h"
#include "spatial_view/turns.h"

namespace lokatrix {

namespace {

// Enough that no chord strays a third of a pixel from its circle in a
// picture of 1000 x 750.
constexpr int kOutlineSegments = 72;
constexpr int kLatitudeSegments = 48;
// The circles of latitude drawn on every sphere, in degrees.
constexpr double kLatitudes[] = {-60, -30, 0, 30, 60};
constexpr std::uint8_t kOpaque = 255;
constexpr std::uint8_t kLatitudeAlpha = 120;
constexpr std::uint8_t kPlaneAlpha = 90;

// What one drawing needs as it goes: the projection and the sizes of lines
// and labels in device pixels.
struct Pen {
  Projection projection;
  double unit;  // a line's width, one screen pixel's worth
  int label_scale;
  ViewDrawing* drawing;
};

void Line(Pen& pen, Vec3 from, Vec3 to, Colour colour, std::uint8_t alpha, double width) {
  pen.drawing->lines.push_back({Project(pen.projection, from), Project(pen.projection, to), colour,
                                alpha, static_cast<float>(width * pen.unit)});
}

// Two unit vectors that span the plane perpendicular to normal.
void PlaneOf(Vec3 normal, Vec3& u, Vec3& v) {
  const Vec3 other = std::fabs(normal.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  u = Cross(normal, other);
  u = (1 / Length(u)) * u;
  v = Cross(normal, u);
}

void Circle(Pen& pen, Vec3 centre, Vec3 normal, double radius, int segments, Colour colour,
            std::uint8_t alpha, double width) {
  Vec3 u, v;
  PlaneOf(normal, u, v);
  const auto at = [&](int i) {
    const double angle = 2 * std::numbers::pi * i / segments;
    const SineCosine turn = SinCos(angle);
    return centre + (radius * turn.cosine) * u + (radius * turn.sine) * v;
  };
  Vec3 last = at(0);
  for (int i = 1; i <= segments; ++i) {
    const Vec3 next = at(i);
    Line(pen, last, next, colour, alpha, width);
    last = next;
  }
}

void Label(Pen& pen, PicturePoint at, std::string text, Colour colour) {
  pen.drawing->labels.push_back({at, std::move(text), colour});
}

// A label just right of and below a point of space.
void LabelBeside(Pen& pen, Vec3 point, std::string text, Colour colour) {
  const PicturePoint at = Project(pen.projection, point);
  const double gap = 3.0 * pen.label_scale;
  Label(pen, {at.x + gap, at.y + gap}, std::move(text), colour);
}

// A label's width in cells: its characters, not its bytes.
std::size_t CharactersIn(const std::string& utf8) {
  std::size_t count = 0;
  for (const char byte : utf8)
    count += IsUtf8Continuation(static_cast<unsigned char>(byte)) ? 0 : 1;
  return count;
}

Colour ColourOf(Centre centre) { return kSphereColours[static_cast<int>(centre)]; }

const Sphere* SphereAround(const Scene& scene, Centre centre) {
  for (const Sphere& sphere : scene.spheres)
    if (sphere.centre_name == centre) return &sphere;
  return nullptr;
}

void DrawAxesAndPlane(Pen& pen, const Scene& scene, const SpaceBox& box) {
  const double reach = std::max(1.0, 0.05 * Length(box.high - box.low));
  const Vec3 ends[3] = {{std::max(box.high.x, 0.0) + reach, 0, 0},
                        {0, std::max(box.high.y, 0.0) + reach, 0},
                        {0, 0, std::max(box.high.z, 0.0) + reach}};
  const char* names[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    Line(pen, scene.o, ends[i], kDarkGrey, kOpaque, 1);
    LabelBeside(pen, ends[i], names[i], kLightGrey);
  }
  if (scene.lengths.count < 3) return;
  // The plane of A, B and C over the box, lightly.
  const double z = scene.c.z;
  const Vec3 corners[4] = {{box.low.x, box.low.y, z},
                           {box.high.x, box.low.y, z},
                           {box.high.x, box.high.y, z},
                           {box.low.x, box.high.y, z}};
  for (int i = 0; i < 4; ++i)
    Line(pen, corners[i], corners[(i + 1) % 4], kDarkGrey, kPlaneAlpha, 1);
}

void DrawFrame(Pen& pen, const Scene& scene) {
  const int count = scene.lengths.count;
  if (count >= 1) Line(pen, scene.a, scene.c, kLightGrey, kOpaque, 1);
  if (count >= 2) Line(pen, scene.b, scene.c, kLightGrey, kOpaque, 1);
  if (count >= 3) Line(pen, scene.c, scene.o, kLightBlue, kOpaque, 1);
}

void DrawSphere(Pen& pen, const Sphere& sphere, Colour outline, double width) {
  const Colour colour = ColourOf(sphere.centre_name);
  for (const double latitude : kLatitudes) {
    const double angle = latitude * std::numbers::pi / 180;
    const SineCosine turn = SinCos(angle);
    Circle(pen, sphere.centre + Vec3{0, 0, sphere.radius * turn.sine}, {0, 0, 1},
           sphere.radius * turn.cosine, kLatitudeSegments, colour, kLatitudeAlpha, 1);
  }
  Circle(pen, sphere.centre, pen.projection.eye, sphere.radius, kOutlineSegments, outline, kOpaque,
         width);
}

// A sphere's label beside its outline, on the side away from the middle of
// the centres, so that the three labels keep apart.
void LabelSphere(Pen& pen, const Scene& scene, const Sphere& sphere) {
  Vec3 middle{0, 0, 0};
  for (const Sphere& each : scene.spheres)
    middle = middle + (1.0 / scene.spheres.size()) * each.centre;
  const PicturePoint centre = Project(pen.projection, sphere.centre);
  const PicturePoint from = Project(pen.projection, middle);
  double dx = centre.x - from.x, dy = centre.y - from.y;
  const double away = std::sqrt(dx * dx + dy * dy);
  if (away < 1) {
    // Centres that coincide in the picture: each label a way of its own.
    const double angle = std::numbers::pi * (0.25 + 0.5 * static_cast<int>(sphere.centre_name));
    const SineCosine turn = SinCos(angle);
    dx = turn.cosine;
    dy = -turn.sine;
  } else {
    dx /= away;
    dy /= away;
  }
  const std::string text = std::string("P") + NameOf(sphere.centre_name) + " = " +
                           LengthText(static_cast<float>(sphere.radius)) + " m";
  const double reach = sphere.radius * pen.projection.scale + 4.0 * pen.label_scale;
  const double text_width = 8.0 * pen.label_scale * CharactersIn(text);
  const double x = centre.x + dx * reach - (dx < 0 ? text_width : 0);
  const double y = centre.y + dy * reach - 8.0 * pen.label_scale;
  Label(pen, {x, y}, text, ColourOf(sphere.centre_name));
}

bool Marked(const Scene& scene, Centre centre) {
  const InvalidMark& mark = scene.invalid;
  switch (mark.kind) {
    case InvalidKind::kSpheresApart:
    case InvalidKind::kSphereInside:
      return centre == mark.first || centre == mark.second;
    case InvalidKind::kCirclePassesBy:
      return centre == mark.second;
    default:
      return false;
  }
}

void DrawInvalid(Pen& pen, const Scene& scene) {
  const InvalidMark& mark = scene.invalid;
  if (mark.kind == InvalidKind::kNone) return;
  if (mark.kind == InvalidKind::kSpheresApart) {
    // The gap between the two spheres along the line of their centres.
    const Sphere* first = SphereAround(scene, mark.first);
    const Sphere* second = SphereAround(scene, mark.second);
    const Vec3 between = second->centre - first->centre;
    const double d = Length(between);
    if (d > 0) {
      const Vec3 along = (1 / d) * between;
      Line(pen, first->centre + first->radius * along, second->centre - second->radius * along,
           kInvalidColour, kOpaque, 2.5);
    }
  }
  if (mark.kind == InvalidKind::kCirclePassesBy) {
    for (const SpaceCircle& circle : scene.meetings) {
      if (circle.first == mark.first && circle.second == Centre::kC)
        Circle(pen, circle.centre, circle.normal, circle.radius, kOutlineSegments, kMeetingColour,
               kOpaque, 2.5);
    }
  }
  if (mark.kind == InvalidKind::kCentresCoincide) {
    const double ring = 8.0 * pen.label_scale / pen.projection.scale;
    Circle(pen, PointOf(scene, mark.first), pen.projection.eye, ring, kLatitudeSegments,
           kInvalidColour, kOpaque, 2);
  }
  Label(pen, {4.0 * pen.label_scale, 4.0 * pen.label_scale}, "Hibás adatok: " + mark.condition,
        kInvalidColour);
}

// P's label below its cross, P''s above, so that the two stay apart where
// one hides the other.
void DrawPoint(Pen& pen, Vec3 point, const std::string& name, const PointTexts& texts, bool above) {
  const PicturePoint at = Project(pen.projection, point);
  const double arm = 4.0 * pen.label_scale;
  const float width = static_cast<float>(1.5 * pen.unit);
  pen.drawing->lines.push_back({{at.x - arm, at.y}, {at.x + arm, at.y}, kWhite, kOpaque, width});
  pen.drawing->lines.push_back({{at.x, at.y - arm}, {at.x, at.y + arm}, kWhite, kOpaque, width});
  const double gap = 3.0 * pen.label_scale;
  const double top = above ? at.y - gap - 16.0 * pen.label_scale : at.y + gap;
  Label(pen, {at.x + gap, top}, NamedPoint(name, texts), kWhite);
}

// Points that one hides in the picture (A behind C from the front) would
// have their labels on top of each other: a later label moves down, a line
// at a time, until it is clear of the earlier ones.
void SpreadLabels(ViewDrawing& drawing) {
  constexpr int kMostMoves = 4;
  std::vector<ViewLabel>& labels = drawing.labels;
  const double height = 16.0 * drawing.label_scale;
  std::vector<double> widths;
  for (const ViewLabel& label : labels)
    widths.push_back(8.0 * drawing.label_scale * CharactersIn(label.text));
  const auto overlap = [&](std::size_t i, std::size_t j) {
    const PicturePoint a = labels[i].at, b = labels[j].at;
    return a.x < b.x + widths[j] && b.x < a.x + widths[i] && a.y < b.y + height &&
           b.y < a.y + height;
  };
  for (std::size_t i = 1; i < labels.size(); ++i) {
    for (int move = 0; move < kMostMoves; ++move) {
      bool clear = true;
      for (std::size_t j = 0; j < i && clear; ++j) clear = !overlap(i, j);
      if (clear) break;
      labels[i].at.y += height;
    }
  }
}

}  // namespace

std::vector<unsigned char> LabelCodes(std::string_view utf8) {
  std::vector<unsigned char> codes;
  while (!utf8.empty()) {
    const char32_t c = TakeUtf8(utf8);
    const int code = c == U'−' ? '-' : Cp437FromUnicode(c);
    codes.push_back(code > 0 ? static_cast<unsigned char>(code) : '?');
  }
  return codes;
}

int LabelScaleFor(int height) { return std::max(1, (height + 120) / 480); }

ViewDrawing DrawView(const Scene& scene, const ViewAngles& angles, int width, int height) {
  ViewDrawing drawing;
  drawing.width = width;
  drawing.height = height;
  drawing.label_scale = LabelScaleFor(height);
  const SpaceBox box = BoxOf(scene);
  Pen pen{ProjectionOf(box, angles, width, height), std::max(1.0, height / 480.0),
          drawing.label_scale, &drawing};
  DrawAxesAndPlane(pen, scene, box);
  DrawFrame(pen, scene);
  for (const Sphere& sphere : scene.spheres) {
    const bool marked = Marked(scene, sphere.centre_name);
    DrawSphere(pen, sphere, marked ? kInvalidColour : ColourOf(sphere.centre_name),
               marked ? 2.5 : 1.5);
  }
  for (const SpaceCircle& circle : scene.meetings)
    Circle(pen, circle.centre, circle.normal, circle.radius, kOutlineSegments, kMeetingColour,
           kOpaque, 1.5);
  DrawInvalid(pen, scene);
  if (scene.p && scene.p_texts) DrawPoint(pen, *scene.p, "P", *scene.p_texts, false);
  if (scene.mirror && scene.mirror_texts)
    DrawPoint(pen, *scene.mirror, "P'", *scene.mirror_texts, true);
  const int count = scene.lengths.count;
  LabelBeside(pen, scene.o, "O", kWhite);
  if (count >= 1) LabelBeside(pen, scene.a, "A", kWhite);
  if (count >= 2) LabelBeside(pen, scene.b, "B", kWhite);
  if (count >= 1) LabelBeside(pen, scene.c, "C", kWhite);
  for (const Sphere& sphere : scene.spheres) LabelSphere(pen, scene, sphere);
  SpreadLabels(drawing);
  return drawing;
}

}  // namespace lokatrix
