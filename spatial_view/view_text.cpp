// SPDX-License-Identifier: GPL-2.0-or-later
#include "spatial_view/view_text.h"

namespace lokatrix {

namespace {

// The frame's points and the radii are lengths as typed.
std::string Number(double value) { return LengthText(static_cast<float>(value)); }

std::string PointText(const char* name, Vec3 point) {
  return NamedPoint(name, {Number(point.x), Number(point.y), Number(point.z)});
}

// C is named only once the third length, OC, is there, though it then comes before A and B in the
// sentence.
std::string FrameText(const Scene& scene) {
  const int count = scene.lengths.count;
  std::string text = "Térbeli nézet: O(0; 0; 0)";
  if (count >= 3) text += ", " + PointText("C", scene.c);
  if (count >= 1) text += ", " + PointText("A", scene.a);
  if (count >= 2) text += ", " + PointText("B", scene.b);
  return text + ".";
}

// "az A", "a B", "a C": the article as the letter's name is said.
std::string Named(Centre centre, bool first_in_sentence = false) {
  // Indexed by the enum's value, so the columns must keep the order of Centre.
  constexpr const char* kNamed[2][3] = {{"az A", "a B", "a C"}, {"Az A", "A B", "A C"}};
  return kNamed[first_in_sentence ? 1 : 0][static_cast<int>(centre)];
}

std::string SpheresText(const Scene& scene) {
  std::string text;
  for (std::size_t i = 0; i < scene.spheres.size(); ++i) {
    const Sphere& sphere = scene.spheres[i];
    // Three spheres are joined as "..., ... és ...", two by " és " alone. Only the first takes the
    // capital article.
    if (i > 0) text += i + 1 == scene.spheres.size() ? " és " : ", ";
    text += Named(sphere.centre_name, i == 0) + " középpontú, " + Number(sphere.radius) +
            " m sugarú gömb";
  }
  return text;
}

// Callers append case endings straight to the last word ("gömb" + "ön", "gömb" + "öt"), so the
// text must go on ending in "gömb". It stands after SpheresText because from here on the
// function's name hides the type Sphere within this namespace.
std::string Sphere(Centre centre) { return Named(centre) + " középpontú gömb"; }

// The order of the mark's centres matters: in kSphereInside the first lies within the second, and
// in kCirclePassesBy the first shares a circle with C that misses the second.
std::string InvalidText(const InvalidMark& mark) {
  const std::string first = Named(mark.first);
  const std::string second = Named(mark.second);
  switch (mark.kind) {
    case InvalidKind::kSpheresApart:
      return "hibás adatok: " + first + " és " + second + " középpontú gömb távol van egymástól (" +
             mark.condition + ")";
    case InvalidKind::kSphereInside:
      return "hibás adatok: " + Sphere(mark.first) + " " + Sphere(mark.second) + "ön belül van (" +
             mark.condition + ")";
    case InvalidKind::kCirclePassesBy:
      return "hibás adatok: " + first + " és a C középpontú gömb metszésköre elkerüli " +
             Sphere(mark.second) + "öt (t < 0)";
    case InvalidKind::kCentresCoincide:
      return "hibás adatok: " + first + " és " + second + " pont egybeesik (" + mark.condition +
             ")";
    case InvalidKind::kNone:
      break;
  }
  return {};
}

}  // namespace

std::string ViewDescription(const Scene& scene) {
  std::string text = FrameText(scene);
  // FrameText has already closed its sentence with a full stop.
  if (scene.spheres.empty()) return text;
  text += " " + SpheresText(scene);
  if (scene.p_texts && scene.mirror_texts) {
    // Compares the written texts, not the numbers, so two points whose z reads the same are told
    // as one touching point. z is enough, since ViewSolutionOf gives both the same x and y.
    const bool one = scene.p_texts->z == scene.mirror_texts->z;
    text += one ? "; a három gömb egy pontban érinti egymást: " + NamedPoint("P", *scene.p_texts)
                : "; a három gömb két pontban metszi egymást: " + NamedPoint("P", *scene.p_texts) +
                      " és " + NamedPoint("P'", *scene.mirror_texts);
  } else if (scene.invalid.kind != InvalidKind::kNone) {
    // Reached only without a pair of points. With no invalid mark either, the sentence ends after
    // the spheres.
    text += "; " + InvalidText(scene.invalid);
  }
  return text + ".";
}

}  // namespace lokatrix
