#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The page's server, platform/web/serve.py, over real sockets on loopback:
what it serves and refuses, how long it holds a connection that sends
nothing, and that a normal request is answered while many idle connections
are open. Every test is bounded in connections and in time.

usage: serve_test.py [unittest options]
"""

import os
import re
import resource
import select
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..',
                     'platform', 'web', 'serve.py')


class Server:
    """serve.py on a free port over a folder of its own, stopped at the end."""

    def __init__(self, folder, *options, descriptors=None, inherited=()):
        """descriptors: the server's limit of open files; inherited: open
        descriptors it is given, which count against that limit."""
        def limit():
            if descriptors is not None:
                resource.setrlimit(resource.RLIMIT_NOFILE, (descriptors, descriptors))

        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            ['/usr/bin/python3', SERVE, *options, folder, '0'], stdout=subprocess.PIPE,
            stderr=self.errors, text=True, preexec_fn=limit, pass_fds=inherited)
        line = self.process.stdout.readline()
        match = re.search(r'http://127\.0\.0\.1:(\d+)/', line)
        if not match:
            self.stop()
            raise RuntimeError('serve.py said: %r' % line)
        self.port = int(match.group(1))

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.errors.close()

    def error_output(self):
        """What the server has written to its standard error so far."""
        self.errors.seek(0)
        return self.errors.read().decode('utf-8', 'replace')

    def connect(self):
        return socket.create_connection(('127.0.0.1', self.port), timeout=10)

    def request(self, path, host=None, method='GET'):
        """Status line, headers and body of one request."""
        host = 'localhost:%d' % self.port if host is None else host
        with self.connect() as connection:
            head = '%s %s HTTP/1.1\r\n' % (method, path)
            if host != '':
                head += 'Host: %s\r\n' % host
            connection.sendall((head + '\r\n').encode('latin-1'))
            answer = read_to_end(connection)
        head, _, body = answer.partition(b'\r\n\r\n')
        lines = head.decode('latin-1').split('\r\n')
        status = int(lines[0].split(' ')[1])
        headers = {name.lower(): value.strip()
                   for name, _, value in (line.partition(':') for line in lines[1:])}
        return status, headers, body


def read_to_end(connection):
    chunks = []
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            return b''.join(chunks)
        chunks.append(chunk)


def closed_by_server(connection):
    """True when the server has closed the connection (at once, no waiting)."""
    readable, _, _ = select.select([connection], [], [], 0)
    if not readable:
        return False
    try:
        return connection.recv(1) == b''
    except ConnectionError:
        return True


class ServerCase(unittest.TestCase):
    OPTIONS = ()

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix='lokatrix-serve-')
        root = self.scratch.name
        self.folder = os.path.join(root, 'web')
        os.makedirs(os.path.join(self.folder, 'assets'))
        os.makedirs(os.path.join(self.folder, 'with-index'))
        self.write('index.html', b'<!doctype html><title>Lokatrix</title>')
        self.write('lokatrix.js', b'createLokatrix();')
        self.write('lokatrix.wasm', b'\0asm\1\0\0\0')
        self.write('assets/secret-name.txt', b'inside')
        self.write('with-index/index.html', b'index of a folder')
        with open(os.path.join(root, 'outside.txt'), 'wb') as file:
            file.write(b'outside the folder')
        # Links that lead out of the folder, and one that stays inside.
        os.symlink('/', os.path.join(self.folder, 'root'))
        os.symlink(os.path.join(root, 'outside.txt'), os.path.join(self.folder, 'out.txt'))
        os.symlink('lokatrix.js', os.path.join(self.folder, 'alias.js'))
        self.server = Server(self.folder, *self.OPTIONS)

    def tearDown(self):
        self.server.stop()
        self.scratch.cleanup()

    def write(self, name, contents):
        with open(os.path.join(self.folder, name), 'wb') as file:
            file.write(contents)


class Serving(ServerCase):
    def test_files_with_their_types(self):
        for path, kind, contents in (('/', 'text/html; charset=utf-8', b'<!doctype'),
                                     ('/lokatrix.js', 'text/javascript', b'createLokatrix'),
                                     ('/lokatrix.wasm', 'application/wasm', b'\0asm'),
                                     ('/alias.js', 'text/javascript', b'createLokatrix'),
                                     ('/with-index/', 'text/html; charset=utf-8', b'index of'),
                                     ('/lokatrix.js?v=2', 'text/javascript', b'createLokatrix')):
            with self.subTest(path=path):
                status, headers, body = self.server.request(path)
                self.assertEqual(status, 200)
                self.assertEqual(headers['content-type'], kind)
                self.assertTrue(body.startswith(contents), body)
                self.assertEqual(headers['cache-control'], 'no-cache')

    def test_head_has_no_body(self):
        status, headers, body = self.server.request('/lokatrix.js', method='HEAD')
        self.assertEqual((status, body), (200, b''))
        self.assertEqual(headers['content-length'], str(len(b'createLokatrix();')))

    def test_nothing_outside_the_folder_whatever_the_links(self):
        for path in ('/root/etc/passwd', '/out.txt', '/../outside.txt', '/%2e%2e/outside.txt',
                     '/assets/../../outside.txt', '//etc/passwd', '/root/', '/%00'):
            with self.subTest(path=path):
                status, _, body = self.server.request(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b'root:', body)
                self.assertNotIn(b'outside the folder', body)

    def test_folders_are_never_listed(self):
        status, _, body = self.server.request('/assets/')
        self.assertEqual(status, 404)
        self.assertNotIn(b'secret-name', body)

    def test_only_its_own_names_as_host(self):
        port = self.server.port
        for host, status in (('127.0.0.1:%d' % port, 200), ('localhost:%d' % port, 200),
                             ('LOCALHOST:%d' % port, 200), ('evil.example:%d' % port, 421),
                             ('evil.example', 421), ('127.0.0.1', 421),
                             ('127.0.0.1:%d' % (port + 1), 421), ('', 421)):
            with self.subTest(host=host):
                self.assertEqual(self.server.request('/', host=host)[0], status)

    def test_a_target_that_cannot_be_read_is_a_bad_request(self):
        for path in ('//[x', 'http://[x/', '//[::1/index.html'):
            with self.subTest(path=path):
                self.assertEqual(self.server.request(path)[0], 400)
        self.assertNotIn('Traceback', self.server.error_output())

    def test_only_get_and_head(self):
        status, headers, _ = self.server.request('/', method='POST')
        self.assertEqual(status, 405)
        self.assertEqual(headers['allow'], 'GET, HEAD')

    def test_listens_on_loopback_only_with_a_large_backlog(self):
        listening = subprocess.run(['ss', '-Hltn', 'sport = :%d' % self.server.port],
                                   capture_output=True, text=True, check=True).stdout.split()
        # State, Recv-Q, Send-Q (the backlog for a listening socket), address.
        self.assertEqual(listening[3], '127.0.0.1:%d' % self.server.port, listening)
        self.assertGreaterEqual(int(listening[2]), 1024, listening)


class Timeout(ServerCase):
    OPTIONS = ('--timeout', '1')

    # Each connection sends part of a request, or nothing, and must be closed
    # about a second later: 1 s of timeout, up to 4 s more for a loaded
    # machine, far below the default of 30 s that would show it not applied.
    def test_idle_and_half_sent_requests_are_closed(self):
        for sent in (b'', b'GET / HTTP/1.1\r\nHo'):
            with self.subTest(sent=sent), self.server.connect() as connection:
                started = time.monotonic()
                connection.sendall(sent)
                connection.settimeout(10)
                self.assertEqual(read_to_end(connection), b'')
                self.assertLess(time.monotonic() - started, 5.0)

    def test_a_request_sent_in_time_is_answered(self):
        with self.server.connect() as connection:
            connection.sendall(b'GET / HTTP/1.1\r\nHost: localhost:%d\r\n' % self.server.port)
            time.sleep(0.3)
            connection.sendall(b'\r\n')
            self.assertTrue(read_to_end(connection).startswith(b'HTTP/1.1 200 OK'))


class ManyIdleConnections(ServerCase):
    OPTIONS = ('--connections', '256')
    IDLE = 1000

    def setUp(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        wanted = self.IDLE + 100
        if hard != resource.RLIM_INFINITY and hard < wanted:
            self.skipTest('%d descriptors at most here, %d needed' % (hard, wanted))
        if soft != resource.RLIM_INFINITY and soft < wanted:
            resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))
        super().setUp()

    # 1,000 connections each send half a request and stay. The server holds
    # at most 256, closing the longest waiting; once it has seen them all, a
    # normal request is answered within a second. The answer takes a few
    # milliseconds (one accept, one file read); the second is a functional
    # bound with a wide margin for a loaded machine, not a speed goal.
    def test_a_normal_request_is_still_answered(self):
        idle = []
        try:
            for _ in range(self.IDLE):
                connection = self.server.connect()
                connection.sendall(b'GET / HTTP/1.1\r\nHost: loc')
                idle.append(connection)
            deadline = time.monotonic() + 20
            closed = 0
            while time.monotonic() < deadline:
                closed = sum(closed_by_server(connection) for connection in idle)
                if closed >= self.IDLE - 256:
                    break
                time.sleep(0.05)
            self.assertGreaterEqual(closed, self.IDLE - 256)
            started = time.monotonic()
            status, _, body = self.server.request('/lokatrix.js')
            self.assertLess(time.monotonic() - started, 1.0)
            self.assertEqual((status, body), (200, b'createLokatrix();'))
            held = len(os.listdir('/proc/%d/fd' % self.server.process.pid))
            self.assertLess(held, 256 + 16)
        finally:
            for connection in idle:
                connection.close()



class RequestsAmongIdleConnections(unittest.TestCase):
    """3,000 connections that send nothing, opened as fast as one client
    can, with 10 real requests among them: every real request is answered
    within 5 s of being sent, whatever the limit of open files; the limit
    is the server's own, set for the process this test starts."""
    IDLE = 3000
    REAL_EVERY = 300
    ANSWER_WITHIN = 5.0

    def setUp(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        # The idle connections, the descriptors given to the server, spares.
        wanted = self.IDLE + 1000 + 100
        if hard != resource.RLIM_INFINITY and hard < wanted:
            self.skipTest('%d descriptors at most here, %d needed' % (hard, wanted))
        if soft != resource.RLIM_INFINITY and soft < wanted:
            resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))
        self.scratch = tempfile.TemporaryDirectory(prefix='lokatrix-crowd-')
        with open(os.path.join(self.scratch.name, 'index.html'), 'wb') as file:
            file.write(b'<!doctype html><title>Lokatrix</title>')

    def tearDown(self):
        self.scratch.cleanup()

    def crowd(self, server):
        """Opens the idle connections and the real requests among them,
        reading answers as they come; each real request's answer and the
        seconds it took, None for one closed unanswered."""
        request = b'GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n' % server.port
        idle, real, answers = [], {}, {}
        deadline = time.monotonic() + 60

        def read_ready(wait):
            pending = [c for c in real if c not in answers]
            if not pending:
                return
            # poll, not select: the descriptors go beyond select's 1024.
            poller = select.poll()
            for connection in pending:
                poller.register(connection, select.POLLIN)
            by_number = {connection.fileno(): connection for connection in pending}
            for number, _ in poller.poll(wait * 1000):
                connection = by_number[number]
                sent_at, chunks = real[connection]
                try:
                    chunk = connection.recv(65536)
                except ConnectionError:
                    chunk = None
                if chunk:
                    chunks.append(chunk)
                else:
                    answer = b''.join(chunks) if chunk == b'' else b''
                    answers[connection] = (answer, time.monotonic() - sent_at)

        try:
            for number in range(self.IDLE):
                self.assertLess(time.monotonic(), deadline, 'connections not taken in time')
                if number % self.REAL_EVERY == 0:
                    connection = server.connect()
                    connection.sendall(request)
                    real[connection] = (time.monotonic(), [])
                idle.append(server.connect())
                read_ready(0)
            last_sent = max(sent_at for sent_at, _ in real.values())
            while len(answers) < len(real) and time.monotonic() < last_sent + 2 * self.ANSWER_WITHIN:
                read_ready(0.1)
            return [answers.get(connection, (None, None)) for connection in real]
        finally:
            for connection in idle + list(real):
                connection.close()

    def test_every_real_request_is_answered(self):
        held = [os.open(os.devnull, os.O_RDONLY) for _ in range(900)]
        try:
            # The limit of open files, and descriptors already taken.
            for descriptors, inherited in ((1024, ()), (8192, ()), (1024, tuple(held))):
                with self.subTest(descriptors=descriptors, inherited=len(inherited)):
                    server = Server(self.scratch.name, descriptors=descriptors,
                                    inherited=inherited)
                    try:
                        answers = self.crowd(server)
                        errors = server.error_output()
                    finally:
                        server.stop()
                    answered = [seconds for answer, seconds in answers
                                if answer and answer.startswith(b'HTTP/1.1 200 OK')
                                and answer.endswith(b'<title>Lokatrix</title>')]
                    self.assertEqual(len(answered), self.IDLE // self.REAL_EVERY,
                                     '%d of %d real requests answered'
                                     % (len(answered), len(answers)))
                    self.assertLess(max(answered), self.ANSWER_WITHIN)
                    self.assertNotIn('Traceback', errors)
                    # Said once when descriptors run out, and only then.
                    self.assertEqual(errors.count('Too many open files'),
                                     1 if inherited else 0, errors)
        finally:
            for descriptor in held:
                os.close(descriptor)


if __name__ == '__main__':
    unittest.main()
