#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A plain configure (`cmake -S . -B DIR`, no preset, no -D) is the default
# preset's build: the same LOKATRIX_* options and build type in the cache,
# and the same targets. Both are configured afresh in a scratch folder,
# which takes a few seconds and builds nothing.
#
# usage: plain_configure_test.sh SOURCE_DIR
set -u

if [ $# -ne 1 ]; then
  echo "usage: plain_configure_test.sh SOURCE_DIR" >&2
  exit 2
fi
readonly source_dir=$1

fail() {
  echo "plain_configure_test: $*" >&2
  exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/lokatrix-plain-configure.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

cmake -S "$source_dir" -B "$work/plain" >"$work/plain.log" 2>&1 ||
  fail "the plain configure failed: $(cat "$work/plain.log")"
(cd "$source_dir" && cmake --preset default -B "$work/preset") >"$work/preset.log" 2>&1 ||
  fail "the default preset's configure failed: $(cat "$work/preset.log")"

# The project's options and the build type, without their types: a preset
# gives a value with no type, which option() then makes BOOL.
settings() {  # BUILD_DIR
  grep -E '^(LOKATRIX_[A-Z0-9_]+|CMAKE_BUILD_TYPE|CMAKE_CXX_COMPILER|CMAKE_CXX_FLAGS|CMAKE_GENERATOR):' \
    "$1/CMakeCache.txt" | sed -E 's/:[A-Z]+=/=/' | sort
}
targets() {  # BUILD_DIR
  cmake --build "$1" --target help | sed -n 's/^\.\.\. //p' | sort
}
settings "$work/plain" >"$work/plain.settings"
settings "$work/preset" >"$work/preset.settings"
grep -q '^LOKATRIX_WINDOW=' "$work/plain.settings" || fail "no LOKATRIX_WINDOW in the cache"
diff -u "$work/preset.settings" "$work/plain.settings" >"$work/settings.diff" ||
  fail "the plain configure's cache differs from the default preset's: $(cat "$work/settings.diff")"
targets "$work/plain" >"$work/plain.targets"
targets "$work/preset" >"$work/preset.targets"
grep -qx 'lokatrix-sheet' "$work/plain.targets" || fail "no target lokatrix-sheet in the plain build"
diff -u "$work/preset.targets" "$work/plain.targets" >"$work/targets.diff" ||
  fail "the plain configure's targets differ from the default preset's: $(cat "$work/targets.diff")"
echo "a plain configure is the default preset: $(wc -l <"$work/plain.settings") settings," \
  "$(wc -l <"$work/plain.targets") targets"
