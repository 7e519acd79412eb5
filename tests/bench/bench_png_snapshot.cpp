// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "app/cycle.h"
#include "platform/player/snapshot.h"
#include "tests/support/typing_person.h"

// Encoding one PNG snapshot of the worked example's result: the settings
// every snapshot uses, and beside them the zlib levels, strategies and row
// filters they were chosen from (the counter "bytes" is the file's size).

namespace lokatrix {
namespace {

// Plays the worked example on the first call only and keeps the last screen that person recorded.
// Later calls return the same object, so every candidate encodes the same picture. At least one
// screen must have been recorded, since back() needs a non-empty list.
const Screen& ResultScreen() {
  static const Screen screen = [] {
    TypingPerson person(WorkedExampleAnswers());
    Screen played;
    Play(RunProgram(played), played, person);
    return person.seen.back();
  }();
  return screen;
}

void BM_EncodePng(benchmark::State& state, PngCompression compression, SnapshotStyle style) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string png = EncodePng(ResultScreen(), style, compression);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  // Set once after the loop, as a plain counter: the size of the last PNG, not a rate or a sum
  // over iterations.
  state.counters["bytes"] = static_cast<double>(bytes);
}

// Pairs a constant with its label in the benchmark's name; the labels are string literals, so
// nothing is freed.
struct Named {
  const char* name;
  int value;
};

void RegisterCandidates() {
  benchmark::RegisterBenchmark("EncodePng/chosen", BM_EncodePng, kSnapshotCompression,
                               SnapshotStyle{});
  benchmark::RegisterBenchmark("EncodePng/chosen/scale3_print", BM_EncodePng, kSnapshotCompression,
                               SnapshotStyle{3, true});
  const std::vector<Named> strategies = {{"default", Z_DEFAULT_STRATEGY}, {"rle", Z_RLE}};
  // The last entry is a mask of all the row filters, which leaves libpng to choose one for each
  // row.
  const std::vector<Named> filters = {{"none", PNG_FILTER_NONE},
                                      {"sub", PNG_FILTER_SUB},
                                      {"up", PNG_FILTER_UP},
                                      {"paeth", PNG_FILTER_PAETH},
                                      {"adaptive", PNG_ALL_FILTERS}};
  // Seven levels, two strategies and five filters give 70 benchmarks, the first named
  // "EncodePng/level1/default/none".
  for (const int level : {1, 2, 3, 4, 5, 6, 9}) {
    for (const Named& strategy : strategies) {
      for (const Named& filter : filters) {
        const std::string name =
            "EncodePng/level" + std::to_string(level) + "/" + strategy.name + "/" + filter.name;
        benchmark::RegisterBenchmark(name.c_str(), BM_EncodePng,
                                     PngCompression{level, strategy.value, filter.value},
                                     SnapshotStyle{});
      }
    }
  }
}

}  // namespace
}  // namespace lokatrix

// Registration happens at run time, so it must come before the run.
int main(int argc, char** argv) {
  lokatrix::RegisterCandidates();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
