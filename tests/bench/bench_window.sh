#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What the window program costs under a virtual X server (1280x1024, the
# window at 1280x960, no window manager): the time from starting it to its
# first picture (median of RUNS starts, 7 unless given), the CPU time per
# key over whole calculations typed into it and per key it ignores, its
# resident memory and threads after them, and its CPU time while it waits
# for a key. CPU time is the run time of all its threads from
# /proc/PID/task/*/schedstat, in nanoseconds. A benchmark, not a test.
#
# usage: bench_window.sh LOKATRIX AWAIT_FIRST_FRAME [RUNS]
#
# AWAIT_FIRST_FRAME is the helper built beside the tests
# (build/tests/await_first_frame). Needs Xvfb and xdotool (Debian packages
# xvfb, xdotool).

set -u

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: bench_window.sh LOKATRIX AWAIT_FIRST_FRAME [RUNS]" >&2
  exit 2
fi
readonly lokatrix=$1 await_first_frame=$2 runs=${3:-7}
readonly cycles=10

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"
begin_xvfb_session bench_window Xvfb xdotool timeout

# Starts the program and sets first_frame_ms to the time to its first
# picture.
start_and_time() {
  local start_ns frame_ns
  start_ns=$(date +%s%N)
  "$lokatrix" >"$work/lokatrix.log" 2>&1 &
  program_pid=$!
  frame_ns=$("$await_first_frame" 10) || fail "no first picture: $(cat "$work/lokatrix.log")"
  first_frame_ms=$(awk -v ns=$((frame_ns - start_ns)) 'BEGIN { printf "%.1f", ns / 1e6 }')
}

# Nanoseconds that all threads of the program have run.
cpu_ns() {
  local total=0 run _
  for task in /proc/"$program_pid"/task/*/schedstat; do
    read -r run _ <"$task" 2>/dev/null && total=$((total + run))
  done
  echo "$total"
}

# Waits until the program has had no CPU time for 300 ms: it has handled
# every key it was sent.
await_rest() {
  local last now
  last=$(cpu_ns)
  for ((i = 0; i < 100; i++)); do
    sleep 0.3
    now=$(cpu_ns)
    [ "$now" -eq "$last" ] && return
    last=$now
  done
  fail "lokatrix does not come to rest"
}

status_field() {  # NAME
  awk -v name="$1:" '$1 == name { print $2 }' "/proc/$program_pid/status"
}

# A black root window, so that only the picture lights the window up.
start_xvfb 1280x1024 -br

times=()
for ((run = 0; run < runs; run++)); do
  start_and_time
  times+=("$first_frame_ms")
  stop "$program_pid"
  program_pid=""
done
first_frame=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "%.1f ms (median of %d; %.1f to %.1f)", v[int((NR + 1) / 2)], NR, v[1], v[NR] }')

start_and_time
window=$(xdotool search --name '^Lokatrix$' | head -n 1)
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
await_rest

keys=()
for ((i = 0; i < cycles; i++)); do
  keys+=(3 Return 4 Return 1 0 Return 5 Return 5 Return 5 Return i)
done
before=$(cpu_ns)
timeout 60 xdotool key --delay 15 "${keys[@]}" || fail "xdotool could not type"
await_rest
after=$(cpu_ns)
per_key=$(awk -v ns=$((after - before)) -v n=${#keys[@]} 'BEGIN { printf "%.3f ms", ns / n / 1e6 }')
memory="$(status_field VmRSS) kB resident (peak $(status_field VmHWM) kB), $(status_field Threads) thread(s)"

# A letter in a length field is ignored and changes nothing on the screen:
# what it costs is the cost of taking in a key at all.
ignored=()
for ((i = 0; i < ${#keys[@]}; i++)); do ignored+=(x); done
before=$(cpu_ns)
timeout 60 xdotool key --delay 15 "${ignored[@]}" || fail "xdotool could not type"
await_rest
after=$(cpu_ns)
per_ignored_key=$(awk -v ns=$((after - before)) -v n=${#ignored[@]} 'BEGIN { printf "%.3f ms", ns / n / 1e6 }')

idle_before=$(cpu_ns)
sleep 5
idle_after=$(cpu_ns)
idle=$(awk -v ns=$((idle_after - idle_before)) 'BEGIN { printf "%.3f ms in 5 s", ns / 1e6 }')

echo "lokatrix under Xvfb, window $geometry:"
echo "  start to first picture:  $first_frame"
echo "  CPU per key:             $per_key (${#keys[@]} keys, $cycles whole calculations)"
echo "  CPU per ignored key:     $per_ignored_key (${#ignored[@]} presses of x in a length field)"
echo "  memory after the keys:   $memory"
echo "  CPU while waiting:       $idle"
