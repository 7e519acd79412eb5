// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/steps_text.h"

#include <cmath>
#include <string_view>

#include "solver/exact_decimal.h"

namespace lokatrix {

namespace {

constexpr std::string_view kMinus = " − ";
constexpr int kAnswerDecimals = 3;

std::string Typed(const ExactSolution& s, Side side) { return LengthOf(s, side).text; }

// A computed value in a formula: as ShownNumber, a negative one in
// brackets, squared or not.
std::string InFormula(const ExactNumber& value, bool squared) {
  const std::string number = ShownNumber(value);
  if (!squared) return number;
  return SignOf(value) < 0 ? "(" + number + ")²" : number + "²";
}

bool Exact(const ExactNumber& value) { return HasAtMostDecimals(value, 4); }

std::string LengthsLine(const ExactSolution& s) {
  static constexpr const char* kNames[] = {"AC", "BC", "OC", "PA", "PB", "PC"};
  std::string line = "Adatok: ";
  for (std::size_t i = 0; i < s.lengths.size(); ++i)
    line += (i == 0 ? "" : "; ") + std::string(kNames[i]) + " = " + s.lengths[i].text + " m";
  return line + "\n";
}

std::string AbLine(const ExactSolution& s) {
  const ExactNumber squared = {s.ab.radicand, 0, s.ab.denominator * s.ab.denominator, 0};
  std::string line =
      "AB = √(AC² + BC²) = √(" + Typed(s, Side::kAC) + "² + " + Typed(s, Side::kBC) + "²)";
  if (Exact(squared)) line += " = √" + ShownNumber(squared);
  return line + " " + ShownValue(s.ab) + "\n";
}

// "PA + PB ≥ AB: 5 + 5 ≥ 5 ✓": the inequality in the typed numbers. Where
// AB has no exact short decimal, the squares are compared instead, as the
// calculation decides it: AB² = AC² + BC² is exact.
std::string InequalityLine(const ExactSolution& s, const TriangleInequality& q, bool holds) {
  const auto name = [](Side side) { return std::string(SideName(side)); };
  const auto number = [&s](Side side) {
    return side == Side::kAB ? ShownNumber(s.ab) : Typed(s, side);
  };
  const std::string mark = holds ? " ✓\n" : " ✗\n";
  const std::string inequality = name(q.first) + " + " + name(q.second) + " ≥ " + name(q.third);
  const bool with_ab = q.first == Side::kAB || q.second == Side::kAB || q.third == Side::kAB;
  if (!with_ab || Exact(s.ab))
    return "  " + inequality + ": " + number(q.first) + " + " + number(q.second) + " ≥ " +
           number(q.third) + mark;
  const std::string squares = Typed(s, Side::kAC) + "² + " + Typed(s, Side::kBC) + "²";
  if (q.third == Side::kAB)
    return "  " + inequality + " ⇔ (" + name(q.first) + " + " + name(q.second) +
           ")² ≥ AC² + BC²: (" + number(q.first) + " + " + number(q.second) + ")² ≥ " + squares +
           mark;
  const Side other = q.first == Side::kAB ? q.second : q.first;
  if (LengthOf(s, q.third).units <= LengthOf(s, other).units)
    return "  " + inequality + ", mert " + name(q.third) + " ≤ " + name(other) + ": " +
           number(q.third) + " ≤ " + number(other) + mark;
  return "  " + inequality + " ⇔ (" + name(q.third) + " − " + name(other) + ")² ≤ AC² + BC²: (" +
         number(q.third) + " − " + number(other) + ")² ≤ " + squares + mark;
}

std::string InequalityLines(const ExactSolution& s) {
  std::string text = "Háromszög-egyenlőtlenségek:\n";
  for (int triangle = 0; triangle < kTriangles; ++triangle) {
    text += "A " + std::string(kTriangleNames[triangle]) + " háromszög:\n";
    for (int i = 0; i < kInequalitiesPerTriangle; ++i) {
      const std::size_t index = static_cast<std::size_t>(triangle * kInequalitiesPerTriangle + i);
      text += InequalityLine(s, kTriangleInequalities[index], s.inequalities[index]);
    }
  }
  return text;
}

// "a PAB és a PBC": the triangles that cannot exist.
std::string MissingTriangles(const ExactSolution& s) {
  std::string named;
  for (int triangle = 0; triangle < kTriangles; ++triangle) {
    if (TriangleExists(s, triangle)) continue;
    named += (named.empty() ? "a " : " és a ") + std::string(kTriangleNames[triangle]);
  }
  return named;
}

// "x = (AC² + PC² − PA²) / (2 · AC) = (3² + 5² − 5²) / (2 · 3) = 1,5", or
// where the divisor is zero, the formula and that.
std::string PlaneDistanceLine(const ExactSolution& s, std::string_view name, Side side, Side p_side,
                              const std::optional<ExactNumber>& value) {
  const std::string side_name = SideName(side);
  const std::string formula = std::string(name) + " = (" + side_name + "² + PC²" +
                              std::string(kMinus) + SideName(p_side) + "²) / (2 · " + side_name +
                              ")";
  const std::string numbers = "(" + Typed(s, side) + "² + " + Typed(s, Side::kPC) + "²" +
                              std::string(kMinus) + Typed(s, p_side) + "²) / (2 · " +
                              Typed(s, side) + ")";
  if (!value) return formula + " = " + numbers + ": az osztó 0\n";
  return formula + " = " + numbers + " " + ShownValue(*value) + "\n";
}

// t in the shown numbers where x and y are exact; else computed with their
// exact values, which a rounded x and y would not give.
std::string DepthLine(const ExactSolution& s) {
  const std::string formula = "t = PC²" + std::string(kMinus) + "x²" + std::string(kMinus) + "y²";
  const std::string below = SignOf(*s.t) < 0 ? " < 0" : "";
  if (Exact(*s.x) && Exact(*s.y))
    return formula + " = " + Typed(s, Side::kPC) + "²" + std::string(kMinus) +
           InFormula(*s.x, true) + std::string(kMinus) + InFormula(*s.y, true) + " " +
           ShownValue(*s.t) + below + "\n";
  return formula + " " + ShownValue(*s.t) + below + " (x és y pontos értékével számolva)\n";
}

// z = OC − √t, or its mirror OC + √t.
std::string HeightLine(const ExactSolution& s, std::string_view start, std::string_view sign,
                       const ExactNumber& value) {
  const std::string formula = std::string(start) + "OC " + std::string(sign) + " √t";
  if (!Exact(*s.t)) return formula + " " + ShownValue(value) + " (t pontos értékével számolva)\n";
  return formula + " = " + s.lengths[2].text + " " + std::string(sign) + " √" + ShownNumber(*s.t) +
         " " + ShownValue(value) + "\n";
}

std::string Point(const std::string& x, const std::string& y, const std::string& z) {
  return "(" + x + "; " + y + "; " + z + ")";
}

std::string AnswerLine(const ExactSolution& s) {
  const std::string x = AnswerNumber(*s.x);
  const std::string y = AnswerNumber(*s.y);
  return "P" + Point(x, y, AnswerNumber(*s.z)) +
         ", három tizedesjegyre kerekítve; a másik tükörmegoldás: " +
         Point(x, y, AnswerNumber(*s.mirror_z)) + "\n";
}

std::string Conclusion(const ExactSolution& s) {
  switch (s.stop) {
    case ExactStop::kSolved:
      return AnswerLine(s);
    case ExactStop::kImpossibleTriangle:
      return "Hibás adatok: " + MissingTriangles(s) + " háromszög nem létezik.\n";
    case ExactStop::kZeroAc:
      return "Hibás adatok: AC = 0, így A és C egybeesik, és x-et nem lehet kiszámítani "
             "(nullával kellene osztani).\n";
    case ExactStop::kZeroBc:
      return "Hibás adatok: BC = 0, így B és C egybeesik, és y-t nem lehet kiszámítani "
             "(nullával kellene osztani).\n";
    case ExactStop::kNegativeDepth:
      return "Hibás adatok: t < 0, így nincs ilyen pont a térben, bár mindhárom háromszög "
             "létezik.\n";
  }
  return {};
}

std::string ExactSteps(const ExactSolution& s) {
  std::string text = LengthsLine(s) + AbLine(s) + InequalityLines(s);
  if (s.stop == ExactStop::kImpossibleTriangle) return text + Conclusion(s);
  text += "Mindhárom háromszög létezik.\n";
  text += PlaneDistanceLine(s, "x", Side::kAC, Side::kPA, s.x);
  if (s.x) text += PlaneDistanceLine(s, "y", Side::kBC, Side::kPB, s.y);
  if (s.t) text += DepthLine(s);
  if (s.z) {
    text += HeightLine(s, "z = ", "−", *s.z);
    text += HeightLine(s,
                       "A másik tükörmegoldás, A, B és C síkja fölött (a képernyő nem "
                       "mutatja): ",
                       "+", *s.mirror_z);
  }
  return text + Conclusion(s);
}

// A coordinate as the screen rounds it, half away from zero on the exact
// single, written as the answers are.
std::string ScreenNumber(float value) {
  const ExactInteger magnitude(RoundToDecimals(ExactDecimalOf(std::fabs(value)), kAnswerDecimals));
  return DecimalText(value < 0 ? ExactInteger(-magnitude) : magnitude, kAnswerDecimals, false);
}

std::optional<ExactSolution> ExactOf(const SolutionSteps& screen) {
  const TriangleSides& s = screen.sides;
  return SolveExactly(s.ac, s.bc, screen.oc, s.pa, s.pb, s.pc);
}

}  // namespace

std::string ScreenNote(const ExactSolution& exact, const SolutionSteps& screen) {
  const bool exact_solved = exact.stop == ExactStop::kSolved;
  const bool screen_solved = screen.stop == SolutionStop::kSolved;
  if (!exact_solved && !screen_solved) return {};
  std::string shown = "Hibás adatok";
  if (screen_solved) {
    const std::string x = ScreenNumber(*screen.x);
    const std::string y = ScreenNumber(*screen.y);
    const std::string z = ScreenNumber(*screen.z);
    if (exact_solved && x == AnswerNumber(*exact.x) && y == AnswerNumber(*exact.y) &&
        z == AnswerNumber(*exact.z))
      return {};
    shown = "P" + Point(x, y, z);
  }
  return "A képernyőn ez áll: " + shown + ". " + kScreenReason;
}

std::string StepsText(const SolutionSteps& screen) {
  const std::optional<ExactSolution> exact = ExactOf(screen);
  if (!exact)
    return "A hosszak között van olyan, amelyet a beviteli mező nem ad (legfeljebb hat "
           "karakter), így nincs levezetés.\n";
  const std::string note = ScreenNote(*exact, screen);
  return ExactSteps(*exact) + (note.empty() ? "" : note + "\n");
}

std::vector<std::string> AnswerLines(const SolutionSteps& screen) {
  const std::optional<ExactSolution> exact = ExactOf(screen);
  if (!exact) return {};
  std::vector<std::string> lines;
  if (exact->stop == ExactStop::kSolved) {
    lines = {"x = " + AnswerNumber(*exact->x) + " m", "y = " + AnswerNumber(*exact->y) + " m",
             "z = " + AnswerNumber(*exact->z) + " m"};
  } else {
    lines = {"Hibás adatok"};
  }
  const std::string note = ScreenNote(*exact, screen);
  if (!note.empty()) lines.push_back(note);
  return lines;
}

}  // namespace lokatrix
