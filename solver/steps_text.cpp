// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/steps_text.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "solver/exact_decimal.h"

namespace lokatrix {

namespace {

constexpr int kAnswerDecimals = 3;

// The pattern with each "%" and the digit or letter after it replaced by
// that value ("%0" the first, "%a" the eleventh), appended to the text.
// Every line is put together by this one function from a pattern: strings
// joined in place would each be compiled into the page on their own.
void Put(std::string& text, std::string_view pattern,
         std::initializer_list<std::string_view> values) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      text += pattern[i];
      continue;
    }
    const char key = pattern[++i];
    const auto index = static_cast<std::size_t>(key <= '9' ? key - '0' : key - 'a' + 10);
    if (index < values.size()) text += values.begin()[index];
  }
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  Put(text, pattern, values);
  return text;
}

const std::string& Typed(const ExactSolution& s, Side side) { return LengthOf(s, side).text; }

bool Exact(const ExactNumber& value) { return HasAtMostDecimals(value, 4); }

// A computed value in a formula, squared: a negative one in brackets.
std::string Squared(const ExactNumber& value) {
  return Fill(SignOf(value) < 0 ? "(%0)²" : "%0²", {ShownNumber(value)});
}

void LengthsLine(std::string& text, const ExactSolution& s) {
  const auto& l = s.lengths;
  return Put(text, "Adatok: AC = %0 m; BC = %1 m; OC = %2 m; PA = %3 m; PB = %4 m; PC = %5 m\n",
             {l[0].text, l[1].text, l[2].text, l[3].text, l[4].text, l[5].text});
}

void AbLine(std::string& text, const ExactSolution& s) {
  const ExactNumber squared = {s.ab.radicand, 0, s.ab.denominator * s.ab.denominator, 0};
  return Put(text,
             Exact(squared) ? "AB = √(AC² + BC²) = √(%0² + %1²) = √%2 %3\n"
                            : "AB = √(AC² + BC²) = √(%0² + %1²) %3\n",
             {Typed(s, Side::kAC), Typed(s, Side::kBC), Exact(squared) ? ShownNumber(squared) : "",
              ShownValue(s.ab)});
}

// "PA + PB ≥ AB: 5 + 5 ≥ 5 ✓": the inequality in the typed numbers. Where
// AB has no exact short decimal, the squares are compared instead, as the
// calculation decides it: AB² = AC² + BC² is exact. The patterns' values:
// the side beside AB, the three sides' names and numbers, AC and BC, the
// mark, and the number of the side beside AB.
void InequalityLine(std::string& text, const ExactSolution& s, const TriangleInequality& q,
                    bool holds) {
  const std::string ab = ShownNumber(s.ab);
  const auto number = [&s, &ab](Side side) -> std::string_view {
    return side == Side::kAB ? ab : Typed(s, side);
  };
  const bool with_ab = q.first == Side::kAB || q.second == Side::kAB || q.third == Side::kAB;
  // The side beside AB, when AB is a summand.
  const Side other = q.first == Side::kAB ? q.second : q.first;
  std::string_view pattern = "  %1 + %2 ≥ %3: %4 + %5 ≥ %6 %9\n";
  if (with_ab && !Exact(s.ab)) {
    if (q.third == Side::kAB) {
      pattern = "  %1 + %2 ≥ %3 ⇔ (%1 + %2)² ≥ AC² + BC²: (%4 + %5)² ≥ %7² + %8² %9\n";
    } else if (LengthOf(s, q.third).units <= LengthOf(s, other).units) {
      pattern = "  %1 + %2 ≥ %3, mert %3 ≤ %0: %6 ≤ %a %9\n";
    } else {
      pattern = "  %1 + %2 ≥ %3 ⇔ (%3 − %0)² ≤ AC² + BC²: (%6 − %a)² ≤ %7² + %8² %9\n";
    }
  }
  return Put(text, pattern,
             {SideName(other), SideName(q.first), SideName(q.second), SideName(q.third),
              number(q.first), number(q.second), number(q.third), Typed(s, Side::kAC),
              Typed(s, Side::kBC), holds ? "✓" : "✗", number(other)});
}

void InequalityLines(std::string& text, const ExactSolution& s) {
  text += "Háromszög-egyenlőtlenségek:\n";
  for (int triangle = 0; triangle < kTriangles; ++triangle) {
    Put(text, "A %0 háromszög:\n", {kTriangleNames[triangle]});
    for (int i = 0; i < kInequalitiesPerTriangle; ++i) {
      const std::size_t index = static_cast<std::size_t>(triangle * kInequalitiesPerTriangle + i);
      InequalityLine(text, s, kTriangleInequalities[index], s.inequalities[index]);
    }
  }
}

// "a PAB és a PBC": the triangles that cannot exist.
std::string MissingTriangles(const ExactSolution& s) {
  std::string named;
  for (int triangle = 0; triangle < kTriangles; ++triangle) {
    if (!TriangleExists(s, triangle))
      named += Fill(named.empty() ? "a %0" : " és a %0", {kTriangleNames[triangle]});
  }
  return named;
}

// "x = (AC² + PC² − PA²) / (2 · AC) = (3² + 5² − 5²) / (2 · 3) = 1,5", or
// where the divisor is zero, the formula and that.
void PlaneDistanceLine(std::string& text, const ExactSolution& s, std::string_view name, Side side,
                       Side p_side, const std::optional<ExactNumber>& value) {
  return Put(text,
             value
                 ? "%0 = (%1² + PC² − %2²) / (2 · %1) = (%3² + %4² − %5²) / (2 · %3) %6\n"
                 : "%0 = (%1² + PC² − %2²) / (2 · %1) = (%3² + %4² − %5²) / (2 · %3): az osztó 0\n",
             {name, SideName(side), SideName(p_side), Typed(s, side), Typed(s, Side::kPC),
              Typed(s, p_side), value ? ShownValue(*value) : ""});
}

// t in the shown numbers where x and y are exact; else computed with their
// exact values, which a rounded x and y would not give.
void DepthLine(std::string& text, const ExactSolution& s) {
  const std::string_view below = SignOf(*s.t) < 0 ? " < 0" : "";
  if (Exact(*s.x) && Exact(*s.y))
    return Put(text, "t = PC² − x² − y² = %0² − %1 − %2 %3%4\n",
               {Typed(s, Side::kPC), Squared(*s.x), Squared(*s.y), ShownValue(*s.t), below});
  return Put(text, "t = PC² − x² − y² %0%1 (x és y pontos értékével számolva)\n",
             {ShownValue(*s.t), below});
}

// z = OC − √t, or its mirror OC + √t, after the start of the line.
void HeightLine(std::string& text, const ExactSolution& s, std::string_view start,
                std::string_view sign, const ExactNumber& value) {
  if (!Exact(*s.t))
    return Put(text, "%0OC %1 √t %2 (t pontos értékével számolva)\n",
               {start, sign, ShownValue(value)});
  return Put(text, "%0OC %1 √t = %2 %1 √%3 %4\n",
             {start, sign, s.lengths[2].text, ShownNumber(*s.t), ShownValue(value)});
}

void AnswerLine(std::string& text, const ExactSolution& s) {
  const std::string x = AnswerNumber(*s.x);
  const std::string y = AnswerNumber(*s.y);
  return Put(
      text,
      "P(%0; %1; %2), három tizedesjegyre kerekítve; P tükörképe az ABC síkra: (%0; %1; %3)\n",
      {x, y, AnswerNumber(*s.z), AnswerNumber(*s.mirror_z)});
}

void Conclusion(std::string& text, const ExactSolution& s) {
  switch (s.stop) {
    case ExactStop::kSolved:
      return AnswerLine(text, s);
    case ExactStop::kImpossibleTriangle:
      return Put(text, "Hibás adatok: %0 háromszög nem létezik.\n", {MissingTriangles(s)});
    case ExactStop::kZeroAc:
      text +=
          "Hibás adatok: AC = 0, így A és C egybeesik, és x-et nem lehet kiszámítani "
          "(nullával kellene osztani).\n";
      return;
    case ExactStop::kZeroBc:
      text +=
          "Hibás adatok: BC = 0, így B és C egybeesik, és y-t nem lehet kiszámítani "
          "(nullával kellene osztani).\n";
      return;
    case ExactStop::kNegativeDepth:
      text +=
          "Hibás adatok: t < 0, így nincs ilyen pont a térben, bár mindhárom háromszög "
          "létezik.\n";
      return;
  }
}

void ExactSteps(std::string& text, const ExactSolution& s) {
  LengthsLine(text, s);
  AbLine(text, s);
  InequalityLines(text, s);
  if (s.stop != ExactStop::kImpossibleTriangle) {
    text += "Mindhárom háromszög létezik.\n";
    PlaneDistanceLine(text, s, "x", Side::kAC, Side::kPA, s.x);
    if (s.x) PlaneDistanceLine(text, s, "y", Side::kBC, Side::kPB, s.y);
    if (s.t) DepthLine(text, s);
    if (s.z) {
      HeightLine(text, s, "z = ", "−", *s.z);
      HeightLine(text, s,
                 "A másik megoldás, P tükörképe az ABC síkra (a képernyő nem mutatja): ", "+",
                 *s.mirror_z);
    }
  }
  Conclusion(text, s);
}

// A coordinate as the screen rounds it, half away from zero on the exact
// single, written as the answers are.
std::string ScreenNumber(float value) {
  const ExactInteger magnitude =
      IntegerOfDigits(RoundToDecimals(ExactDecimalOf(std::fabs(value)), kAnswerDecimals));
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
    shown = Fill("P(%0; %1; %2)", {x, y, z});
  }
  return Fill("A képernyőn ez áll: %0. %1", {shown, kScreenReason});
}

std::string StepsText(const SolutionSteps& screen) {
  const std::optional<ExactSolution> exact = ExactOf(screen);
  if (!exact)
    return "A hosszak között van olyan, amelyet a beviteli mező nem ad (legfeljebb hat "
           "karakter), így nincs levezetés.\n";
  std::string text;
  ExactSteps(text, *exact);
  const std::string note = ScreenNote(*exact, screen);
  if (!note.empty()) Put(text, "%0\n", {note});
  return text;
}

std::vector<std::string> AnswerLines(const SolutionSteps& screen) {
  const std::optional<ExactSolution> exact = ExactOf(screen);
  if (!exact) return {};
  std::vector<std::string> lines;
  if (exact->stop == ExactStop::kSolved) {
    lines = {Fill("x = %0 m", {AnswerNumber(*exact->x)}),
             Fill("y = %0 m", {AnswerNumber(*exact->y)}),
             Fill("z = %0 m", {AnswerNumber(*exact->z)})};
  } else {
    lines = {"Hibás adatok"};
  }
  const std::string note = ScreenNote(*exact, screen);
  if (!note.empty()) lines.push_back(note);
  return lines;
}

}  // namespace lokatrix
