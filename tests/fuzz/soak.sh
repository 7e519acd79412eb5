#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every fuzz target at once for a bounded time, each with WORKERS
# processes that share one corpus, grown from the seeds in tests/fuzz/corpus:
# each folder there, NAME, seeds the target fuzz_NAME built in BUILD_DIR.
# Prints each target's executions and the total, keeps whatever a target
# finds in FINDINGS, and fails when anything was found.
#
#   tests/fuzz/soak.sh BUILD_DIR [SECONDS] [WORKERS] [FINDINGS]
#
# BUILD_DIR is a build with -DLOKATRIX_FUZZ=ON (clang); SECONDS defaults to
# an hour, WORKERS to 2, FINDINGS to a new folder under /tmp.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-3600}
workers=${3:-2}
findings=${4:-$(mktemp -d /tmp/lokatrix-fuzz-findings.XXXXXX)}
seeds="$(cd "$(dirname "$0")" && pwd)/corpus"
targets=()
for folder in "$seeds"/*/; do
  target=$(basename "$folder")
  if [ -x "$build/tests/fuzz_$target" ]; then targets+=("$target"); fi
done
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no fuzz targets in $build/tests" >&2
  exit 1
fi
mkdir -p "$findings"
scratch=$(mktemp -d)
pids=()
trap 'rm -rf "$scratch"' EXIT

for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  cp "$seeds/$target"/* "$scratch/$target/"
  for worker in $(seq "$workers"); do
    # Each worker in its own folder, where libFuzzer writes crash files unless
    # told otherwise; artifacts go to the findings folder.
    mkdir -p "$scratch/work-$target-$worker"
    (cd "$scratch/work-$target-$worker" && "$build/tests/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$scratch/$target" >"$scratch/$target-$worker.log" 2>&1) &
    pids+=($!)
  done
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=$?; done

total=0
for target in "${targets[@]}"; do
  runs=$(cat "$scratch/$target"-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ sum += $1 } END { print sum + 0 }')
  rate=$(cat "$scratch/$target"-*.log | sed -n 's/^stat::average_exec_per_sec: *//p' |
    awk '{ sum += $1; n++ } END { print n ? int(sum / n) : 0 }')
  echo "fuzz_$target: $runs executions, $rate a second per worker, $workers worker(s)"
  total=$((total + runs))
done
echo "total: $total executions in ${seconds} s"
if compgen -G "$findings/*" >/dev/null; then
  echo "findings in $findings:"
  ls -l "$findings"
  for log in "$scratch"/*.log; do grep -h -A20 -E '^==[0-9]+==|^broken:' "$log" || true; done
  exit 1
fi
rmdir "$findings" 2>/dev/null || true
if [ "$status" -ne 0 ]; then
  echo "a fuzz target failed without a finding:"
  tail -n 20 "$scratch"/*.log
  exit 1
fi
echo "no findings"
