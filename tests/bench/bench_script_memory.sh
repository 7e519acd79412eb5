#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Peak memory and time of lokatrix-script on long scripts: 10^6 and 10^7
# keys, a 100 MiB script of digits, and 10^7 keys rejected at their last
# byte. Usage: tests/bench/bench_script_memory.sh BUILD_DIR
set -euo pipefail
program="$(cd "$1" && pwd)/lokatrix-script"
cd "$(dirname "$0")/../.."
source scripts/packages.sh
scripts/install-packages "${BENCH_PACKAGES[@]}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ones() { head -c "$1" /dev/zero | tr '\0' 1; }
ones 1000000 >"$scratch/keys-1e6.keys"
ones 10000000 >"$scratch/keys-1e7.keys"
# yes ends by SIGPIPE once head has its bytes.
(set +o pipefail; yes 1234567890 | tr -d '\n' | head -c $((100 * 1024 * 1024))) \
  >"$scratch/digits-100MiB.keys"
{ ones 9999999; printf '}'; } >"$scratch/rejected-1e7.keys"
for script in keys-1e6 keys-1e7 digits-100MiB rejected-1e7; do
  /usr/bin/time -f "$script: %e s, peak RSS %M KiB, exit %x" "$program" "$scratch/$script.keys" \
    2>&1 >/dev/null | grep -v '^lokatrix-script:' || true
done
