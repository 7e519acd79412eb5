#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window program under a virtual X server. Keys are typed into the
# window one by one; after each, the window's picture, scaled down, must
# equal pixel for pixel what lokatrix-script draws for the same keys, also
# after the window was resized or hidden and shown again. Esc, SIGTERM,
# SIGINT, SIGHUP and SIGQUIT must end the program with exit status 0 and
# take the window away. A window made far too large is brought back to a
# size it can draw.
#
# Then full screen on 1024x768 and 1920x1080 screens, under the window
# manager openbox and with none: the picture fills the screen sharp
# bilinear, placed and drawn exactly, also after keys; with
# --integer-scaling, or after Shift+Alt+Enter, it is at a whole scale in the
# 16 colours. Under openbox
# the window manager must have the window's size limits and steps, and a
# window resized one pixel short of a whole multiple is one again. The menu
# entry's full-screen action, run with this build's program, starts in full
# screen, with and without a window manager, and Alt+Enter brings the
# window. And the command line: --version, --help, an unknown option, no
# display.
#
# usage: window_test.sh LOKATRIX LOKATRIX_SCRIPT WINDOW_SHOT_COMPARE DESKTOP_ENTRY
#
# Needs Xvfb, xdotool, xprop, ImageMagick's import and openbox (Debian
# packages xvfb, xdotool, x11-utils, imagemagick, openbox). Every wait is bounded; the X server and the
# program are stopped on every way out. On failure the screenshots are
# kept in ./window_test_failure.

set -u

if [ $# -ne 4 ]; then
  echo "usage: window_test.sh LOKATRIX LOKATRIX_SCRIPT WINDOW_SHOT_COMPARE DESKTOP_ENTRY" >&2
  exit 2
fi
readonly lokatrix=$1 player=$2 compare=$3 desktop_entry=$4
readonly wait_seconds=10

window=""
passed=0

source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb_session.sh"

on_session_end() {
  if [ "$passed" -ne 1 ]; then
    rm -rf window_test_failure
    cp -r "$work" window_test_failure 2>/dev/null &&
      echo "screenshots and logs kept in $PWD/window_test_failure" >&2
  fi
}
begin_xvfb_session window_test Xvfb xdotool xprop import openbox timeout

# The program starts with its signals at their defaults, where env can see
# to it: a shell without job control starts background jobs with SIGINT
# and SIGQUIT ignored.
if env --default-signal=INT,TERM,HUP,QUIT true 2>/dev/null; then
  launcher=(env "--default-signal=INT,TERM,HUP,QUIT")
  signals=(TERM INT HUP QUIT)
else
  launcher=()
  signals=(TERM HUP)
  echo "note: env cannot reset SIGINT and SIGQUIT here, so only SIGTERM and SIGHUP are tried" >&2
fi

# In a sanitizer build the leak check stays off for the window program
# alone: the system libraries under SDL (D-Bus, the OpenGL driver) leave
# memory behind at exit that the program cannot free.
start_program() {  # [OPTIONS...]
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "${launcher[@]}" "$lokatrix" "$@" >"$work/lokatrix.log" 2>&1 &
  program_pid=$!
  window=$(timeout "$wait_seconds" xdotool search --sync --name '^Lokatrix$' | head -n 1)
  [ -n "$window" ] || fail "no window titled Lokatrix appeared: $(cat "$work/lokatrix.log")"
  focus
}

focus() {
  timeout "$wait_seconds" xdotool windowfocus --sync "$window" ||
    fail "the window did not take the keyboard focus"
}

shoot() {  # FILE [WINDOW]
  timeout "$wait_seconds" import -window "${2:-$window}" -depth 8 "ppm:$1" 2>>"$work/import.log"
}

# Screenshots until the window shows the reference picture; the program
# draws and presents within moments of a key. In full screen the whole
# screen is taken, and the picture is to fill it.
expect_picture() {  # REFERENCE.png WHAT [full-screen]
  local deadline=$((SECONDS + wait_seconds))
  local target=$window flags=()
  case ${3:-} in
    full-screen)
      target=root
      flags=(--full-screen)
      ;;
    whole-screen) target=root ;;
  esac
  while :; do
    if shoot "$work/window.ppm" "$target" &&
      "$compare" "${flags[@]}" "$work/window.ppm" "$1" >"$work/compare.txt" 2>&1; then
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
  "key|Escape|{Esc}"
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

# The command line, before any display is there.
version=$("$lokatrix" --version) || fail "lokatrix --version failed"
[[ $version =~ ^lokatrix\ [0-9]+(\.[0-9]+)+$ ]] || fail "lokatrix --version printed '$version'"
"$lokatrix" --help >"$work/help.txt" || fail "lokatrix --help failed"
grep -q "man lokatrix" "$work/help.txt" || fail "lokatrix --help names no manual"
grep -q -- "--full-screen" "$work/help.txt" || fail "lokatrix --help names no --full-screen"
# What ends the program, as the keys above and the signals below try it.
tr '\n' ' ' <"$work/help.txt" | grep -q "Once the result is shown, I starts a new calculation and Esc ends the program; while a length is being typed Esc does nothing. Closing the window ends the program at any time." ||
  fail "lokatrix --help does not say what ends the program: $(cat "$work/help.txt")"
"$lokatrix" --no-such-option 2>"$work/option.txt"
status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$work/option.txt")" -eq 1 ] &&
  grep -q -- "--no-such-option" "$work/option.txt" ||
  fail "an unknown option gave status $status and: $(cat "$work/option.txt")"
env -u DISPLAY -u WAYLAND_DISPLAY "$lokatrix" >/dev/null 2>"$work/no-display.txt"
status=$?
[ "$status" -eq 1 ] && grep -q "no graphical display" "$work/no-display.txt" ||
  fail "with no display lokatrix gave status $status and: $(cat "$work/no-display.txt")"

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

# Far larger than can be drawn: the window brings itself back within eight
# times the picture, and shows it again at a size it is given.
window_size() {
  xdotool getwindowgeometry "$window" | awk '/Geometry/ { sub("x", " ", $2); print $2 }'
}
timeout "$wait_seconds" xdotool windowsize "$window" 32767 32767 ||
  fail "the window could not be made larger"
for ((i = 0; i < wait_seconds * 10; i++)); do
  read -r width height <<<"$(window_size)"
  [ "$width" -le 5120 ] && [ "$height" -le 3840 ] && break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null || fail "lokatrix ended when its window was made 32767x32767"
[ "$width" -le 5120 ] && [ "$height" -le 3840 ] ||
  fail "the window stayed ${width}x$height, larger than it can be drawn"
timeout "$wait_seconds" xdotool windowsize --sync "$window" 1280 960 ||
  fail "the window could not be resized to 1280x960"
expect_picture "$work/reference-$shot.png" "after the window was made 32767x32767 and 1280x960"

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

stop "$xvfb_pid"
xvfb_pid=""

start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for ((i = 0; i < wait_seconds * 10; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

# The size limits and steps the window manager has for the window, and
# what it makes of a size one pixel short of a whole multiple.
check_size_hints() {
  xprop -id "$window" WM_NORMAL_HINTS >"$work/hints.txt" || fail "no WM_NORMAL_HINTS"
  grep -q "minimum size: 640 by 480" "$work/hints.txt" &&
    grep -q "resize increment: 640 by 480" "$work/hints.txt" &&
    grep -Eq "maximum size: [0-9]+ by [0-9]+" "$work/hints.txt" ||
    fail "the window manager has these size hints: $(cat "$work/hints.txt")"
  local request width height
  for request in "1279 960" "1300 1000" "600 400"; do
    # shellcheck disable=SC2086
    timeout "$wait_seconds" xdotool windowsize "$window" $request || fail "cannot resize to $request"
    sleep 0.5
    read -r width height <<<"$(window_size)"
    [ $((width % 640)) -eq 0 ] && [ $((height % 480)) -eq 0 ] && [ $((width / 640)) -eq $((height / 480)) ] ||
      fail "asked for $request, the window became ${width}x$height"
    expect_picture "$work/reference-0.png" "after resizing to $request under openbox"
  done
}

# Ends the program, the window manager if one runs, and the X server.
stop_screen() {
  stop "$program_pid"
  program_pid=""
  if [ -n "$wm_pid" ]; then
    stop "$wm_pid"
    wm_pid=""
  fi
  stop "$xvfb_pid"
  xvfb_pid=""
}

# Full screen and back on a screen of a size, with or without a window
# manager; keys typed in full screen show there too.
check_full_screen() {  # SIZE openbox|none [OPTION]
  local size=$1 manager=$2 option=${3:-} picture=full-screen
  start_xvfb "$size"
  [ "$manager" = openbox ] && start_openbox
  start_program ${option:+"$option"}
  expect_picture "$work/reference-0.png" "at the start on $size with $manager"
  [ "$manager" = openbox ] && [ "$size" = 1920x1080 ] && check_size_hints
  # A picture at a whole scale is checked like the window's, sharp and in
  # the 16 colours.
  [ -n "$option" ] && picture=whole
  timeout "$wait_seconds" xdotool key alt+Return || fail "xdotool could not type Alt+Enter"
  expect_picture "$work/reference-0.png" "in full screen on $size with $manager $option" \
    "$([ "$picture" = whole ] && echo whole-screen || echo full-screen)"
  timeout "$wait_seconds" xdotool key x 3 || fail "xdotool could not type x 3"
  expect_picture "$work/reference-2.png" "after x 3 in full screen on $size with $manager $option" \
    "$([ "$picture" = whole ] && echo whole-screen || echo full-screen)"
  # Shift+Alt+Enter switches between filling the screen and whole pixels.
  timeout "$wait_seconds" xdotool key shift+alt+Return || fail "xdotool could not type it"
  expect_picture "$work/reference-2.png" "after Shift+Alt+Enter on $size with $manager $option" \
    "$([ "$picture" = whole ] && echo full-screen || echo whole-screen)"
  timeout "$wait_seconds" xdotool key shift+alt+Return || fail "xdotool could not type it"
  expect_picture "$work/reference-2.png" "after Shift+Alt+Enter twice on $size with $manager" \
    "$([ "$picture" = whole ] && echo whole-screen || echo full-screen)"
  timeout "$wait_seconds" xdotool key alt+Return || fail "xdotool could not type Alt+Enter"
  expect_picture "$work/reference-2.png" "back from full screen on $size with $manager"
  cp "$work/window.ppm" "$work/full-screen-$size-$manager$option.ppm"
  stop_screen
}

check_full_screen 1024x768 openbox
check_full_screen 1920x1080 openbox
check_full_screen 1024x768 none
check_full_screen 1920x1080 none
check_full_screen 1920x1080 none --integer-scaling

# The menu entry's second action: its command line, with the program of this
# build in place of the installed one.
action_command=$(sed -n '/^\[Desktop Action full-screen\]$/,/^\[/s/^Exec=//p' "$desktop_entry")
read -r action_program action_options <<<"$action_command"
[ "$action_program" = lokatrix ] && [ -n "$action_options" ] ||
  fail "the menu entry's full-screen action runs '$action_command'"
grep -q "^Actions=.*full-screen;" "$desktop_entry" || fail "the menu entry lists no full-screen action"

# Started in full screen, the picture fills the screen at once and keys show
# there; Alt+Enter brings the window, and again full screen.
check_full_screen_start() {  # SIZE openbox|none
  local size=$1 manager=$2
  start_xvfb "$size"
  [ "$manager" = openbox ] && start_openbox
  # shellcheck disable=SC2086  # the action's options are several arguments
  start_program $action_options
  expect_picture "$work/reference-0.png" "at the start of '$action_command' on $size with $manager" \
    full-screen
  cp "$work/window.ppm" "$work/started-full-screen-$size-$manager.ppm"
  timeout "$wait_seconds" xdotool key x 3 || fail "xdotool could not type x 3"
  expect_picture "$work/reference-2.png" "after x 3, started in full screen on $size with $manager" \
    full-screen
  timeout "$wait_seconds" xdotool key alt+Return || fail "xdotool could not type Alt+Enter"
  expect_picture "$work/reference-2.png" "in the window after starting in full screen on $size with $manager"
  timeout "$wait_seconds" xdotool key alt+Return || fail "xdotool could not type Alt+Enter"
  expect_picture "$work/reference-2.png" "in full screen again on $size with $manager" full-screen
  stop_screen
}

check_full_screen_start 1024x768 openbox
check_full_screen_start 1920x1080 none

passed=1
echo "window test passed: $shots key pictures, resizing, repainting, Esc, the signals" \
  "${signals[*]}, full screen on 1024x768 and 1920x1080 with and without a window manager," \
  "started in full screen by the menu entry's action"
