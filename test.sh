#!/usr/bin/env bash
# Sets up what is missing, builds Lokatrix with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake -S . -B build -DLOKATRIX_WINDOW=ON -DLOKATRIX_TESTS=ON -DLOKATRIX_WERROR=ON >/dev/null
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
