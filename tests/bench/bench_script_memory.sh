#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Peak memory and time of lokatrix-script on long scripts: 10^6 and 10^7
# keys, a 100 MiB script of digits, and 10^7 keys rejected at their last
# byte. Usage: tests/bench/bench_script_memory.sh BUILD_DIR
set -euo pipefail
program="$1/lokatrix-script"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 - "$scratch" <<'PY'
import sys
folder = sys.argv[1]
def write(name, data):
    with open(f"{folder}/{name}", "wb") as f:
        f.write(data)
write("keys-1e6.keys", b"1" * 10**6)
write("keys-1e7.keys", b"1" * 10**7)
write("digits-100MiB.keys", b"1234567890" * (100 * 2**20 // 10) + b"1234")
write("rejected-1e7.keys", b"1" * (10**7 - 1) + b"}")
PY
for script in keys-1e6 keys-1e7 digits-100MiB rejected-1e7; do
  /usr/bin/time -f "$script: %e s, peak RSS %M KiB, exit %x" "$program" "$scratch/$script.keys" \
    2>&1 >/dev/null | grep -v '^lokatrix-script:' || true
done
