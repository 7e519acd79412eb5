#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The spatial view's window (lokatrix --view) under a virtual X server. It
# opens beside the screen's window; the worked example's keys typed into the
# VIEW's window reach the program, so that the screen's window shows, after
# each key, what lokatrix-script draws for the same keys; the view's window
# shows lokatrix-script's {view} of the six lengths at the starting turn,
# within one level a channel. A drag in the view's window turns it (the
# screenshot changes, and equals the {view} of the turn the drag makes) and
# changes nothing in the screen's window; an arrow key turns it by 5
# degrees. Closing the view's window leaves the program running, and it
# still takes keys; the menu entry's view action runs lokatrix --view.
#
# usage: view_window_test.sh LOKATRIX LOKATRIX_SCRIPT WINDOW_SHOT_COMPARE DESKTOP_ENTRY
#
# Needs Xvfb, xdotool, xprop, ImageMagick's import and openbox (Debian
# packages xvfb, xdotool, x11-utils, imagemagick, openbox). Every wait is bounded; the X server and the
# program are stopped on every way out. On failure the screenshots are kept
# in ./view_window_test_failure.

set -u

if [ $# -ne 4 ]; then
  echo "usage: view_window_test.sh LOKATRIX LOKATRIX_SCRIPT WINDOW_SHOT_COMPARE DESKTOP_ENTRY" >&2
  exit 2
fi
readonly lokatrix=$1 player=$2 compare=$3 desktop_entry=$4
readonly wait_seconds=10
# xdotool matches names byte by byte in the C locale: the accented letters
# are matched by the name read back.
readonly view_title='^Lokatrix .* T.*rbeli n.*zet$' view_name='Lokatrix – Térbeli nézet'

passed=0
source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb_session.sh"

on_session_end() {
  if [ "$passed" -ne 1 ]; then
    rm -rf view_window_test_failure
    cp -r "$work" view_window_test_failure 2>/dev/null &&
      echo "screenshots and logs kept in $PWD/view_window_test_failure" >&2
  fi
}
begin_xvfb_session view_window_test Xvfb xdotool xprop import openbox timeout cmp

shoot() {  # FILE WINDOW
  timeout "$wait_seconds" import -window "$2" -depth 8 "ppm:$1" 2>>"$work/import.log"
}

# Screenshots of a window until the comparison passes.
expect() {  # WINDOW REFERENCE.png WHAT [--view]
  local deadline=$((SECONDS + wait_seconds))
  while :; do
    if shoot "$work/shot.ppm" "$1" &&
      "$compare" ${4:+"$4"} "$work/shot.ppm" "$2" >"$work/compare.txt" 2>&1; then
      return
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      cat "$work/compare.txt" >&2
      fail "the window does not show $3"
    fi
    sleep 0.1
  done
}

# The menu entry's view action, with this build's program.
action_command=$(sed -n '/^\[Desktop Action view\]$/,/^\[/s/^Exec=//p' "$desktop_entry")
read -r action_program action_options <<<"$action_command"
[ "$action_program" = lokatrix ] && [ "$action_options" = --view ] ||
  fail "the menu entry's view action runs '$action_command'"
grep -q "^Actions=.*view;" "$desktop_entry" || fail "the menu entry lists no view action"

# The worked example, key by key, with the screen's picture after each key,
# and the view of the six lengths at the start's turn and after the drag
# below (40 pixels right, 20 down: yaw 25 - 20, pitch 20 + 10) and an arrow
# key up (pitch 5 less).
readonly keys=(3 Return 4 Return 1 0 Return 5 Return 5 Return 5 Return)
readonly script_keys=(3 {Enter} 4 {Enter} 1 0 {Enter} 5 {Enter} 5 {Enter} 5 {Enter})
script="{shot $work/screen-0.png}"
for ((i = 0; i < ${#script_keys[@]}; i++)); do
  script+=" ${script_keys[$i]}{shot $work/screen-$((i + 1)).png}"
done
script+=" {view $work/view-start.png --size=640x480}"
script+=" {view $work/view-dragged.png --size=640x480 --yaw=5 --pitch=30}"
script+=" {view $work/view-arrow.png --size=640x480 --yaw=5 --pitch=25}"
script+=" i{shot $work/screen-again.png} {Esc}"
printf '%s\n' "$script" >"$work/keys.script"
timeout 60 "$player" "$work/keys.script" 2>"$work/script.log" ||
  fail "lokatrix-script failed: $(cat "$work/script.log")"

start_xvfb 1280x1024
# shellcheck disable=SC2086  # the action's options are several arguments
"$lokatrix" $action_options >"$work/lokatrix.log" 2>&1 &
program_pid=$!
screen=$(timeout "$wait_seconds" xdotool search --sync --name '^Lokatrix$' | head -n 1)
view=$(timeout "$wait_seconds" xdotool search --sync --name "$view_title" | head -n 1)
[ -n "$screen" ] || fail "no window titled Lokatrix appeared: $(cat "$work/lokatrix.log")"
[ -n "$view" ] || fail "no window titled '$view_name' appeared"
[ "$(xdotool getwindowname "$view")" = "$view_name" ] ||
  fail "the view's window is titled '$(xdotool getwindowname "$view")'"

# Side by side, the view's window right of the screen's, of the same size.
geometry() {  # WINDOW: x y width height
  xdotool getwindowgeometry "$1" |
    awk '/Position/ { sub(",", " ", $2); p = $2 } /Geometry/ { sub("x", " ", $2); print p, $2 }'
}
read -r sx sy sw sh <<<"$(geometry "$screen")"
read -r vx vy vw vh <<<"$(geometry "$view")"
[ "$vx" -ge $((sx + sw)) ] && [ "$vy" -eq "$sy" ] && [ "$vw" -eq 640 ] && [ "$vh" -eq 480 ] ||
  fail "the screen's window is at $sx,$sy ${sw}x$sh and the view's at $vx,$vy ${vw}x$vh"

expect "$screen" "$work/screen-0.png" "the screen at the start"
timeout "$wait_seconds" xdotool windowfocus --sync "$view" ||
  fail "the view's window did not take the keyboard focus"
for ((i = 0; i < ${#keys[@]}; i++)); do
  timeout "$wait_seconds" xdotool key "${keys[$i]}" || fail "xdotool could not type ${keys[$i]}"
  expect "$screen" "$work/screen-$((i + 1)).png" "the screen after ${keys[$i]} typed in the view"
done
expect "$view" "$work/view-start.png" "the six lengths' view at the start's turn" --view
cp "$work/shot.ppm" "$work/view-before.ppm"
shoot "$work/screen-before.ppm" "$screen" || fail "no screenshot of the screen's window"

# A drag with the left button, in several moves, as a hand drags.
timeout "$wait_seconds" xdotool mousemove --window "$view" 300 200 mousedown 1 \
  mousemove_relative -- 10 5 mousemove_relative -- 10 5 mousemove_relative -- 20 10 mouseup 1 ||
  fail "xdotool could not drag in the view's window"
expect "$view" "$work/view-dragged.png" "the view turned by the drag" --view
cmp -s "$work/shot.ppm" "$work/view-before.ppm" && fail "the drag left the view's picture as it was"
shoot "$work/screen-after.ppm" "$screen" || fail "no screenshot of the screen's window"
cmp -s "$work/screen-before.ppm" "$work/screen-after.ppm" ||
  fail "the drag in the view's window changed the screen's window"
expect "$screen" "$work/screen-${#keys[@]}.png" "the result after the drag"

# An arrow key turns the view and is not a key of the program's.
timeout "$wait_seconds" xdotool key Up || fail "xdotool could not type Up"
expect "$view" "$work/view-arrow.png" "the view tilted by the up arrow" --view
expect "$screen" "$work/screen-${#keys[@]}.png" "the result after the up arrow"

# Closing the view's window, as a window manager closes it (Alt+F4 under
# openbox), leaves the program and its window, which still takes keys: I
# starts a new calculation.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for ((i = 0; i < wait_seconds * 10; i++)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  fail "openbox did not start: $(cat "$work/openbox.log")"
timeout "$wait_seconds" xdotool windowactivate --sync "$view" ||
  fail "openbox did not activate the view's window"
timeout "$wait_seconds" xdotool key alt+F4 || fail "xdotool could not type Alt+F4"
for ((i = 0; i < wait_seconds * 10; i++)); do
  xdotool search --name "$view_title" >/dev/null 2>&1 || break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null || fail "closing the view's window ended the program"
xdotool search --name "$view_title" >/dev/null 2>&1 && fail "the view's window is still there"
timeout "$wait_seconds" xdotool windowfocus --sync "$screen" || fail "no focus for the screen"
timeout "$wait_seconds" xdotool key i || fail "xdotool could not type i"
expect "$screen" "$work/screen-again.png" "a new calculation after the view was closed"
timeout "$wait_seconds" xdotool key x Escape
stop "$program_pid"
program_pid=""

passed=1
echo "view window test passed: ${#keys[@]} keys typed in the view's window, its picture at" \
  "the start, after a drag and an arrow key, closed without ending the program"
