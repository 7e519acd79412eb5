# SPDX-License-Identifier: GPL-2.0-or-later
"""WebKitGTK's MiniBrowser through WebKitWebDriver, on an Xvfb of its own;
keys through WebDriver actions, which WebKit turns into GDK key events.

GDK_SCALE gives the device pixel ratio, a whole number only. WebKitWebDriver
has no way to the browser's console: the driver catches what the page throws
or rejects, and what it writes with console.error, from when a page has
loaded on; what goes wrong before leaves the page short of running, which
every case waits for.
"""

import glob
import os
import subprocess

from selenium.webdriver import ActionChains
from selenium.webdriver.remote.webdriver import WebDriver
from selenium.webdriver.webkitgtk.options import Options
from selenium.webdriver.webkitgtk.service import Service

from drivers import w3c_keys
from drivers.selenium_browser import SeleniumBrowser
from drivers.xvfb import Xvfb

NAME = 'webkitgtk'
# A Tab pressed through WebKitWebDriver moves the focus but never makes it
# :focus-visible, not even on a button.
FULL_SCREEN = True
READS_FILES_BESIDE_A_PAGE = False
TAB_FOCUS_IS_VISIBLE = False
WEBDRIVER = '/usr/bin/WebKitWebDriver'


def minibrowser():
    found = glob.glob('/usr/lib/*/webkit2gtk-4.1/MiniBrowser')
    if not found:
        raise RuntimeError('no MiniBrowser: install libwebkit2gtk-4.1-0 and webkit2gtk-driver')
    return found[0]


def version():
    package = subprocess.run(['dpkg-query', '-W', '-f', '${Version}', 'webkit2gtk-driver'],
                             capture_output=True, text=True).stdout
    return 'WebKitGTK %s (MiniBrowser)' % package


def supports_ratio(ratio):
    return ratio in (1, 2, 3)


CATCH_ERRORS = """
if (!window.caughtErrors) {
  window.caughtErrors = [];
  addEventListener('error', (e) => caughtErrors.push('error: ' + e.message));
  addEventListener('unhandledrejection', (e) => caughtErrors.push('rejected: ' + e.reason));
  const write = console.error;
  console.error = (...parts) => { caughtErrors.push(parts.join(' ')); write.apply(console, parts); };
}
"""


class Browser(SeleniumBrowser):
    def __init__(self, ratio, window, scratch_dir):
        self.x_server = Xvfb()
        environment = dict(os.environ, DISPLAY=self.x_server.display, GDK_SCALE=str(int(ratio)),
                           GDK_DPI_SCALE='1')
        try:
            self.service = Service(WEBDRIVER, env=environment)
            self.service.start()
            options = Options()
            options.binary_location = minibrowser()
            options.add_argument('--automation')
            self.driver = WebDriver(command_executor=self.service.service_url,
                                    desired_capabilities=options.to_capabilities())
            self.resize(window)
        except Exception:
            self.x_server.close()
            raise
        self.errors = []

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.service.stop()
            self.x_server.close()

    def open(self, url):
        self.collect_errors()
        self.driver.get(url)
        self.run(CATCH_ERRORS)

    def screenshot(self):
        # WebKit paints after the script that drew has returned: two frames
        # on, what the page drew is on the screen.
        self.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'requestAnimationFrame(() => requestAnimationFrame(() => done()));')
        return super().screenshot()

    def can_press(self, event):
        return w3c_keys.key_value(event) is not None

    def press(self, event):
        actions = ActionChains(self.driver)
        modifiers = w3c_keys.modifier_values(event)
        for modifier in modifiers:
            actions.key_down(modifier)
        value = w3c_keys.key_value(event)
        actions.key_down(value).key_up(value)
        for modifier in reversed(modifiers):
            actions.key_up(modifier)
        actions.perform()

    def collect_errors(self):
        self.errors += self.run('const e = window.caughtErrors || []; window.caughtErrors = [];'
                                ' return e;') or []

    def console_errors(self):
        self.collect_errors()
        errors, self.errors = self.errors, []
        return errors
