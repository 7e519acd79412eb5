#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Benchmark: what one {view --size=1280x960} costs in lokatrix-script, beside
# one {shot --scale=2} of the same 1280 x 960 pixels: 200 of each of the
# worked example's result, less the same script without them, five runs.
# They go to a tmpfs.
#   tests/bench/bench_script_views.sh [LOKATRIX_SCRIPT]
set -euo pipefail
program=${1:-build/lokatrix-script}
source "$(dirname "$0")/tmpfs_folder.sh"
calculation="3{Enter}4{Enter}10{Enter}5{Enter}5{Enter}5{Enter}"
echo "$calculation" >"$work/none.keys"
for kind in view shot; do
  {
    echo "$calculation"
    for ((i = 0; i < 200; i++)); do
      if [ "$kind" = view ]; then echo "{view $work/v.png --size=1280x960}"; else echo "{shot --scale=2 $work/s.png}"; fi
    done
  } >"$work/$kind.keys"
done
# CPU seconds (user + system) of one run.
cpu() { /usr/bin/time -f "%U %S" "$program" "$1" 2>&1 >/dev/null | awk '{ print $1 + $2 }'; }
for ((run = 0; run < 5; run++)); do
  none=$(cpu "$work/none.keys")
  view=$(cpu "$work/view.keys")
  shot=$(cpu "$work/shot.keys")
  awk -v v="$view" -v s="$shot" -v n="$none" 'BEGIN {
    printf "one {view --size=1280x960}: %.2f ms CPU; one {shot --scale=2}: %.2f ms CPU; ratio %.2f\n",
      (v - n) * 5, (s - n) * 5, (v - n) / (s - n) }'
done
ls -l "$work/v.png" "$work/s.png" | awk '{ print "PNG: " $5 " bytes " $9 }'
