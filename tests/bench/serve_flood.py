#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A flood of connections on the page's server, a check made by hand, not a
CTest test: for SECONDS, one process opens connections to serve.py on
127.0.0.1 that send nothing, as fast as it can, holding at most 5,000 (the
oldest closed beyond that), while a thread sends 3 real requests, at a
quarter, a half and three quarters of the time. Prints the connections
opened, each real request's answer and time, and what the server wrote to
its standard error. Bounded in time and in connections; loopback only.

usage: serve_flood.py WEB_DIR [DESCRIPTORS] [SECONDS]
  DESCRIPTORS is the server's limit of open files (1024), SECONDS 10.
"""

import collections
import os
import re
import resource
import socket
import subprocess
import sys
import tempfile
import threading
import time

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform', 'web',
                     'serve.py')
HOLD = 5000


def main():
    folder = sys.argv[1]
    descriptors = int(sys.argv[2]) if len(sys.argv) > 2 else 1024
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(HOLD + 200, hard), hard))
    errors = tempfile.TemporaryFile()
    server = subprocess.Popen(
        ['/usr/bin/python3', SERVE, folder, '0'], stdout=subprocess.PIPE, stderr=errors, text=True,
        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (descriptors, descriptors)))
    port = int(re.search(r':(\d+)/', server.stdout.readline()).group(1))
    answers = []

    def real(at):
        time.sleep(at)
        started = time.monotonic()
        try:
            with socket.create_connection(('127.0.0.1', port), timeout=10) as connection:
                connection.sendall(b'GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n' % port)
                answer = b''
                while chunk := connection.recv(65536):
                    answer += chunk
            answers.append('%s in %.3f s' % (answer.split(b'\r\n')[0].decode('latin-1') or
                                             'closed unanswered', time.monotonic() - started))
        except OSError as failure:
            answers.append(repr(failure))

    threads = [threading.Thread(target=real, args=(seconds * k / 4,)) for k in (1, 2, 3)]
    for thread in threads:
        thread.start()
    held = collections.deque()
    opened = failed = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        connection = socket.socket()
        connection.settimeout(2)
        try:
            connection.connect(('127.0.0.1', port))
            held.append(connection)
            opened += 1
        except OSError:
            failed += 1
            connection.close()
        if len(held) > HOLD:
            held.popleft().close()
    for thread in threads:
        thread.join()
    for connection in held:
        connection.close()
    server.terminate()
    server.wait(timeout=10)
    errors.seek(0)
    text = errors.read().decode('utf-8', 'replace')
    print('limit of open files %d: %d connections in %.0f s (%d a second), %d refused' %
          (descriptors, opened, seconds, opened / seconds, failed))
    print('real requests: ' + '; '.join(answers))
    print('standard error: %d bytes, %d tracebacks, %d "Too many open files"' %
          (len(text), text.count('Traceback'), text.count('Too many open files')))


if __name__ == '__main__':
    main()
