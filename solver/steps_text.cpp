// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/steps_text.h"

#include <cmath>
#include <string_view>

#include "solver/exact_decimal.h"

namespace lokatrix {

namespace {

// Renders a stored SolutionSteps record as the Hungarian derivation: it only formats, taking each
// result and verdict from the record instead of calculating it again. StepsText joins the lines in
// the order of the calculation and leaves out those whose optional value is empty, then Conclusion
// ends the text according to the stop reason. The helpers dereference those optionals unchecked,
// so the tests in StepsText and a stop reason that agrees with the stored values are what protect
// them. Numbers all go through StepsNumber, so a value looks the same wherever it appears.
constexpr int kStepsDecimals = 6;
// Three bytes in UTF-8, so it has to be a string and cannot be a char.
constexpr std::string_view kMinus = "−";

// The number squared as the formulas write it: a negative one in brackets.
std::string Squared(float value) {
  const std::string number = StepsNumber(value);
  // Without the brackets −2 would read as −2², the negative of a square, instead of (−2)².
  return value < 0 ? "(" + number + ")²" : number + "²";
}

std::string Metres(std::string_view name, float value) {
  return std::string(name) + " = " + StepsNumber(value) + " m";
}

std::string LengthsLine(const SolutionSteps& steps) {
  const TriangleSides& s = steps.sides;
  return "Adatok: " + Metres("AC", s.ac) + "; " + Metres("BC", s.bc) + "; " +
         Metres("OC", steps.oc) + "; " + Metres("PA", s.pa) + "; " + Metres("PB", s.pb) + "; " +
         Metres("PC", s.pc) + "\n";
}

std::string AbLine(const SolutionSteps& steps) {
  const TriangleSides& s = steps.sides;
  // The angle at C is a right angle, so AC = 3 and BC = 4 give √(3² + 4²) = 5.
  return "AB = √(AC² + BC²) = √(" + Squared(s.ac) + " + " + Squared(s.bc) +
         ") = " + StepsNumber(s.ab) + "\n";
}

// The triangles that cannot exist, "a P, A, B és a P, B, C", or empty.
std::string ImpossibleTriangles(const SolutionSteps& steps) {
  std::string named;
  std::string_view last;
  for (std::size_t i = 0; i < kTriangleConditions.size(); ++i) {
    const std::string_view triangle = kTriangleConditions[i].triangle;
    // A held condition means the triangle is impossible. Comparing with the last name alone is
    // enough to name a triangle once only while its conditions stand next to each other in
    // kTriangleConditions.
    if (!steps.conditions[i].held || triangle == last) continue;
    named += (named.empty() ? "a " : " és a ") + std::string(triangle);
    last = triangle;
  }
  return named;
}

std::string ConditionLines(const SolutionSteps& steps) {
  std::string text = "Háromszög-feltételek (ha bármelyik teljesül, az adatok hibásak):\n";
  std::string_view triangle;
  for (std::size_t i = 0; i < kTriangleConditions.size(); ++i) {
    const TriangleCondition& condition = kTriangleConditions[i];
    const ConditionTested& tested = steps.conditions[i];
    if (condition.triangle != triangle) {
      triangle = condition.triangle;
      text += "A " + std::string(triangle) + " háromszög:\n";
    }
    // The verdict is the stored one, so it can differ from what the printed numbers suggest when
    // the sides differ by less than the six decimals show.
    text += "  " + std::string(condition.first_name) + " + " + condition.second_name + " < " +
            condition.third_name + "  (" + StepsNumber(tested.first) + " + " +
            StepsNumber(tested.second) + " < " + StepsNumber(tested.third) +
            "): " + (tested.held ? "teljesül" : "nem teljesül") + "\n";
  }
  return text;
}

// "x = (AC² + (PC² − PA²)) / (2 · AC) = (3² + (5² − 5²)) / (2 · 3)", and
// the value when it was stored.
std::string PlaneDistanceLine(std::string_view name, std::string_view side_name, float side,
                              std::string_view p_side_name, float p_side, float pc,
                              const std::optional<float>& value) {
  const std::string formula = std::string(name) + " = (" + std::string(side_name) + "² + (PC² " +
                              std::string(kMinus) + " " + std::string(p_side_name) + "²)) / (2 · " +
                              std::string(side_name) + ")";
  const std::string numbers = "(" + Squared(side) + " + (" + Squared(pc) + " " +
                              std::string(kMinus) + " " + Squared(p_side) + ")) / (2 · " +
                              StepsNumber(side) + ")";
  // An empty value means the division was never done; an infinite or NaN result is still stored
  // and printed below.
  if (!value) return formula + " = " + numbers + ": az osztó 0, a számítás itt megáll\n";
  return formula + " = " + numbers + " = " + StepsNumber(*value) + "\n";
}

std::string DepthLine(const SolutionSteps& steps) {
  const std::string minus = " " + std::string(kMinus) + " ";
  // Needs x, y and t all set. With PC = 5, x = 1,5 and y = 2 it shows 5² − 1,5² − 2² = 18,75.
  return "t = PC²" + minus + "x²" + minus +
         "y², hat tizedesjegyre lefelé kerekítve: " + Squared(steps.sides.pc) + minus +
         Squared(*steps.x) + minus + Squared(*steps.y) + " = " + StepsNumber(*steps.t) +
         (*steps.t < 0 ? " < 0" : "") + "\n";
}

std::string MirrorLines(const SolutionSteps& steps) {
  const std::string oc = StepsNumber(steps.oc);
  // The root stays symbolic, as √18,75; with OC = 10 the two solutions are 5,669873 and 14,330127.
  const std::string root = "√" + StepsNumber(*steps.t);
  return "z = OC " + std::string(kMinus) + " √t = " + oc + " " + std::string(kMinus) + " " + root +
         " = " + StepsNumber(*steps.z) + "\n" +
         "A másik tükörmegoldás, A, B és C síkja fölött (a képernyő nem mutatja): OC + √t = " + oc +
         " + " + root + " = " + StepsNumber(*steps.mirror_z) + "\n";
}

// The last line: P's position, or why the data are invalid.
std::string Conclusion(const SolutionSteps& steps) {
  switch (steps.stop) {
    case SolutionStop::kSolved:
      return "P(" + StepsNumber(*steps.x) + "; " + StepsNumber(*steps.y) + "; " +
             StepsNumber(*steps.z) + ")\n";
    case SolutionStop::kImpossibleTriangle:
      return "Hibás adatok: " + ImpossibleTriangles(steps) + " háromszög nem létezhet.\n";
    case SolutionStop::kZeroDivisorOfX:
      return "Hibás adatok: x-hez nullával kellene osztani (AC = 0).\n";
    case SolutionStop::kZeroDivisorOfY:
      return "Hibás adatok: y-hoz nullával kellene osztani (BC = 0).\n";
    case SolutionStop::kXNotFinite:
      return "Hibás adatok: x nem véges szám.\n";
    case SolutionStop::kYNotFinite:
      return "Hibás adatok: y nem véges szám.\n";
    case SolutionStop::kDepthNotFinite:
      return "Hibás adatok: t nem véges szám.\n";
    // AC = 3, BC = 4, PA = 2, PB = 3, PC = 2 passes all the triangle conditions, yet x = 1,5 and y
    // = 1,375 give t = −0,140625.
    case SolutionStop::kNegativeDepth:
      return "Hibás adatok: t < 0, így nincs ilyen pont a térben, bár mindhárom háromszög "
             "külön-külön létezhet.\n";
    case SolutionStop::kZNotFinite:
      return "Hibás adatok: z nem véges szám.\n";
  }
  return {};
}

}  // namespace

std::string StepsNumber(float value) {
  if (std::isnan(value)) return "nem szám";
  const std::string sign = value < 0 ? std::string(kMinus) : "";
  if (std::isinf(value)) return sign + "∞";
  // The digits come back without a decimal point, counting millionths: 18.75 gives "18750000".
  std::string millionths = RoundToDecimals(ExactDecimalOf(std::fabs(value)), kStepsDecimals);
  // Pads to at least seven digits so that one is left for the whole part: 0.5 gives "500000", then
  // "0500000", and ends as "0,5".
  if (millionths.size() <= kStepsDecimals)
    millionths.insert(0, kStepsDecimals + 1 - millionths.size(), '0');
  const std::string whole = millionths.substr(0, millionths.size() - kStepsDecimals);
  std::string decimals = millionths.substr(millionths.size() - kStepsDecimals);
  // When the decimals are all zeros the search returns npos, and npos + 1 wraps to 0, so
  // everything is erased and no comma is written.
  decimals.erase(decimals.find_last_not_of('0') + 1);
  return sign + whole + (decimals.empty() ? "" : "," + decimals);
}

std::string StepsText(const SolutionSteps& steps) {
  const TriangleSides& s = steps.sides;
  std::string text = LengthsLine(steps) + AbLine(steps) + ConditionLines(steps);
  // Returns before the sentence below, which says that no condition held.
  if (steps.stop == SolutionStop::kImpossibleTriangle) return text + Conclusion(steps);
  text += "Egyik feltétel sem teljesül: mindhárom háromszög létezhet.\n";
  text += PlaneDistanceLine("x", "AC", s.ac, "PA", s.pa, s.pc, steps.x);
  // The calculation goes on to y only from a finite x; without this test an empty y would be
  // reported as a zero divisor.
  if (steps.x && std::isfinite(*steps.x))
    text += PlaneDistanceLine("y", "BC", s.bc, "PB", s.pb, s.pc, steps.y);
  if (steps.t) text += DepthLine(steps);
  if (steps.z) text += MirrorLines(steps);
  return text + Conclusion(steps);
}

}  // namespace lokatrix
