#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up what is missing, builds Lokatrix and opens its window; with --web,
# builds the web page and serves it instead.
# Every build option is given here, so that nothing left in build/ by
# ./test.sh (warnings as errors, say) changes this build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
# ./run.sh --web builds the web page into build-web/ and serves it on 127.0.0.1.
if [ "${1:-}" = "--web" ]; then
  scripts/install-packages "${BUILD_PACKAGES[@]}" "${WEB_SERVE_PACKAGES[@]}"
  emcmake cmake -S . -B build-web -DLOKATRIX_WERROR=OFF >/dev/null
  cmake --build build-web --parallel "$(nproc)"
  exec /usr/bin/python3 platform/web/serve.py build-web/web
fi
scripts/install-packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOKATRIX_WINDOW=ON -DLOKATRIX_HEADLESS=ON \
  -DLOKATRIX_TESTS=OFF -DLOKATRIX_WERROR=OFF -DLOKATRIX_SANITIZE=OFF -DLOKATRIX_FUZZ=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target lokatrix lokatrix-script
exec build/lokatrix
