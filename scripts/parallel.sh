# SPDX-License-Identifier: GPL-2.0-or-later
# Builds and test runs use every processor, unless the environment already
# says how many to use.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
