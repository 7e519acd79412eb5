# SPDX-License-Identifier: GPL-2.0-or-later
"""An X server of the test's own, on the first free display."""

import os
import subprocess


class Xvfb:
    def __init__(self, size='4096x3072x24'):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0', size, '-nolisten', 'tcp'],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b''
        while not number.endswith(b'\n'):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError('Xvfb did not start')
            number += chunk
        os.close(read_end)
        self.display = ':' + number.decode().strip()

    def close(self):
        self.process.terminate()
        self.process.wait()
