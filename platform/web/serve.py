#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Serves the built page on this computer only (127.0.0.1) and prints where.

usage: serve.py [--timeout SECONDS] [--connections N] WEB_DIR [PORT]
  PORT is 8640 by default, any free one if that is taken (0: any free one).
  --timeout      seconds a connection may take to send its request, and
                 again to take the answer (30)
  --connections  connections held open at once (256); a new one beyond
                 that closes the one that has waited longest for its request

Only files inside WEB_DIR are served, wherever links lead; a folder is
served as its index.html and never listed; a request must name this server
(Host 127.0.0.1:PORT or localhost:PORT), so a page elsewhere cannot reach it
through a name of its own that leads here.
"""

import argparse
import asyncio
import mimetypes
import os
import sys
import urllib.parse

# Types the browser insists on, or that mimetypes may not know.
TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.mjs': 'text/javascript',
         '.html': 'text/html; charset=utf-8', '.css': 'text/css',
         '.webmanifest': 'application/manifest+json', '.json': 'application/json',
         '.svg': 'image/svg+xml', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8'}

# The longest request head taken: a browser's is well under it.
LONGEST_HEAD = 16 * 1024
# Connections the kernel queues before they are accepted.
BACKLOG = 1024

REASONS = {200: 'OK', 400: 'Bad Request', 404: 'Not Found', 405: 'Method Not Allowed',
           421: 'Misdirected Request'}


def content_type(path):
    extension = os.path.splitext(path)[1].lower()
    return TYPES.get(extension) or mimetypes.guess_type(path)[0] or 'application/octet-stream'


def response(status, body=b'', kind='text/plain; charset=utf-8', head_only=False, extra=()):
    lines = ['HTTP/1.1 %d %s' % (status, REASONS[status]), 'Content-Type: ' + kind,
             'Content-Length: %d' % len(body),
             # A rebuilt page shows at the next reload.
             'Cache-Control: no-cache', 'Connection: close', *extra]
    return ('\r\n'.join(lines) + '\r\n\r\n').encode('ascii') + (b'' if head_only else body)


def error(status, head_only=False, extra=()):
    return response(status, ('%d %s\n' % (status, REASONS[status])).encode('ascii'),
                    head_only=head_only, extra=extra)


class PageServer:
    def __init__(self, folder, timeout, most_connections):
        self.folder = os.path.realpath(folder)
        self.timeout = timeout
        self.most_connections = most_connections
        self.port = 0
        # Every open connection's writer, and whether it still waits for its
        # request; oldest first.
        self.connections = {}

    def make_room(self):
        """Closes the connection that has waited longest for its request;
        False when every one is being answered."""
        for writer, waiting in self.connections.items():
            if waiting:
                del self.connections[writer]
                writer.transport.abort()
                return True
        return False

    async def serve(self, reader, writer):
        if len(self.connections) >= self.most_connections and not self.make_room():
            writer.transport.abort()
            return
        self.connections[writer] = True
        try:
            head = await asyncio.wait_for(reader.readuntil(b'\r\n\r\n'), self.timeout)
            if writer not in self.connections:
                return
            self.connections[writer] = False
            writer.write(self.answer(head))
            await asyncio.wait_for(writer.drain(), self.timeout)
            writer.close()  # after the answer, which is on its way
        except (asyncio.TimeoutError, asyncio.IncompleteReadError, asyncio.LimitOverrunError,
                ConnectionError):
            pass
        finally:
            self.connections.pop(writer, None)
            if not writer.is_closing():
                writer.transport.abort()

    def names_this_server(self, host):
        return host.lower() in ('127.0.0.1:%d' % self.port, 'localhost:%d' % self.port)

    def answer(self, head):
        lines = head.decode('latin-1').split('\r\n')
        parts = lines[0].split(' ')
        if len(parts) != 3 or not parts[2].startswith('HTTP/'):
            return error(400)
        method, target, _ = parts
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(':')
            headers[name.strip().lower()] = value.strip()
        head_only = method == 'HEAD'
        if not self.names_this_server(headers.get('host', '')):
            return error(421, head_only)
        if method not in ('GET', 'HEAD'):
            return error(405, extra=('Allow: GET, HEAD',))
        path = self.file_for(urllib.parse.unquote(urllib.parse.urlsplit(target).path))
        if path is None:
            return error(404, head_only)
        try:
            with open(path, 'rb') as file:
                body = file.read()
        except OSError:
            return error(404, head_only)
        return response(200, body, content_type(path), head_only)

    def file_for(self, path):
        """The regular file inside the folder that path names, links
        followed, or None."""
        if '\0' in path:
            return None
        found = os.path.realpath(os.path.join(self.folder, path.lstrip('/')))
        if os.path.isdir(found):
            found = os.path.realpath(os.path.join(found, 'index.html'))
        inside = found.startswith(self.folder + os.sep)
        return found if inside and os.path.isfile(found) else None


async def serve_forever(server, wanted_port):
    try:
        listener = await asyncio.start_server(server.serve, '127.0.0.1', wanted_port,
                                              limit=LONGEST_HEAD, backlog=BACKLOG)
    except OSError:
        listener = await asyncio.start_server(server.serve, '127.0.0.1', 0,
                                              limit=LONGEST_HEAD, backlog=BACKLOG)
    server.port = listener.sockets[0].getsockname()[1]
    print('Lokatrix is served at http://127.0.0.1:%d/ (Ctrl+C stops it)' % server.port,
          flush=True)
    async with listener:
        await listener.serve_forever()


def main():
    parser = argparse.ArgumentParser(
        usage='serve.py [--timeout SECONDS] [--connections N] WEB_DIR [PORT]')
    parser.add_argument('--timeout', type=float, default=30.0)
    parser.add_argument('--connections', type=int, default=256)
    parser.add_argument('folder')
    parser.add_argument('port', nargs='?', type=int, default=8640)
    arguments = parser.parse_args()
    if not os.path.isdir(arguments.folder):
        sys.exit('serve.py: %s is not a folder' % arguments.folder)
    server = PageServer(arguments.folder, arguments.timeout, max(1, arguments.connections))
    try:
        asyncio.run(serve_forever(server, arguments.port))
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
