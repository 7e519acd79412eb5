// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/cycle.h"
#include "screen/back_end.h"
#include "screen/figure.h"
#include "screen/panel.h"
#include "screen/screen.h"

// The screen services against the floor of the memory they touch: a full
// redraw beside a memset of the whole picture, one glyph, the longest lines,
// and one whole calculation cycle without a window.

namespace lokatrix {
namespace {

// The floor: writing every byte of the picture once.
void BM_MemsetFloor(benchmark::State& state) {
  auto screen = std::make_unique<Screen>();
  Colour colour = 0;
  for (auto _ : state) {
    std::memset(screen->pixels.data(), colour, screen->pixels.size());
    benchmark::DoNotOptimize(screen->pixels.data());
    benchmark::ClobberMemory();
    colour ^= 1;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(screen->pixels.size()));
}

// What a new calculation draws before the first field: the cleared screen,
// the panel, the figure and the heading.
void BM_FullRedraw(benchmark::State& state) {
  auto screen = std::make_unique<Screen>();
  SetGraphicsMode(*screen);
  for (auto _ : state) {
    ClearScreen(*screen);
    DrawPanelFrame(*screen);
    DrawFigure(*screen, FixedFigureGeometry());
    SetColour(*screen, kYellow);
    PrintTextAt(*screen, 6, 67, "Adatbevitel", true);
    benchmark::DoNotOptimize(screen->pixels.data());
    benchmark::ClobberMemory();
  }
}

// One character, alternating between two glyphs and colours so that every
// print really changes the cell.
void BM_OneGlyph(benchmark::State& state) {
  auto screen = std::make_unique<Screen>();
  SetGraphicsMode(*screen);
  const char text[2][2] = {"A", "W"};
  int which = 0;
  for (auto _ : state) {
    SetColour(*screen, static_cast<Colour>(14 + which));
    PrintTextAt(*screen, 10, 40, text[which], false);
    which ^= 1;
    benchmark::DoNotOptimize(screen->pixels.data());
  }
}

// A line across the screen, alternating colours so that every pixel changes.
void DrawAcross(benchmark::State& state, ScreenPoint from, ScreenPoint to) {
  auto screen = std::make_unique<Screen>();
  SetGraphicsMode(*screen);
  Colour colour = kYellow;
  for (auto _ : state) {
    DrawLine(*screen, from, to, colour);
    colour ^= 1;
    benchmark::DoNotOptimize(screen->pixels.data());
  }
}

void BM_LongestSlopedLine(benchmark::State& state) { DrawAcross(state, {0, 0}, {639, 479}); }
void BM_LongestHorizontalLine(benchmark::State& state) { DrawAcross(state, {0, 240}, {639, 240}); }
void BM_LongestVerticalLine(benchmark::State& state) { DrawAcross(state, {320, 0}, {320, 479}); }

// Types one group of keys each time the program waits; after the last group
// the cycle has started anew and the benchmark takes over again.
struct CycleTypist final : DisplayBackEnd {
  std::vector<std::vector<Key>> groups;
  std::size_t next = 0;
  void CollectKeys(KeyBuffer&) override {}
  void TypeAtWait(Screen& screen) {
    for (const Key key : groups[next]) PushKey(screen.keys, key);
    next = (next + 1) % groups.size();
  }
  void RestoreDisplay(const Screen&) override {}
};

std::vector<Key> KeysOf(const char* text) {
  std::vector<Key> keys;
  for (; *text != 0; ++text) keys.push_back(CharacterKey(static_cast<unsigned char>(*text)));
  return keys;
}

// One calculation cycle: six lengths typed key by key, the result, then "i".
void BM_HeadlessCycle(benchmark::State& state) {
  auto screen = std::make_unique<Screen>();
  CycleTypist typist;
  for (const char* answer : {"3\r", "4\r", "10\r", "5\r", "5\r", "5\r", "i"}) {
    for (const Key key : KeysOf(answer)) typist.groups.push_back({key});
  }
  screen->back_end = &typist;
  for (auto _ : state) {
    Task<bool> cycle = RunCalculationCycle(*screen);
    while (!cycle.Done()) {
      typist.TypeAtWait(*screen);
      ResumeWaiting(*screen);
    }
    benchmark::DoNotOptimize(screen->pixels.data());
  }
}

BENCHMARK(BM_MemsetFloor);
BENCHMARK(BM_FullRedraw);
BENCHMARK(BM_OneGlyph);
BENCHMARK(BM_LongestSlopedLine);
BENCHMARK(BM_LongestHorizontalLine);
BENCHMARK(BM_LongestVerticalLine);
BENCHMARK(BM_HeadlessCycle);

}  // namespace
}  // namespace lokatrix

BENCHMARK_MAIN();
