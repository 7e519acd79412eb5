# SPDX-License-Identifier: GPL-2.0-or-later
"""Debian's Firefox ESR, headless, over WebDriver BiDi: puppeteer-core (the
version package-lock.json pins, in node_modules/) drives Debian's binary and
downloads nothing. firefox_bridge.mjs does the driving; this driver talks to
it in JSON lines. Keys are WebDriver key values (w3c_keys.py), which Firefox
turns into key events of its own input pipeline; the device pixel ratio is
Firefox's own (layout.css.devPixelsPerPx), at any value.
"""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile

from PIL import Image

from drivers import w3c_keys

NAME = 'firefox'
FIREFOX = '/usr/bin/firefox-esr'
NODE = '/usr/bin/node'
BRIDGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'firefox_bridge.mjs')
# The page's window never has the focus here (document.hasFocus() is false,
# headless or on an X server): Firefox then shows no :focus-visible and
# refuses the full screen.
TAB_FOCUS_IS_VISIBLE = False
FULL_SCREEN = False
READS_FILES_BESIDE_A_PAGE = True


def version():
    return subprocess.run([FIREFOX, '--version'], capture_output=True, text=True).stdout.strip()


def supports_ratio(ratio):
    return True


class Browser:
    def __init__(self, ratio, window, scratch_dir):
        self.profile = tempfile.mkdtemp(prefix='lokatrix-firefox-', dir=scratch_dir)
        settings = {'executable': FIREFOX, 'profile': self.profile, 'ratio': ratio,
                    'width': window[0], 'height': window[1]}
        self.bridge = subprocess.Popen(
            [NODE, BRIDGE, json.dumps(settings)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            text=True, env=dict(os.environ, PUPPETEER_SKIP_DOWNLOAD='1'))
        try:
            self.answer()
        except Exception:
            self.bridge.kill()
            self.bridge.wait()
            raise

    def answer(self):
        line = self.bridge.stdout.readline()
        if not line:
            raise RuntimeError('the Firefox bridge ended (status %s)' % self.bridge.wait())
        reply = json.loads(line)
        if 'error' in reply:
            raise RuntimeError('Firefox: ' + reply['error'])
        return reply['value']

    def call(self, command, **arguments):
        self.bridge.stdin.write(json.dumps(dict(arguments, do=command)) + '\n')
        self.bridge.stdin.flush()
        return self.answer()

    def quit(self):
        try:
            self.bridge.stdin.write(json.dumps({'do': 'quit'}) + '\n')
            self.bridge.stdin.close()
            self.bridge.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.bridge.kill()
            self.bridge.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self.call('open', url=url)

    def run(self, script):
        return self.call('run', script=script)

    def can_press(self, event):
        return w3c_keys.key_value(event) is not None

    def press(self, event):
        self.call('press', modifiers=w3c_keys.modifier_values(event),
                  key=w3c_keys.key_value(event))

    def click(self, element_id):
        self.call('click', id=element_id)

    def screenshot(self):
        data = base64.b64decode(self.call('screenshot'))
        return Image.open(io.BytesIO(data)).convert('RGB')

    def resize(self, window):
        self.call('resize', width=window[0], height=window[1])

    def console_errors(self):
        return self.call('errors')
