#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window program under a virtual X server. Keys are typed into the
# window one by one; after each, the window's picture, scaled down, must
# equal pixel for pixel what lokatrix-script draws for the same keys, also
# after the window was resized or hidden and shown again. Esc, SIGTERM and
# SIGINT must end the program with exit status 0 and take the window away.
#
# usage: window_test.sh LOKATRIX LOKATRIX_SCRIPT WINDOW_SHOT_COMPARE
#
# Needs Xvfb, xdotool and ImageMagick's import (Debian packages xvfb,
# xdotool, imagemagick). Every wait is bounded; the X server and the
# program are stopped on every way out. On failure the screenshots are
# kept in ./window_test_failure.

set -u

if [ $# -ne 3 ]; then
  echo "usage: window_test.sh LOKATRIX LOKATRIX_SCRIPT WINDOW_SHOT_COMPARE" >&2
  exit 2
fi
readonly lokatrix=$1 player=$2 compare=$3
readonly wait_seconds=10

work=$(mktemp -d "${TMPDIR:-/tmp}/lokatrix-window-test.XXXXXX") || exit 1
program_pid=""
window=""
passed=0

source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb_session.sh"

cleanup() {
  [ -n "$program_pid" ] && stop "$program_pid"
  [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
  if [ "$passed" -ne 1 ]; then
    rm -rf window_test_failure
    cp -r "$work" window_test_failure 2>/dev/null &&
      echo "screenshots and logs kept in $PWD/window_test_failure" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in Xvfb xdotool import timeout; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (Debian packages xvfb, xdotool, imagemagick)"
done

# The program starts with SIGINT and SIGTERM at their defaults, where env
# can see to it: a shell without job control starts background jobs with
# SIGINT ignored.
if env --default-signal=INT,TERM true 2>/dev/null; then
  launcher=(env "--default-signal=INT,TERM")
  signals=(TERM INT)
else
  launcher=()
  signals=(TERM)
  echo "note: env cannot reset SIGINT here, so only SIGTERM is tried" >&2
fi

# In a sanitizer build the leak check stays off for the window program
# alone: the system libraries under SDL (D-Bus, the OpenGL driver) leave
# memory behind at exit that the program cannot free.
start_program() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "${launcher[@]}" "$lokatrix" >"$work/lokatrix.log" 2>&1 &
  program_pid=$!
  window=$(timeout "$wait_seconds" xdotool search --sync --name '^Lokatrix$' | head -n 1)
  [ -n "$window" ] || fail "no window titled Lokatrix appeared: $(cat "$work/lokatrix.log")"
  focus
}

focus() {
  timeout "$wait_seconds" xdotool windowfocus --sync "$window" ||
    fail "the window did not take the keyboard focus"
}

shoot() {  # FILE
  timeout "$wait_seconds" import -window "$window" -depth 8 "ppm:$1" 2>>"$work/import.log"
}

# Screenshots until the window shows the reference picture; the program
# draws and presents within moments of a key.
expect_picture() {  # REFERENCE.png WHAT
  local deadline=$((SECONDS + wait_seconds))
  while :; do
    if shoot "$work/window.ppm" &&
      "$compare" "$work/window.ppm" "$1" >"$work/compare.txt" 2>&1; then
      return
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      cat "$work/compare.txt" >&2
      fail "the window does not show the picture $2"
    fi
    sleep 0.1
  done
}

await_end() {  # WHAT
  for ((i = 0; i < wait_seconds * 10; i++)); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "lokatrix still runs $wait_seconds s after $1"
  wait "$program_pid"
  local status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "lokatrix ended with status $status after $1: $(cat "$work/lokatrix.log")"
  if xdotool search --name '^Lokatrix$' >/dev/null 2>&1; then
    fail "the window is still there after $1"
  fi
}

# What is done to the window, one line each: KIND|ARGUMENTS|SCRIPT KEY.
# xdotool keys with the same key in the script language, or with none when
# the keys are the window's own (Alt+Enter to full screen and back); or a
# change of the window after which it shows the last picture again. Six
# lengths with Enter, a new calculation, six more.
readonly actions=(
  "key|x|x"
  "key|3|3"
  "key|Return|{Enter}"
  "key|4|4"
  "key|KP_Enter|{Enter}"
  "key|KP_1|1"
  "key|KP_0|0"
  "key|Return|{Enter}"
  "key|5|5"
  "key|Return|{Enter}"
  "key|Up|{Up}"
  "key|5|5"
  "key|F1|{F1}"
  "key|alt+Return alt+Return|"
  "key|Return|{Enter}"
  "key|ctrl+c|{Ctrl-C}"
  "key|ctrl+Pause|{Break}"
  "key|5|5"
  "key|Return|{Enter}"
  "resize|1000 700|"
  "resize|1280 990|"
  "remap||"
  "key|x|x"
  "key|i|i"
  "key|KP_Decimal|."
  "key|5|5"
  "key|BackSpace|{Backspace}"
  "key|7|7"
  "key|Return|{Enter}"
  "key|2|2"
  "key|F12|{F12}"
  "key|Return|{Enter}"
  "key|1|1"
  "key|comma|,"
  "key|5|5"
  "key|Tab|{Tab}"
  "key|Return|{Enter}"
  "key|9|9"
  "key|Delete|{Del}"
  "key|Return|{Enter}"
  "key|9|9"
  "key|period|."
  "key|Return|{Enter}"
  "key|1|1"
  "key|KP_Enter|{Enter}"
)

# The reference pictures: one after the start and one after each key the
# script also types.
script="{shot $work/reference-0.png}"
shots=0
for action in "${actions[@]}"; do
  IFS='|' read -r kind _ script_key <<<"$action"
  if [ "$kind" = key ] && [ -n "$script_key" ]; then
    shots=$((shots + 1))
    script+=" $script_key{shot $work/reference-$shots.png}"
  fi
done
script+=" {Esc}"
printf '%s\n' "$script" >"$work/keys.script"
timeout 60 "$player" "$work/keys.script" 2>"$work/script.log" ||
  fail "lokatrix-script failed: $(cat "$work/script.log")"
[ ! -s "$work/script.log" ] || fail "lokatrix-script said: $(cat "$work/script.log")"

start_xvfb
start_program
expect_picture "$work/reference-0.png" "at the start"

shot=0
step=0
for action in "${actions[@]}"; do
  step=$((step + 1))
  IFS='|' read -r kind arguments script_key <<<"$action"
  case $kind in
    key)
      # shellcheck disable=SC2086  # several keys are several arguments
      timeout "$wait_seconds" xdotool key $arguments || fail "xdotool could not type $arguments"
      [ -n "$script_key" ] && shot=$((shot + 1))
      ;;
    resize)
      # shellcheck disable=SC2086
      timeout "$wait_seconds" xdotool windowsize --sync "$window" $arguments ||
        fail "the window could not be resized to $arguments"
      ;;
    remap)
      timeout "$wait_seconds" xdotool windowunmap --sync "$window" ||
        fail "the window could not be hidden"
      timeout "$wait_seconds" xdotool windowmap --sync "$window" ||
        fail "the window could not be shown again"
      focus
      ;;
  esac
  expect_picture "$work/reference-$shot.png" "after step $step ($action)"
done
kill -0 "$program_pid" 2>/dev/null || fail "lokatrix ended before Esc at the key choice"

# The comparison sees a difference where there is one: the window no longer
# shows the first picture.
cmp -s "$work/reference-0.png" "$work/reference-$shot.png" &&
  fail "the keys changed nothing in the script's picture; the test shows nothing"
shoot "$work/window.ppm" || fail "no screenshot of the window"
"$compare" "$work/window.ppm" "$work/reference-0.png" >"$work/compare.txt" 2>&1
[ $? -eq 1 ] || fail "the comparison found no difference from the first picture"

timeout "$wait_seconds" xdotool key Escape || fail "xdotool could not type Esc"
await_end "Esc"

for signal in "${signals[@]}"; do
  start_program
  expect_picture "$work/reference-0.png" "at the start"
  kill "-$signal" "$program_pid"
  await_end "SIG$signal"
done

passed=1
echo "window test passed: $shots key pictures, resizing, repainting, Esc, and the signals ${signals[*]}"
