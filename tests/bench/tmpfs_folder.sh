# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the snapshot benchmarks: makes the scratch folder `work` on a
# tmpfs (/dev/shm), removed on exit, and says so. A snapshot replaces its
# file by renaming, and on a disk file system (ext4) that rename waits for
# the file's data to be flushed: there the benchmark would time the disk,
# not the program.
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" != tmpfs ]; then
  echo "$(basename "$0"): /dev/shm is not a tmpfs; the snapshots would time the disk" >&2
  exit 1
fi
work=$(mktemp -d -p /dev/shm lokatrix-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "(snapshots written to a tmpfs, $work)"
