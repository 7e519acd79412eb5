#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every benchmark side by side: the screen services and the extended
# arithmetic (Google Benchmark, medians of repeated runs in one process, so
# the memset floor and x87 are measured in the same run as what is compared
# with them), the PNG encoder, then the script and window benchmarks. The web
# page has its own: tests/bench/bench_web_page.py build-web/web.
#   tests/bench/run_all.sh [BUILD_DIR]   (default: build, as ./test.sh leaves it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
repetitions=${BENCH_REPETITIONS:-5}
google=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
  --benchmark_display_aggregates_only=true)

# The PNG encoder with its chosen setting and the zlib default it replaced;
# build/tests/bench_png_snapshot alone lists every candidate.
declare -A filters=([bench_png_snapshot]='--benchmark_filter=EncodePng/(chosen|level6/default/none)$')
for program in bench_screen bench_solve_position bench_png_snapshot; do
  if [[ ! -x "$build/tests/$program" ]]; then
    echo "$build/tests/$program is missing: build with the benchmark library installed" >&2
    exit 1
  fi
  echo "== $program"
  "$build/tests/$program" "${google[@]}" ${filters[$program]:-} 2>&1 | grep -E '^(Benchmark|-|BM_.*_median)'
done

echo "== lokatrix-script"
"$here/bench_script_cycles.sh" "$build"
"$here/bench_script_shots.sh" "$build/lokatrix-script"

# The window's benchmarks go here, each one line under its own heading.
if [[ -x "$build/lokatrix" ]]; then
  echo "== lokatrix (window)"
  "$here/bench_window_idle.sh" "$build/lokatrix"
  "$here/bench_window.sh" "$build/lokatrix" "$build/tests/await_first_frame"
fi
