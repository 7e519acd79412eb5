#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The web front end's tests, after ./test.sh has built build/: builds the page
# with Emscripten into build-web/, runs the solver's tests as WebAssembly
# under node (they expect the same digests as on x86-64 and aarch64), and the
# page's tests in headless Chromium against build/lokatrix-script.
#
# Usage: tests/platform/web/web_tests.sh [native build folder]   (default: build)
# A screenshot of the page goes to build-web/web-page.png (docs/screenshots/web-page.png
# is a copy), or to LOKATRIX_WEB_SCREENSHOT.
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

echo "== web page in headless Chromium"
LOKATRIX_WEB_SCREENSHOT=${LOKATRIX_WEB_SCREENSHOT:-$root/build-web/web-page.png} \
  /usr/bin/python3 tests/platform/web/web_page_test.py build-web/web "$native/lokatrix-script" \
  build-web/web-test
