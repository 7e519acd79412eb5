#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up what is missing, builds Lokatrix with its tests and runs every test.
# Two workflows, since a build has one compiler: the native programs with
# their tests, then the page with Emscripten, whose tests compare it in the
# browsers with the native lokatrix-script the first one built.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/parallel.sh
scripts/install-packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
cmake --workflow --preset default
cmake --workflow --preset web
