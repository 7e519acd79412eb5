# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian packages Lokatrix is built and tested with.
BUILD_PACKAGES=(cmake make g++ pkg-config libpng-dev libsdl2-dev unifont)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick)
# For the fuzz target, which CI runs.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# For the memory benchmark of lokatrix-script (GNU time's peak memory).
BENCH_PACKAGES=(time)
