// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/solver/extended_samples.h"

// SolvePosition per call over a fixed mix of consistent and inconsistent
// lengths, once with the program's own Extended type and, where long double
// is the x87 format, once with the hardware.

namespace lokatrix {
namespace {

const std::vector<SolverInputs>& Inputs() {
  static const std::vector<SolverInputs> inputs = [] {
    std::vector<SolverInputs> samples;
    for (std::uint64_t i = 0; i < 4096; ++i) samples.push_back(SolverSample(i));
    return samples;
  }();
  return inputs;
}

template <typename Arithmetic>
void BM_SolvePosition(benchmark::State& state) {
  const std::vector<SolverInputs>& inputs = Inputs();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveSample<Arithmetic>(inputs[next]));
    next = (next + 1) % inputs.size();
  }
}

// Only the consistent lengths, which run the whole solution.
template <typename Arithmetic>
void BM_SolvePositionConsistent(benchmark::State& state) {
  std::vector<SolverInputs> inputs;
  for (const SolverInputs& in : Inputs()) {
    if (SolveSample<Extended>(in)) inputs.push_back(in);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SolveSample<Arithmetic>(inputs[next]));
    next = (next + 1) % inputs.size();
  }
}

// One division or square root over operands of every size the samples give.
template <typename Arithmetic>
const std::vector<Arithmetic>& Operands() {
  static const std::vector<Arithmetic> operands = [] {
    std::vector<Arithmetic> values;
    SampleGenerator random{12345};
    for (int i = 0; i < 4096; ++i) {
      values.push_back(FromExtended<Arithmetic>(SampleFinite(random, -200, 200)));
    }
    return values;
  }();
  return operands;
}

template <typename Arithmetic>
void BM_Divide(benchmark::State& state) {
  const std::vector<Arithmetic>& values = Operands<Arithmetic>();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(values[next] / values[next + 1]);
    next = (next + 2) % values.size();
  }
}

template <typename Arithmetic>
void BM_SquareRoot(benchmark::State& state) {
  std::vector<Arithmetic> values = Operands<Arithmetic>();
  for (Arithmetic& value : values) {
    if (value < WidenConstant<Arithmetic>(0.0)) value = -value;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sqrt(values[next]));
    next = (next + 1) % values.size();
  }
}

BENCHMARK_TEMPLATE(BM_Divide, Extended);
BENCHMARK_TEMPLATE(BM_SquareRoot, Extended);
#if LOKATRIX_X87_LONG_DOUBLE
BENCHMARK_TEMPLATE(BM_Divide, long double);
BENCHMARK_TEMPLATE(BM_SquareRoot, long double);
#endif
BENCHMARK_TEMPLATE(BM_SolvePosition, Extended);
BENCHMARK_TEMPLATE(BM_SolvePositionConsistent, Extended);
#if LOKATRIX_X87_LONG_DOUBLE
BENCHMARK_TEMPLATE(BM_SolvePosition, long double);
BENCHMARK_TEMPLATE(BM_SolvePositionConsistent, long double);
#endif

}  // namespace
}  // namespace lokatrix

BENCHMARK_MAIN();
