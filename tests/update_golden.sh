#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Rewrites the examples' snapshots, docs/examples/*.png and *.txt, by playing
# every docs/examples/*.keys from the top of the source tree, and by making
# every docs/examples/NAME.exercises into a worksheet whose first page
# (NAME-page1.png, 96 dpi) and text (NAME-pdf.txt) are kept, as the golden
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
cmake --build "$build" --parallel "$(nproc)" --target lokatrix-script lokatrix-sheet
for keys in docs/examples/*.keys; do
  "$build/lokatrix-script" "$keys"
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for list in docs/examples/*.exercises; do
  name=docs/examples/$(basename "$list" .exercises)
  "$build/lokatrix-sheet" "$list" -o "$scratch/sheet.pdf"
  pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$scratch/sheet.pdf" "$name-page1"
  pdftotext "$scratch/sheet.pdf" "$name-pdf.txt"
done
git status --short -- docs/examples
