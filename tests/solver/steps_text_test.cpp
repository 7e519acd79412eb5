// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/steps_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solve_position.h"

namespace lokatrix {
namespace {

// The worked example, whole: exact values with "=", rounded ones with "≈",
// the answers to three decimals.
TEST(StepsText, WorkedExample) {
  // The whole text is compared at once, so the order of the lines, the spaces and the final
  // newline all count. A literal without \n runs on into the next one, so the two long passages
  // about the mirror image are one line each. The numbers here carry a decimal comma.
  EXPECT_EQ(StepsText(SolvePositionSteps(3, 4, 10, 5, 5, 5)),
            "Adatok: AC = 3 m; BC = 4 m; OC = 10 m; PA = 5 m; PB = 5 m; PC = 5 m\n"
            "AB = √(AC² + BC²) = √(3² + 4²) = √25 = 5\n"
            "Háromszög-egyenlőtlenségek:\n"
            "A PAB háromszög:\n"
            "  PA + PB ≥ AB: 5 + 5 ≥ 5 ✓\n"
            "  PA + AB ≥ PB: 5 + 5 ≥ 5 ✓\n"
            "  PB + AB ≥ PA: 5 + 5 ≥ 5 ✓\n"
            "A PAC háromszög:\n"
            "  PA + PC ≥ AC: 5 + 5 ≥ 3 ✓\n"
            "  PA + AC ≥ PC: 5 + 3 ≥ 5 ✓\n"
            "  PC + AC ≥ PA: 5 + 3 ≥ 5 ✓\n"
            "A PBC háromszög:\n"
            "  PB + PC ≥ BC: 5 + 5 ≥ 4 ✓\n"
            "  PB + BC ≥ PC: 5 + 4 ≥ 5 ✓\n"
            "  PC + BC ≥ PB: 5 + 4 ≥ 5 ✓\n"
            "Mindhárom háromszög létezik.\n"
            "x = (AC² + PC² − PA²) / (2 · AC) = (3² + 5² − 5²) / (2 · 3) = 1,5\n"
            "y = (BC² + PC² − PB²) / (2 · BC) = (4² + 5² − 5²) / (2 · 4) = 2\n"
            "t = PC² − x² − y² = 5² − 1,5² − 2² = 18,75\n"
            "z = OC − √t = 10 − √18,75 ≈ 5,6699\n"
            "A másik megoldás, P tükörképe az ABC síkra (a képernyő nem mutatja): "
            "OC + √t = 10 + √18,75 ≈ 14,3301\n"
            "P(1,500; 2,000; 5,670), három tizedesjegyre kerekítve; P tükörképe az ABC síkra: "
            "(1,500; 2,000; 14,330)\n");
}

// Where the calculation stops, the text stops, with the reason; nothing
// after the stop is shown.
struct StopCase {
  const char* name;
  // Same order as the parameters of SolvePositionSteps. All six are floats, so two swapped values
  // would still compile.
  float ac, bc, oc, pa, pb, pc;
  // The exact end of the text, last newline included. It may span several lines.
  const char* last_lines;
  // Text that must be absent everywhere, such as the start of the next step: when AC = 0 stops the
  // calculation at x, "y =" must not appear.
  const char* never_shown;
};

// A failed inequality does not cut the list short: in InequalityFails 1 + 5 = 6 < 7 already rules
// out PAB, yet the six conditions of PAC and PBC still follow before the reason. In NegativeDepth
// x = (100 + 1 − 121) / 20 = −1 and y is the same, so t = 1 − 1 − 1 = −1.
const StopCase kStopCases[] = {
    {"InequalityFails", 3, 4, 10, 7, 1, 4.5f,
     "  PB + AB ≥ PA: 1 + 5 ≥ 7 ✗\n"
     "A PAC háromszög:\n"
     "  PA + PC ≥ AC: 7 + 4,5 ≥ 3 ✓\n"
     "  PA + AC ≥ PC: 7 + 3 ≥ 4,5 ✓\n"
     "  PC + AC ≥ PA: 4,5 + 3 ≥ 7 ✓\n"
     "A PBC háromszög:\n"
     "  PB + PC ≥ BC: 1 + 4,5 ≥ 4 ✓\n"
     "  PB + BC ≥ PC: 1 + 4 ≥ 4,5 ✓\n"
     "  PC + BC ≥ PB: 4,5 + 4 ≥ 1 ✓\n"
     "Hibás adatok: a PAB háromszög nem létezik.\n",
     "x ="},
    {"TwoTriangles", 3, 4, 10, 20, 1, 18, "Hibás adatok: a PAB és a PBC háromszög nem létezik.\n",
     "x ="},
    {"AcZero", 0, 4, 10, 5, 5, 5,
     "x = (AC² + PC² − PA²) / (2 · AC) = (0² + 5² − 5²) / (2 · 0): az osztó 0\n"
     "Hibás adatok: AC = 0, így A és C egybeesik, és x-et nem lehet kiszámítani (nullával "
     "kellene osztani).\n",
     "y ="},
    {"BcZero", 3, 0, 10, 5, 5, 5,
     "y = (BC² + PC² − PB²) / (2 · BC) = (0² + 5² − 5²) / (2 · 0): az osztó 0\n"
     "Hibás adatok: BC = 0, így B és C egybeesik, és y-t nem lehet kiszámítani (nullával "
     "kellene osztani).\n",
     "t ="},
    {"NegativeDepth", 10, 10, 5, 11, 11, 1,
     "t = PC² − x² − y² = 1² − (−1)² − (−1)² = −1 < 0\n"
     "Hibás adatok: t < 0, így nincs ilyen pont a térben, bár mindhárom háromszög létezik.\n",
     "z ="},
    // No entry field gives such lengths, so there is nothing exact to show.
    {"NoTypedLengths", 1, 1, 10, 1e20f, 1e20f, 1e20f,
     "A hosszak között van olyan, amelyet a beviteli mező nem ad (legfeljebb hat karakter), így "
     "nincs levezetés.\n",
     "Adatok"},
};

class StepsStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(StepsStopTest, EndsWithTheReason) {
  const StopCase& c = GetParam();
  const std::string text = StepsText(SolvePositionSteps(c.ac, c.bc, c.oc, c.pa, c.pb, c.pc));
  const std::string last_lines = c.last_lines;
  // Without this stop a text shorter than the expected ending would make the unsigned subtraction
  // below wrap round, and substr would throw instead of the test reporting the text.
  ASSERT_GE(text.size(), last_lines.size()) << text;
  EXPECT_EQ(text.substr(text.size() - last_lines.size()), last_lines) << text;
  EXPECT_EQ(text.find(c.never_shown), std::string::npos) << text;
  // The screen rejects these lengths as well, so there is no difference for a note to explain.
  EXPECT_EQ(text.find(kScreenReason), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Stops, StepsStopTest, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& param) {
                           // GoogleTest puts this into the test's name, so each name must be
                           // unique and made of letters, digits or underscores.
                           return param.param.name;
                         });

// Where the screen, computing in singles, comes to something else, the
// answers stay exact and a line after them says what the screen shows.
struct NoteCase {
  const char* name;
  float ac, bc, oc, pa, pb, pc;
  // Compared whole and in order. A note, where one is expected, must be the last element, because
  // the test looks for it there; the list must therefore not be empty.
  std::vector<std::string> answers;  // AnswerLines
  const char* in_steps;              // a line of the steps that shows why
};

// Being a std::string, it can be joined to the literals below with +. It must stay above
// kNoteCases, since objects in a file are initialised in the order they are defined.
const std::string kReason = kScreenReason;

// In DegenerateTriangle x = (0.09 + 0.04 − 0.01) / 0.6 = 0.2 and y = 0, so t = 0.04 − 0.04 = 0 and
// z = OC = 1, while the screen finds no point. BothInvalid fails either way, as 1 + 5 < 20, so it
// has no note.
const NoteCase kNoteCases[] = {
    {"WorkedExampleAgrees", 3, 4, 10, 5, 5, 5, {"x = 1,500 m", "y = 2,000 m", "z = 5,670 m"}, ""},
    // y = 6.4315 exactly, a tie: the single lies below it.
    {"TieGoesUp",
     5.5f,
     11.5f,
     16,
     15.27f,
     16.44f,
     16.91f,
     {"x = 7,548 m", "y = 6,432 m", "z = 2,303 m",
      "A képernyőn ez áll: P(7,548; 6,431; 2,303). " + kReason},
     "y = (BC² + PC² − PB²) / (2 · BC) = (11,5² + 16,91² − 16,44²) / (2 · 11,5) = 6,4315\n"},
    // 0.1 + 0.2 = 0.3: P lies on AC, which singles make a little short.
    {"DegenerateTriangle",
     0.3f,
     0.15f,
     1,
     0.1f,
     0.25f,
     0.2f,
     {"x = 0,200 m", "y = 0,000 m", "z = 1,000 m", "A képernyőn ez áll: Hibás adatok. " + kReason},
     "  PA + PC ≥ AC: 0,1 + 0,2 ≥ 0,3 ✓\n"},
    {"BothInvalid", 3, 4, 10, 20, 1, 5, {"Hibás adatok"}, ""},
};

class ScreenNoteTest : public testing::TestWithParam<NoteCase> {};

TEST_P(ScreenNoteTest, AnswersAreExactAndTheScreenIsNamed) {
  const NoteCase& c = GetParam();
  // The answers and the full text are both made from these same steps, so they can be checked
  // against each other.
  const SolutionSteps screen = SolvePositionSteps(c.ac, c.bc, c.oc, c.pa, c.pb, c.pc);
  EXPECT_EQ(AnswerLines(screen), c.answers);
  const std::string text = StepsText(screen);
  EXPECT_NE(text.find(c.in_steps), std::string::npos) << text;
  // The expected answers, not the produced text, decide which check runs, so a note that is lost
  // or unexpected fails the test.
  const bool noted = c.answers.back().find(kReason) != std::string::npos;
  // The leading newline proves that the note starts a line of its own, and the trailing one that
  // nothing follows it.
  const std::string note_line = noted ? "\n" + c.answers.back() + "\n" : "";
  if (noted) {
    // The note is the last line, right after the answers.
    ASSERT_GE(text.size(), note_line.size());
    EXPECT_EQ(text.substr(text.size() - note_line.size()), note_line) << text;
  } else {
    // Searches the whole text, so a note in the middle of the steps fails too.
    EXPECT_EQ(text.find(kReason), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Notes, ScreenNoteTest, testing::ValuesIn(kNoteCases),
                         [](const testing::TestParamInfo<NoteCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace lokatrix
