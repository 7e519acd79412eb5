#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The page's size as a first visit downloads it: every file the service
worker keeps, and the worker itself, each compressed with gzip -9. Prints
each file's size and the total, and fails when the total is over the budget.

usage: page_size.py WEB_DIR [BUDGET_BYTES]   (BUDGET_BYTES 81920, 80 KiB, by default)

Run by hand after the page build (build-web/web), and by the web build's
test page.size, which holds the page to the budget.
"""

import gzip
import os
import re
import sys

WORKER = 'service_worker.js'


def page_files(web_dir):
    with open(os.path.join(web_dir, WORKER), encoding='utf-8') as worker:
        listed = re.search(r'const kFiles = \{([^}]*)\};', worker.read()).group(1)
    return re.findall(r"'([^']+)': '[0-9a-f]{24}'", listed) + [WORKER]


def file_size(path):
    """A file's bytes, and its bytes with gzip -9."""
    with open(path, 'rb') as f:
        data = f.read()
    return len(data), len(gzip.compress(data, 9, mtime=0))


def file_sizes(web_dir):
    """Each file a first visit downloads: its name, its bytes and its bytes
    with gzip -9."""
    return [(name, *file_size(os.path.join(web_dir, name))) for name in page_files(web_dir)]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    web_dir = sys.argv[1]
    budget = int(sys.argv[2]) if len(sys.argv) == 3 else 80 * 1024
    total = 0
    print('%-24s %9s %9s' % ('file', 'bytes', 'gzip -9'))
    for name, size, packed in file_sizes(web_dir):
        total += packed
        print('%-24s %9d %9d' % (name, size, packed))
    print('%-24s %9s %9d (%.1f KiB; budget %d)' % ('total', '', total, total / 1024, budget))
    if total > budget:
        sys.exit('the page is %d bytes over its budget' % (total - budget))


if __name__ == '__main__':
    main()
