# SPDX-License-Identifier: GPL-2.0-or-later
# Compile flags shared by every build of Lokatrix code, the cross-built solver
# tests included. Every number is computed exactly as written: no contraction
# into fused multiply-adds, no fast-math.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -ffp-contract=off)
# A routine that can wait returns a [[nodiscard]] Task: called without
# co_await it would not wait, which is an error in every build.
add_compile_options(-Werror=unused-result)
if(LOKATRIX_WERROR)
  add_compile_options(-Werror)
endif()
