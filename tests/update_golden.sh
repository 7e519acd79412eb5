#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Remakes every picture and text the tests and documents pin, for when a
# change to what the programs show is intended; look at them before
# committing them:
#
# - docs/examples/*.png and *.txt: every docs/examples/*.keys played from
#   the top of the source tree, as the golden examples test plays them;
# - docs/examples/NAME-page1.png (96 dpi) and NAME-pdf.txt: the first page
#   and the text of the worksheet lokatrix-sheet makes of every
#   docs/examples/NAME.exercises, as that test makes them;
# - docs/screenshots/worksheet-answer-key.png: the first answer-key page of
#   docs/examples/worksheet.exercises, at 96 dpi;
# - docs/screenshots/worksheet-page.png: the first page of version B of
#   two versions of whole numbers with an invalid exercise each, at 96 dpi;
# - docs/screenshots/web-page*.png: the page's pictures, taken by the page
#   tests that take them (their own drivers, in their own browsers) in the
#   web build, and copied from their screenshots.
#
#   tests/update_golden.sh [BUILD_DIR [WEB_BUILD_DIR]]
#       (by default build/ and build-web/, as ./test.sh makes them)
#   tests/update_golden.sh --without-page [BUILD_DIR]
#       all but the page's pictures, for a machine without the web build
set -euo pipefail
cd "$(dirname "$0")/.."
with_page=true
if [ "${1:-}" = --without-page ]; then
  with_page=false
  shift
fi
build=${1:-build}
web=${2:-build-web}
fail() {
  echo "update_golden.sh: $*" >&2
  exit 1
}
[ -f "$build/CMakeCache.txt" ] || fail "$build is not a configured build folder; run ./test.sh first"
if "$with_page" && [ ! -f "$web/CMakeCache.txt" ]; then
  fail "$web is not a configured web build (cmake --preset web), which makes the page's" \
    "pictures; or run tests/update_golden.sh --without-page"
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

cmake --build "$build" --parallel "$jobs" --target lokatrix-script lokatrix-sheet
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

# The answer key begins on the first page headed "megoldókulcs".
"$build/lokatrix-sheet" docs/examples/worksheet.exercises -o "$scratch/sheet.pdf"
pages=$(pdfinfo "$scratch/sheet.pdf" | sed -n 's/^Pages: *//p')
key_page=
for ((page = 1; page <= pages; page++)); do
  if pdftotext -f "$page" -l "$page" "$scratch/sheet.pdf" - | head -1 | grep -q "megoldókulcs"; then
    key_page=$page
    break
  fi
done
[ -n "$key_page" ] || fail "no answer-key page in the worksheet of docs/examples/worksheet.exercises"
pdftoppm -png -r 96 -f "$key_page" -l "$key_page" -singlefile "$scratch/sheet.pdf" \
  docs/screenshots/worksheet-answer-key
# Version A takes pages 1 and 2, so B begins on page 3.
"$build/lokatrix-sheet" --random 3 --versions 2 --level 1 --invalid 1 --seed 5 \
  -o "$scratch/versions.pdf" --key "$scratch/key.pdf"
pdftoppm -png -r 96 -f 3 -l 3 -singlefile "$scratch/versions.pdf" docs/screenshots/worksheet-page

if "$with_page"; then
  # Each page test that takes a picture for the documents, and the pictures:
  # TEST SCREENSHOT DOCUMENT_PICTURE.
  shots=(
    "chromium.Layout web-page-chromium web-page"
    "webkitgtk.TypingAtRatio2 worked-example-webkitgtk-ratio-2 web-page-webkitgtk"
    "chromium.TouchPhonePortrait web-page-phone-portrait web-page-phone-portrait"
    "chromium.TouchTabletLandscape web-page-tablet-landscape web-page-tablet-landscape"
    "chromium.PhoneSizes web-page-phone-portrait-small web-page-phone-portrait-small"
    "chromium.PhoneSizes web-page-phone-landscape-small web-page-phone-landscape-small"
  )
  cmake --build "$web" --parallel "$jobs"
  names=()
  for shot in "${shots[@]}"; do
    read -r test _ <<<"$shot"
    names+=("$test")
    rm -rf "$web/tests/page-tests/${test/./-}/screenshots"
  done
  pattern=$(IFS='|'; echo "${names[*]}")
  ctest --test-dir "$web" --output-on-failure -R "^page\.(${pattern//./\\.})\$"
  for shot in "${shots[@]}"; do
    read -r test screenshot picture <<<"$shot"
    taken=$web/tests/page-tests/${test/./-}/screenshots/$screenshot.png
    [ -f "$taken" ] || fail "page.$test took no $screenshot.png"
    cp "$taken" "docs/screenshots/$picture.png"
  done
fi
git status --short -- docs/examples docs/screenshots
