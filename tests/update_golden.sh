#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Rewrites the examples' snapshots, docs/examples/*.png and *.txt, by playing
# every docs/examples/*.keys from the top of the source tree, as the golden
# examples test does in a scratch folder. For when a change to what the screen shows is
# intended: look at the new pictures before committing them.
#   tests/update_golden.sh [BUILD_DIR]   (default build/, as ./test.sh makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "update_golden.sh: $build is not a configured build folder; run ./test.sh first" >&2
  exit 1
fi
cmake --build "$build" --parallel "$(nproc)" --target lokatrix-script
for keys in docs/examples/*.keys; do
  "$build/lokatrix-script" "$keys"
done
git status --short -- docs/examples
