#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Serves the built page on this computer only (127.0.0.1) and prints where.

usage: serve.py [--timeout SECONDS] [--connections N] WEB_DIR [PORT]
  PORT is 8640 by default, any free one if that is taken (0: any free one).
  --timeout      seconds a connection may take to send its request, and
                 again to take the answer (30)
  --connections  connections held open at once (256, and fewer when the
                 limit of open files is lower); a new one beyond that closes
                 the one that has sent nothing for longest, never one whose
                 request has arrived

Only files inside WEB_DIR are served, wherever links lead; a folder is
served as its index.html and never listed; a request must name this server
(Host 127.0.0.1:PORT or localhost:PORT), so a page elsewhere cannot reach it
through a name of its own that leads here.
"""

import argparse
import asyncio
import collections
import errno
import mimetypes
import os
import resource
import socket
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
# Connections accepted before the requests that have come are read.
ACCEPTED_AT_ONCE = 64
# Descriptors kept for the files being served and the listening socket:
# the cap on connections stays this far below the limit of open files.
SPARE_DESCRIPTORS = 64
# What accept answers when no descriptor or memory for one is left.
OUT_OF_DESCRIPTORS = (errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM)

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


class Connection:
    """One accepted socket: the request head read so far, the timer that
    closes it if the head does not come in time, and the task that answers."""
    __slots__ = ('socket', 'head', 'timer', 'task')

    def __init__(self, sock):
        self.socket = sock
        self.head = bytearray()
        self.timer = None
        self.task = None


class PageServer:
    def __init__(self, folder, timeout, most_connections):
        self.folder = os.path.realpath(folder)
        self.timeout = timeout
        self.most_connections = most_connections
        self.port = 0
        self.loop = None
        self.listener = None
        self.accepting = False
        self.retry = None
        self.said_out_of_descriptors = False
        # Connections still sending their request head, the one that has
        # sent nothing for longest first; and those whose request has
        # arrived, which are answered and never closed to make room.
        self.waiting = collections.OrderedDict()
        self.answering = set()

    def open_connections(self):
        return len(self.waiting) + len(self.answering)

    def start(self, listener):
        self.loop = asyncio.get_running_loop()
        self.listener = listener
        self.resume_accepting()

    def resume_accepting(self):
        if self.retry is not None:
            self.retry.cancel()
            self.retry = None
        if not self.accepting:
            self.accepting = True
            self.loop.add_reader(self.listener, self.accept_some)

    def pause_accepting(self):
        if self.accepting:
            self.accepting = False
            self.loop.remove_reader(self.listener)

    def accept_some(self):
        """Accepts what the backlog holds, a bounded number at a time so
        that reading the requests keeps its turn, and one only when there is
        room for it: connections are never accepted ahead of the cap."""
        for _ in range(ACCEPTED_AT_ONCE):
            if self.open_connections() >= self.most_connections and not self.make_room():
                self.pause_accepting()  # until one of the answers is done
                return
            try:
                sock, _ = self.listener.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError as failure:
                if failure.errno in OUT_OF_DESCRIPTORS:
                    self.out_of_descriptors(failure)
                    return
                continue  # a connection given up before it was accepted
            self.take(sock)

    def out_of_descriptors(self, failure):
        """Says so once, then makes room as at the cap; with nothing to
        close, accepting waits until a descriptor is free."""
        if not self.said_out_of_descriptors:
            self.said_out_of_descriptors = True
            print('serve.py: %s: the connection that has sent nothing for longest is closed '
                  'for each new one' % failure.strerror, file=sys.stderr, flush=True)
        if self.make_room():
            return
        self.pause_accepting()
        # The descriptors may be held by something other than connections.
        self.retry = self.loop.call_later(1.0, self.resume_accepting)

    def take(self, sock):
        sock.setblocking(False)
        connection = Connection(sock)
        self.waiting[connection] = None
        connection.timer = self.loop.call_later(self.timeout, self.close, connection)
        self.loop.add_reader(sock, self.hear, connection)
        self.hear(connection)  # a browser's request is often there already

    def hear(self, connection):
        """Reads what the connection has sent; False when it had nothing."""
        try:
            data = connection.socket.recv(LONGEST_HEAD + 4)
        except (BlockingIOError, InterruptedError):
            return False
        except OSError:
            data = b''
        if not data:
            self.close(connection)
            return True
        connection.head += data
        self.waiting.move_to_end(connection)
        end = connection.head.find(b'\r\n\r\n')
        if end >= 0:
            self.answer_on(connection, bytes(connection.head[:end + 4]))
        elif len(connection.head) > LONGEST_HEAD:
            self.close(connection)
        return True

    def make_room(self):
        """Closes the connection that has sent nothing for longest, after
        reading what it has sent meanwhile: one whose request has arrived is
        answered, never closed. False when every one is being answered."""
        for _ in range(len(self.waiting)):
            connection = next(iter(self.waiting))
            if not self.hear(connection):
                self.close(connection)
                return True
            if connection.socket.fileno() < 0:  # it had gone: its place is free
                return True
        if self.waiting:
            self.close(next(iter(self.waiting)))
            return True
        return False

    def answer_on(self, connection, head):
        del self.waiting[connection]
        self.answering.add(connection)
        self.loop.remove_reader(connection.socket)
        connection.timer.cancel()
        connection.task = self.loop.create_task(self.send(connection, head))

    async def send(self, connection, head):
        try:
            await asyncio.wait_for(self.loop.sock_sendall(connection.socket, self.answer(head)),
                                   self.timeout)
        except (asyncio.TimeoutError, OSError):
            pass
        finally:
            self.close(connection)

    def close(self, connection):
        if connection in self.waiting:
            del self.waiting[connection]
            self.loop.remove_reader(connection.socket)
        elif connection in self.answering:
            self.answering.discard(connection)
        else:
            return
        connection.timer.cancel()
        connection.socket.close()  # at once: its descriptor is free for the next
        self.resume_accepting()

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
        try:
            asked = urllib.parse.urlsplit(target).path
        except ValueError:  # such as "//[x", an unclosed IPv6 address
            return error(400, head_only)
        path = self.file_for(urllib.parse.unquote(asked))
        if path is None:
            return error(404, head_only)
        body = self.contents(path)
        if body is None:
            return error(404, head_only)
        return response(200, body, content_type(path), head_only)

    def contents(self, path):
        """The file's bytes, or None; with every descriptor taken, a waiting
        connection is closed to make room for reading it."""
        for _ in range(2):
            try:
                with open(path, 'rb') as file:
                    return file.read()
            except OSError as failure:
                if failure.errno not in OUT_OF_DESCRIPTORS or not self.make_room():
                    return None
        return None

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


def listening_socket(port):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        listener.bind(('127.0.0.1', port))
    except OSError:
        listener.bind(('127.0.0.1', 0))
    listener.listen(BACKLOG)
    listener.setblocking(False)
    return listener


def connections_that_fit(wanted):
    """The cap on connections, below the limit of open files."""
    limit = resource.getrlimit(resource.RLIMIT_NOFILE)[0]
    if limit == resource.RLIM_INFINITY:
        return wanted
    return max(1, min(wanted, limit - SPARE_DESCRIPTORS))


async def serve_forever(server, wanted_port):
    with listening_socket(wanted_port) as listener:
        server.port = listener.getsockname()[1]
        server.start(listener)
        print('Lokatrix is served at http://127.0.0.1:%d/ (Ctrl+C stops it)' % server.port,
              flush=True)
        await asyncio.get_running_loop().create_future()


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
    server = PageServer(arguments.folder, arguments.timeout,
                        connections_that_fit(max(1, arguments.connections)))
    try:
        asyncio.run(serve_forever(server, arguments.port))
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
