# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the window test and the idle benchmark (sourced, not run): a
# virtual X server of their own and the ending of their processes. The
# caller sets `work` (a scratch directory) and defines `fail MESSAGE`.

xvfb_pid=""
: "${wait_seconds:=10}"

stop() {  # PID: ends a process of ours, forcibly if it does not go in time
  kill -TERM "$1" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# The server picks a free display itself and names it on file descriptor 3
# once it accepts clients. The screen is 1280x1024 unless a size is given;
# further arguments go to Xvfb.
start_xvfb() {  # [WIDTHxHEIGHT [XVFB ARGUMENTS...]]
  local size=${1:-1280x1024}
  shift $(($# > 0 ? 1 : 0))
  # A server started before named its display in the same file.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local number=""
  for ((i = 0; i < wait_seconds * 10; i++)); do
    read -r number 2>/dev/null <"$work/display"
    if [ -n "$number" ]; then
      export DISPLAY=":$number"
      return
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  fail "Xvfb named no display within $wait_seconds s"
}
