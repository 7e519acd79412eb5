#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Time and peak memory of lokatrix-sheet for 1 and for 100 made-up
# exercises (one seed), and what one exercise more costs: the difference
# over 99. The PDF goes to a tmpfs, so that the disk is not timed.
#   tests/bench/bench_sheet.sh BUILD_DIR [RUNS]   (median of RUNS, 5 by default)
set -euo pipefail
program="$(cd "$1" && pwd)/lokatrix-sheet"
runs=${2:-5}
source "$(dirname "$0")/tmpfs_folder.sh"

# Median seconds and KiB of RUNS runs with N exercises, as "SECONDS KIB".
measure() {
  local n=$1 times=() sizes=()
  for _ in $(seq "$runs"); do
    read -r seconds kib < <(/usr/bin/time -f '%e %M' "$program" --random "$n" --seed 1 \
      -o "$work/sheet.pdf" 2>&1 >/dev/null | tail -1)
    times+=("$seconds")
    sizes+=("$kib")
  done
  echo "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" \
    "$(printf '%s\n' "${sizes[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
}

read -r one_s one_kib < <(measure 1)
read -r all_s all_kib < <(measure 100)
echo "1 exercise: $one_s s, peak RSS $one_kib KiB"
echo "100 exercises: $all_s s, peak RSS $all_kib KiB"
awk -v a="$one_s" -v b="$all_s" -v m="$one_kib" -v n="$all_kib" 'BEGIN {
  printf "one exercise more: %.1f ms, %.2f MiB\n", (b - a) * 1000 / 99, (n - m) / 1024 / 99 }'
