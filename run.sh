#!/usr/bin/env bash
# Sets up what is missing, builds Lokatrix and opens its window.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
scripts/install-packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build -DLOKATRIX_WINDOW=ON -DLOKATRIX_TESTS=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target lokatrix lokatrix-script
exec build/lokatrix
