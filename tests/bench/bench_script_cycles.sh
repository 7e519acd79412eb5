#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Benchmark: how long lokatrix-script takes for 1,000 whole calculation
# cycles with a text snapshot each, written to a tmpfs.
#   tests/bench/bench_script_cycles.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
source "$(dirname "$0")/tmpfs_folder.sh"
for ((i = 0; i < 1000; i++)); do
  echo "3{Enter}4{Enter}10{Enter}5{Enter}5{Enter}5{Enter}{text $work/screen.txt}i"
done >"$work/cycles.keys"
start=$(date +%s.%N)
"$build/lokatrix-script" "$work/cycles.keys"
end=$(date +%s.%N)
grep -q "Lokatrix" "$work/screen.txt"
awk -v s="$start" -v e="$end" 'BEGIN { printf "lokatrix-script: 1000 cycles with a text snapshot each: %.3f s (%.3f ms a cycle)\n", e - s, (e - s) }'
