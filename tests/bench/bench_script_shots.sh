#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Benchmark: what one {shot} costs in lokatrix-script: 1,000 PNG snapshots of
# the worked example's result, less the same script without them, five runs.
# The snapshots go to a tmpfs.
#   tests/bench/bench_script_shots.sh [LOKATRIX_SCRIPT]
set -euo pipefail
program=${1:-build/lokatrix-script}
source "$(dirname "$0")/tmpfs_folder.sh"
calculation="3{Enter}4{Enter}10{Enter}5{Enter}5{Enter}5{Enter}"
echo "$calculation" >"$work/none.keys"
{
  echo "$calculation"
  for ((i = 0; i < 1000; i++)); do echo "{shot $work/s.png}"; done
} >"$work/shots.keys"
# CPU seconds (user + system) of one run.
cpu() { /usr/bin/time -f "%U %S" "$program" "$1" 2>&1 >/dev/null | awk '{ print $1 + $2 }'; }
for ((run = 0; run < 5; run++)); do
  start=$(date +%s.%N)
  shots=$(cpu "$work/shots.keys")
  end=$(date +%s.%N)
  none=$(cpu "$work/none.keys")
  awk -v s="$start" -v e="$end" -v c="$shots" -v n="$none" 'BEGIN {
    printf "one {shot}: %.3f ms elapsed, %.3f ms CPU\n", (e - s), (c - n) }'
done
ls -l "$work/s.png" | awk '{ print "PNG: " $5 " bytes" }'
