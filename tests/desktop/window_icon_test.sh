#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window under a virtual X server carries the program's icon, the same
# pixels as the installed 64x64 icon, and the window class the menu entry
# names in StartupWMClass, so that a desktop matches the window to its entry.
#
# usage: window_icon_test.sh LOKATRIX ICON_64x64.png DESKTOP_ENTRY
#
# Needs Xvfb, xdotool, xprop and ImageMagick's convert (Debian packages xvfb,
# xdotool, x11-utils, imagemagick).
set -u

if [ $# -ne 3 ]; then
  echo "usage: window_icon_test.sh LOKATRIX ICON_64x64.png DESKTOP_ENTRY" >&2
  exit 2
fi
readonly lokatrix=$1 icon=$2 entry=$3
readonly wait_seconds=10

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_session.sh"
begin_xvfb_session window_icon_test Xvfb xdotool xprop convert od timeout

start_xvfb
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$lokatrix" >"$work/lokatrix.log" 2>&1 &
program_pid=$!
window=$(timeout "$wait_seconds" xdotool search --sync --name '^Lokatrix$' | head -n 1)
[ -n "$window" ] || fail "no window titled Lokatrix appeared: $(cat "$work/lokatrix.log")"

# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || fail "the window has no WM_CLASS"
[ "$class" = "$wanted" ] || fail "the window's class is '$class', the menu entry names '$wanted'"

# _NET_WM_ICON = width, height, then each pixel as 0xAARRGGBB, row by row.
xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' \
  >"$work/window_icon.txt"
[ "$(head -n 2 "$work/window_icon.txt" | paste -sd x)" = 64x64 ] ||
  fail "the window's icon is not 64x64: $(head -c 200 "$work/window_icon.txt")"
convert "$icon" -depth 8 rgba:- | od -An -v -tu1 -w4 |
  awk '{ printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }' >"$work/png_icon.txt"
[ "$(wc -l <"$work/png_icon.txt")" -eq 4096 ] || fail "cannot read $icon"
tail -n +3 "$work/window_icon.txt" | cmp -s - "$work/png_icon.txt" ||
  fail "the window's icon differs from $icon"
echo "window icon and class agree with the icon theme and the menu entry"
