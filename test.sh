#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up what is missing, builds Lokatrix with its tests and runs every test.
# Every build option is given here, as in ./run.sh, which shares build/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOKATRIX_WINDOW=ON -DLOKATRIX_HEADLESS=ON \
  -DLOKATRIX_TESTS=ON -DLOKATRIX_WERROR=ON -DLOKATRIX_SANITIZE=OFF -DLOKATRIX_FUZZ=OFF >/dev/null
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
tests/platform/web/web_tests.sh build
