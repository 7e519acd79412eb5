# SPDX-License-Identifier: GPL-2.0-or-later
"""Headless Chromium through chromedriver; keys through the DevTools
protocol's input pipeline."""

import os
import shutil
import subprocess
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from drivers.selenium_browser import SeleniumBrowser

NAME = 'chromium'
FULL_SCREEN = True
READS_FILES_BESIDE_A_PAGE = False
TAB_FOCUS_IS_VISIBLE = True
CHROMIUM = '/usr/lib/chromium/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'


def version():
    return subprocess.run([CHROMIUM, '--version'], capture_output=True, text=True).stdout.strip()


def supports_ratio(ratio):
    return True


class Browser(SeleniumBrowser):
    def __init__(self, ratio, window, scratch_dir):
        self.user_data_dir = tempfile.mkdtemp(prefix='lokatrix-chromium-', dir=scratch_dir)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        arguments = ['--headless=new', '--hide-scrollbars', '--window-size=%d,%d' % window,
                     '--force-device-scale-factor=%s' % ratio, '--user-data-dir=' + self.user_data_dir,
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', '--no-first-run', '--disable-quic']
        if os.geteuid() == 0:
            arguments.append('--no-sandbox')
        for argument in arguments:
            options.add_argument(argument)
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.resize(window)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.user_data_dir, ignore_errors=True)

    def can_press(self, event):
        return True

    def press(self, event):
        down = {k: v for k, v in event.items() if v is not None}
        down['type'] = 'keyDown' if event['text'] else 'rawKeyDown'
        self.cdp('Input.dispatchKeyEvent', down)
        up = {k: v for k, v in down.items() if k != 'text'}
        up['type'] = 'keyUp'
        self.cdp('Input.dispatchKeyEvent', up)

    def cdp(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def console_errors(self):
        return [entry['message'] for entry in self.driver.get_log('browser')
                if entry['level'] == 'SEVERE']
