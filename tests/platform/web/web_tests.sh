#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The web front end's tests, after ./test.sh has built build/: builds the page
# with Emscripten into build-web/, runs the solver's tests as WebAssembly
# under node (they expect the same digests as on x86-64 and aarch64), and the
# page's browser tests (page_cases.py) in each engine against
# build/lokatrix-script.
#
# Usage: tests/platform/web/web_tests.sh [native build folder]   (default: build)
# Each engine's scratch folder is build-web/web-test-ENGINE; its screenshots
# go to screenshots/ there (docs/screenshots/ holds copies).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
native=$(cd "${1:-$root/build}" && pwd)
cd "$root"

echo "== web page built with Emscripten"
emcmake cmake -S . -B build-web -DLOKATRIX_WERROR=ON >/dev/null
cmake --build build-web --parallel "$(nproc)"

echo "== solver tests as WebAssembly under node"
emcmake cmake -S tests/solver-cross -B build-solver-wasm >/dev/null
cmake --build build-solver-wasm --parallel "$(nproc)"
node --no-experimental-fetch build-solver-wasm/solver_test.js --gtest_brief=1

failed=0
for engine in chromium webkitgtk; do
  echo "== web page in $engine"
  /usr/bin/python3 tests/platform/web/run_page_tests.py --engine "$engine" build-web/web \
    "$native/lokatrix-script" "build-web/web-test-$engine" || failed=1
done
exit $failed
