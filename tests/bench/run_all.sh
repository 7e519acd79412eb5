#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every benchmark side by side: the screen services and the extended
# arithmetic (Google Benchmark, medians of repeated runs in one process, so
# the memset floor and x87 are measured in the same run as what is compared
# with them), the PNG encoder, then the script and window benchmarks. The web
# page has its own: tests/bench/bench_web_page.py build-web/web, and for its
# spatial view tests/bench/bench_page_view.py build-web/web.
#   tests/bench/run_all.sh [BUILD_DIR]   (default: build, as ./test.sh leaves it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
repetitions=${BENCH_REPETITIONS:-5}
google=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
  --benchmark_display_aggregates_only=true)

# Runs one section and shows what it prints; a section that fails, or whose
# output holds no figure (a line with FIGURE_PATTERN), fails the whole run.
section() {
  local title=$1 figure_pattern=$2
  shift 2
  echo "== $title"
  local output status=0
  output=$("$@" 2>&1) || status=$?
  echo "$output"
  if [[ $status -ne 0 ]]; then
    echo "run_all.sh: $title failed (exit status $status)" >&2
    exit 1
  fi
  if ! grep -Eq "$figure_pattern" <<<"$output"; then
    echo "run_all.sh: $title printed no figure" >&2
    exit 1
  fi
}

# A Google Benchmark binary's medians, and the table's heading.
google_medians() {
  "$@" "${google[@]}" 2>&1 | grep -E '^(Benchmark|-)|_median '
}

# The PNG encoder with its chosen setting and the zlib default it replaced;
# build/tests/bench_png_snapshot alone lists every candidate.
declare -A filters=([bench_png_snapshot]='--benchmark_filter=EncodePng/(chosen|level6/default/none)$')
for program in bench_screen bench_solve_position bench_png_snapshot; do
  if [[ ! -x "$build/tests/$program" ]]; then
    echo "$build/tests/$program is missing: build with the benchmark library installed" >&2
    exit 1
  fi
  section "$program" '_median +[0-9.]+ [mun]?s' google_medians "$build/tests/$program" \
    ${filters[$program]:-}
done

section "lokatrix-script" '[0-9] m?s' \
  bash -c '"$1/bench_script_cycles.sh" "$2" && "$1/bench_script_shots.sh" "$2/lokatrix-script" &&
    "$1/bench_script_views.sh" "$2/lokatrix-script"' \
  _ "$here" "$build"

if [[ -x "$build/lokatrix-sheet" ]]; then
  section "lokatrix-sheet" 'one exercise more: [0-9.]+ ms' "$here/bench_sheet.sh" "$build"
fi

# The window's benchmarks go here, each under its own heading.
if [[ -x "$build/lokatrix" ]]; then
  section "lokatrix (window), waiting" '[0-9.]+%' "$here/bench_window_idle.sh" "$build/lokatrix"
  section "lokatrix (window)" '[0-9.]+ ms' \
    "$here/bench_window.sh" "$build/lokatrix" "$build/tests/await_first_frame"
fi
