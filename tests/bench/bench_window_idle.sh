#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# How much CPU time the window program uses while it waits for a key: it
# opens under a virtual X server and waits, untouched, for SECONDS (5 unless
# given); the figure is its user and system time over that span, from
# /proc/PID/stat. The goal is under 1% of one core. A benchmark, not a test.
#
# usage: bench_window_idle.sh LOKATRIX [SECONDS]
#
# Needs Xvfb and xdotool (Debian packages xvfb, xdotool).

set -u

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: bench_window_idle.sh LOKATRIX [SECONDS]" >&2
  exit 2
fi
readonly lokatrix=$1 seconds=${2:-5}

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"
begin_xvfb_session bench_window_idle Xvfb xdotool timeout

start_xvfb

"$lokatrix" >"$work/lokatrix.log" 2>&1 &
program_pid=$!
timeout 10 xdotool search --sync --name '^Lokatrix$' >/dev/null ||
  fail "no window titled Lokatrix appeared: $(cat "$work/lokatrix.log")"
sleep 1  # the first picture is drawn and presented

# Fields 14 and 15 of /proc/PID/stat, after the parenthesised command name:
# user and system time of all the process's threads, in clock ticks.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$program_pid/stat") || fail "lokatrix is gone"
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12]))
}

ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ticks)
end_ns=$(date +%s%N)

awk -v ticks=$((after - before)) -v hz="$ticks_per_second" \
  -v ns=$((end_ns - start_ns)) 'BEGIN {
  cpu = ticks / hz; wall = ns / 1e9;
  printf "lokatrix waiting for a key: %.3f s of CPU in %.2f s = %.2f%% of one core" \
         " (goal under 1%%; resolution %.2f%%)\n", cpu, wall, 100 * cpu / wall, 100 / hz / wall
}'
