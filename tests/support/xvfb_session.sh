# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the window tests and the window benchmarks (sourced, not run): a
# scratch directory, a virtual X server of their own and the ending of their
# processes on every way out. A script calls begin_xvfb_session first; it
# keeps the process ids of the program and of a window manager in
# `program_pid` and `wm_pid`, and may define `on_session_end`, which the
# cleanup calls before the scratch directory `work` goes.

xvfb_pid=""
program_pid=""
wm_pid=""
: "${wait_seconds:=10}"

# Makes `work`, has the processes stopped and `work` removed at exit, and
# fails unless every TOOL is there; from here on `fail` names the script
# NAME before its message.
begin_xvfb_session() {  # NAME TOOL...
  session_name=$1
  shift
  work=$(mktemp -d "${TMPDIR:-/tmp}/lokatrix-$session_name.XXXXXX") || exit 1
  trap end_xvfb_session EXIT
  trap 'exit 1' INT TERM HUP
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (Debian package $(package_of "$tool"))"
  done
}

fail() {  # MESSAGE
  echo "$session_name: $*" >&2
  exit 1
}

end_xvfb_session() {
  [ -n "$program_pid" ] && stop "$program_pid"
  [ -n "$wm_pid" ] && stop "$wm_pid"
  [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
  declare -F on_session_end >/dev/null && on_session_end
  rm -rf "$work"
}

package_of() {  # TOOL: the Debian package that has it
  case $1 in
    Xvfb) echo xvfb ;;
    xprop) echo x11-utils ;;
    import | convert) echo imagemagick ;;
    timeout | od) echo coreutils ;;
    *) echo "$1" ;;
  esac
}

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
