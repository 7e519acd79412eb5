#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# lokatrix-sheet under address-space limits (ulimit -v), a check made by
# hand, not a CTest test: for each limit from FIRST to LAST MB in STEP MB
# steps, RUNS runs that each make a sheet of 100 exercises over an old file.
# Each run must end within 60 s with status 0 and a whole PDF, or with
# status 1, a message and the old file as it was; a run that hangs, dies of
# a signal, or leaves a temporary file is counted as broken.
#
#   tests/bench/sheet_memory_sweep.sh LOKATRIX_SHEET [FIRST] [LAST] [STEP] [RUNS]
#
# FIRST, LAST and STEP default to 50, 300 and 10 MB (1 MB = 10^6 bytes),
# RUNS to 10. Prints a line for each limit and a total; exits 1 when any
# run was broken.
set -uo pipefail
program=$(realpath "$1")
first=${2:-50}
last=${3:-300}
step=${4:-10}
runs=${5:-10}
folder=$(mktemp -d /tmp/lokatrix-sheet-sweep.XXXXXX)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1

broken_total=0
printf '%8s %4s %7s %7s %6s %6s %8s  %s\n' limit runs written refused hung signal slowest messages
for ((megabytes = first; megabytes <= last; megabytes += step)); do
  written=0 refused=0 hung=0 signalled=0 slowest=0
  declare -A messages=()
  for ((run = 1; run <= runs; run++)); do
    printf 'the sheet before\n' >sheet.pdf
    started=$(date +%s.%N)
    # ulimit -v counts KiB; timeout kills a run that hangs past 60 s (124).
    (ulimit -v $(((megabytes * 1000000 + 1023) / 1024)) &&
      exec timeout -s KILL 60 "$program" --random 100 --seed "$run" -o sheet.pdf) 2>errors.txt
    status=$?
    seconds=$(echo "$(date +%s.%N) - $started" | bc)
    if (($(echo "$seconds > $slowest" | bc))); then slowest=$seconds; fi
    leftover=$(find . -name '.lokatrix-*' | wc -l)
    if [ "$status" -eq 0 ] && pdfinfo sheet.pdf >/dev/null 2>&1 && [ "$leftover" -eq 0 ]; then
      written=$((written + 1))
    elif [ "$status" -eq 1 ] && [ "$(cat sheet.pdf)" = "the sheet before" ] &&
      [ -s errors.txt ] && [ "$leftover" -eq 0 ]; then
      refused=$((refused + 1))
      # The message without the figures that change from run to run.
      message=$(tail -n 1 errors.txt | sed -E 's/allows [0-9]+ MB/allows N MB/')
      messages["$message"]=1
    elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      hung=$((hung + 1))
    else
      signalled=$((signalled + 1))
      echo "  broken run: status $status, $leftover temporary file(s): $(tail -n 1 errors.txt)"
    fi
  done
  broken_total=$((broken_total + hung + signalled))
  printf '%5d MB %4d %7d %7d %6d %6d %7.2fs  %s\n' "$megabytes" "$runs" "$written" "$refused" \
    "$hung" "$signalled" "$slowest" "$(printf '%s | ' "${!messages[@]}")"
  unset messages
done
echo "broken runs: $broken_total"
[ "$broken_total" -eq 0 ]
