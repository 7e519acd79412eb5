#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up what is missing, builds Lokatrix and opens its window; with --web,
# builds the web page and serves it on 127.0.0.1 instead. The builds are the
# presets of CMakePresets.json, shared with ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/parallel.sh
if [ "${1:-}" = "--web" ]; then
  scripts/install-packages "${BUILD_PACKAGES[@]}" "${WEB_SERVE_PACKAGES[@]}"
  cmake --workflow --preset page
  exec /usr/bin/python3 platform/web/serve.py build-web/web
fi
scripts/install-packages "${BUILD_PACKAGES[@]}"
cmake --workflow --preset run
exec build/lokatrix
