#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Serves the built page on this computer only (127.0.0.1) and prints where.

usage: serve.py WEB_DIR [PORT]   (PORT 8640 by default, any free one if taken)
"""

import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def end_headers(self):
        # A rebuilt page shows at the next reload.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    handler = functools.partial(PageHandler, directory=sys.argv[1])
    wanted = int(sys.argv[2]) if len(sys.argv) == 3 else 8640
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', wanted), handler)
    except OSError:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    port = server.server_address[1]
    print('Lokatrix is served at http://127.0.0.1:%d/ (Ctrl+C stops it)' % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
