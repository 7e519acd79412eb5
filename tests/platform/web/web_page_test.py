#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The web page in headless Chromium, against lokatrix-script.

Keys are typed through the browser's own input pipeline (the DevTools
protocol), each only once the page waits for a key with none waiting, as
lokatrix-script types them; after every key the device pixels of a real
screenshot must equal lokatrix-script's picture of the same moment, scaled
by the page's whole number of device pixels.

usage: web_page_test.py WEB_DIR LOKATRIX_SCRIPT SCRATCH_DIR [unittest options]
"""

import functools
import http.server
import io
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image, ImageChops
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = '/usr/lib/chromium/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
WIDTH, HEIGHT = 640, 480

WEB_DIR = LOKATRIX_SCRIPT = SCRATCH_DIR = None

# The DevTools protocol's modifier bits.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8


def press(key, code, key_code, text=None, modifiers=0, location=0):
    """One key press as the browser gets it from the keyboard."""
    return {'key': key, 'code': code, 'windowsVirtualKeyCode': key_code, 'text': text,
            'modifiers': modifiers, 'location': location}


def character(ch, code, key_code, modifiers=0, location=0):
    return press(ch, code, key_code, ch, modifiers, location)


def digit(d):
    return character(d, 'Digit' + d, ord(d))


ENTER = press('Enter', 'Enter', 13, '\r')
BACKSPACE = press('Backspace', 'Backspace', 8)
TAB = press('Tab', 'Tab', 9)
ESC = press('Escape', 'Escape', 27)
LEFT = press('ArrowLeft', 'ArrowLeft', 37)
UP = press('ArrowUp', 'ArrowUp', 38)
COMMA = character(',', 'Comma', 0xBC)
POINT = character('.', 'Period', 0xBE)
SMALL_I = character('i', 'KeyI', 0x49)
CAPITAL_I = character('I', 'KeyI', 0x49, SHIFT)


def keypad_digit(d):
    """A keypad digit with NumLock on."""
    return character(d, 'Numpad' + d, 0x60 + int(d), location=3)


# The keypad with NumLock off: the navigation key printed under the digit.
KEYPAD_1_NUMLOCK_OFF = press('End', 'Numpad1', 35, location=3)
KEYPAD_8_NUMLOCK_OFF = press('ArrowUp', 'Numpad8', 38, location=3)
KEYPAD_DECIMAL_COMMA = character(',', 'NumpadDecimal', 0x6E, location=3)
KEYPAD_DECIMAL_POINT = character('.', 'NumpadDecimal', 0x6E, location=3)


def answer(text):
    """The keys of one typed length and its Enter, with their script."""
    keys = []
    for ch in text:
        keys.append((ch, COMMA if ch == ',' else POINT if ch == '.' else digit(ch)))
    return keys + [('{Enter}', ENTER)]


WORKED_EXAMPLE = [k for t in ['3', '4', '10', '5', '5', '5'] for k in answer(t)]


class Server:
    """The page's folder served on 127.0.0.1 at a free port."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def log_message(self, *args):
        pass


def start_chromium(ratio, width, height, user_data_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    arguments = ['--headless=new', '--hide-scrollbars', '--window-size=%d,%d' % (width, height),
                 '--force-device-scale-factor=%s' % ratio, '--user-data-dir=' + user_data_dir,
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--no-first-run', '--disable-quic']
    if os.geteuid() == 0:
        arguments.append('--no-sandbox')
    for argument in arguments:
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


def native_placement(reference, width, height):
    """The reference (a picture of palette indexes) placed in a space of width x height device pixels by the
    window's own scaling code (scaled_picture, beside lokatrix-script): the
    placed picture and [left, top, width, height, whole, scale]."""
    folder = tempfile.mkdtemp(dir=SCRATCH_DIR)
    try:
        picture, placed = os.path.join(folder, 'picture.png'), os.path.join(folder, 'placed.ppm')
        reference.save(picture)
        tool = os.path.join(os.path.dirname(os.path.abspath(LOKATRIX_SCRIPT)), 'scaled_picture')
        out = subprocess.run([tool, str(width), str(height), picture, placed], check=True,
                             capture_output=True, text=True).stdout.split()
        numbers = [int(v) for v in out]
        numbers[4] = numbers[4] == 1
        return Image.open(placed).convert('RGB'), numbers
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def reference_pictures(name, keys):
    """lokatrix-script's pictures before the first key and after every key."""
    folder = os.path.join(SCRATCH_DIR, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    script = '{shot %s}' % os.path.join(folder, '000.png')
    for number, (token, _) in enumerate(keys, 1):
        script += '\n%s {shot %s}' % (token, os.path.join(folder, '%03d.png' % number))
    subprocess.run([LOKATRIX_SCRIPT, '-'], input=script.encode(), check=True)
    return [Image.open(os.path.join(folder, '%03d.png' % n)) for n in range(len(keys) + 1)]


def black_picture():
    """The cleared screen: every pixel colour 0."""
    return Image.new('P', (WIDTH, HEIGHT), 0)


class PageTest(unittest.TestCase):
    """A browser at one device pixel ratio and window size for the whole class."""
    ratio = 1
    window = (1100, 760)

    @classmethod
    def setUpClass(cls):
        cls.server = Server(WEB_DIR)
        cls.user_data_dir = tempfile.mkdtemp(prefix='lokatrix-chromium-')
        cls.driver = start_chromium(cls.ratio, *cls.window, cls.user_data_dir)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        shutil.rmtree(cls.user_data_dir, ignore_errors=True)

    def state(self):
        return self.driver.execute_script('return window.lokatrixPage')

    def open(self, url=None):
        self.driver.get(url or self.server.url + 'index.html')
        self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'])
        self.assertEqual(self.focused(), 'screen', 'the canvas has no focus at load')
        self.driver.execute_script(
            "window.keyLog = [];"
            "addEventListener('keydown', e => keyLog.push([e.key, e.defaultPrevented]));")

    def focused(self):
        return self.driver.execute_script('return document.activeElement.id')

    def wait_for(self, condition, what='the page to wait for a key'):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            state = self.state()
            if state and condition(state):
                return state
            time.sleep(0.01)
        self.fail('timed out waiting for %s: %s' % (what, self.state()))

    def type_key(self, event):
        """Sends one key press once the program waits with an empty buffer."""
        self.wait_for(lambda s: s['waiting'])
        self.dispatch(event)

    def type_and_wait(self, event):
        waits = self.wait_for(lambda s: s['waiting'])['waits']
        self.dispatch(event)
        return self.wait_for(lambda s: s['waiting'] and s['waits'] > waits)

    def dispatch(self, event):
        down = {k: v for k, v in event.items() if v is not None}
        down['type'] = 'keyDown' if event['text'] else 'rawKeyDown'
        self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', down)
        up = {k: v for k, v in down.items() if k != 'text'}
        up['type'] = 'keyUp'
        self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', up)

    def screenshot(self):
        return Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert('RGB')

    def assert_canvas_shows(self, reference, label):
        """The device pixels of the canvas are the reference placed in the
        page's space for the picture: at a whole scale each pixel an exact
        square of scale x scale, else exactly what the window's own scaling
        code draws natively for a space of that size."""
        state = self.state()
        placement, space = state['placement'], state['space']
        left, top, width, height = (placement[k] for k in ('left', 'top', 'width', 'height'))
        rect = self.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height].map(v => v * devicePixelRatio);")
        for got, wanted in zip(rect, [left, top, width, height]):
            self.assertAlmostEqual(got, wanted, delta=0.02, msg='%s: canvas at %s' % (label, rect))
        expected, native = native_placement(reference, space['width'], space['height'])
        self.assertEqual([left - space['left'], top - space['top'], width, height,
                          placement['whole'], placement['scale']], native, label)
        if placement['whole']:
            expected = reference.convert('RGB').resize((width, height), Image.NEAREST)
        shot = self.screenshot()
        shown = shot.crop((left, top, left + width, top + height))
        difference = ImageChops.difference(shown, expected).convert('L').point(lambda v: v > 0)
        wrong = sum(difference.getdata())
        if wrong:
            shot.save(os.path.join(SCRATCH_DIR, 'failed-%s.png' % label))
        self.assertEqual(wrong, 0, '%s: %d device pixels differ (box %s), placed at %s'
                         % (label, wrong, difference.getbbox(), placement))
        return placement

    def play(self, name, keys):
        """Types the keys one by one, comparing the canvas after every key."""
        pictures = reference_pictures(name, keys)
        self.assert_canvas_shows(pictures[0], '%s-000' % name)
        for number, (_, event) in enumerate(keys, 1):
            self.type_and_wait(event)
            self.assert_canvas_shows(pictures[number], '%s-%03d' % (name, number))

    def assert_space_is_the_area_below_the_bar(self):
        """The picture's space is the whole width and the height below the
        bar, in whole device pixels."""
        area = self.driver.execute_script(
            "const bar = document.getElementById('toolbar').getBoundingClientRect();"
            "const r = devicePixelRatio, e = document.documentElement;"
            "const barShown = getComputedStyle(document.getElementById('toolbar')).display !== 'none';"
            "const below = barShown ? Math.ceil(bar.bottom * r - 0.01) : 0;"
            "return [0, below, Math.floor(visualViewport.width * r + 0.01),"
            "        Math.floor(visualViewport.height * r + 0.01) - below];")
        space = self.state()['space']
        self.assertEqual([space['left'], space['top'], space['width'], space['height']], area)


class PixelsAtRatio1(PageTest):
    """Windows where whole pixels fill at least 90% of the space: every
    screen pixel an exact square."""
    ratio = 1
    window = (700, 680)
    whole = True

    def test_worked_example_key_by_key(self):
        self.open()
        self.assert_space_is_the_area_below_the_bar()
        self.assertEqual(self.state()['placement']['whole'], self.whole)
        self.play('ratio-%s' % self.ratio, WORKED_EXAMPLE + [('i', SMALL_I)])
        print('  placed at', self.state()['placement'], file=sys.stderr)


class PixelsAtRatio1_5(PixelsAtRatio1):
    ratio = 1.5
    window = (900, 830)


class PixelsAtRatio2(PixelsAtRatio1):
    ratio = 2
    window = (1000, 900)


class PixelsAtOddWindowSize(PixelsAtRatio1):
    ratio = 1
    window = (1333, 1150)


class SharpBilinearAtRatio1(PixelsAtRatio1):
    """Where whole pixels fill less: scaled up by whole pixels, then smoothly
    down, exactly as the window's own code does it natively."""
    window = (1100, 760)
    whole = False


class SharpBilinearBelowOnePixel(PixelsAtRatio1):
    window = (500, 500)
    whole = False


class KeyCases(PageTest):
    def setUp(self):
        self.open()

    def prevented(self):
        return self.driver.execute_script('return keyLog')

    def test_comma_and_point(self):
        self.play('comma-point', [('2', digit('2')), (',', COMMA), ('5', digit('5')),
                                  ('{Backspace}', BACKSPACE), ('{Backspace}', BACKSPACE),
                                  ('.', POINT), ('7', digit('7')), ('{Enter}', ENTER)])

    def test_backspace_edits_and_never_goes_back(self):
        self.driver.execute_script('window.stillHere = true')
        self.play('backspace', [('1', digit('1')), ('2', digit('2')), ('{Backspace}', BACKSPACE),
                                ('3', digit('3')), ('{Enter}', ENTER), ('{Backspace}', BACKSPACE)])
        self.assertTrue(self.driver.execute_script('return window.stillHere === true'))
        self.assertEqual([p for k, p in self.prevented() if k == 'Backspace'], [True, True])

    def test_keypad_with_numlock_on_and_off(self):
        self.play('keypad', [('4', keypad_digit('4')), (',', KEYPAD_DECIMAL_COMMA),
                             ('{End}', KEYPAD_1_NUMLOCK_OFF), ('2', keypad_digit('2')),
                             ('{Up}', KEYPAD_8_NUMLOCK_OFF), ('{Enter}', ENTER),
                             ('1', keypad_digit('1')), ('.', KEYPAD_DECIMAL_POINT),
                             ('5', keypad_digit('5')), ('{Enter}', ENTER)])

    def test_arrows_are_ignored_and_stay_on_the_page(self):
        self.play('arrows', [('7', digit('7')), ('{Left}', LEFT), ('{Up}', UP), ('{Enter}', ENTER)])
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.driver.execute_script('return [scrollX, scrollY]'), [0, 0])
        for key in ['ArrowLeft', 'ArrowUp']:
            self.assertIn([key, True], self.prevented())

    def test_tab_and_shift_tab_move_the_focus_and_give_the_program_nothing(self):
        pictures = reference_pictures('tab', [('7', digit('7'))])
        self.type_and_wait(digit('7'))
        waits = self.state()['waits']
        self.dispatch(press('Tab', 'Tab', 9, modifiers=SHIFT))
        self.assertEqual(self.focused(), 'full-screen')
        self.dispatch(press('Tab', 'Tab', 9, modifiers=SHIFT))
        self.assertEqual(self.focused(), 'text-button')
        self.dispatch(TAB)
        self.dispatch(TAB)
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(document.activeElement).outlineStyle"), 'solid',
            'the focused canvas shows no ring')
        self.assertEqual(self.state()['waits'], waits)
        self.assertEqual([p for k, p in self.prevented() if k == 'Tab'], [False] * 4)
        self.assert_canvas_shows(pictures[1], 'tab')

    def test_small_and_capital_i_restart(self):
        self.play('restart-keys', WORKED_EXAMPLE + [('i', SMALL_I)] + WORKED_EXAMPLE
                  + [('I', CAPITAL_I)])

    def test_esc_ends_and_the_restart_button_starts_again(self):
        pictures = reference_pictures('esc', WORKED_EXAMPLE)
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        self.assert_canvas_shows(pictures[-1], 'esc-before')
        self.type_key(ESC)
        self.wait_for(lambda s: s['phase'] == 'ended', 'the program to end')
        notice, restart_shown, focused = self.driver.execute_script(
            "return [document.getElementById('notice').textContent,"
            "        !document.getElementById('restart').hidden, document.activeElement.id]")
        self.assertEqual(notice, 'A program véget ért.')
        self.assertTrue(restart_shown)
        self.assertEqual(focused, 'restart')
        self.assert_canvas_shows(black_picture(), 'esc-cleared')
        self.driver.find_element('id', 'restart').click()
        self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'], 'the restart')
        self.assertEqual(self.focused(), 'screen')
        self.assert_canvas_shows(pictures[0], 'esc-restarted')
        self.type_and_wait(digit('3'))
        self.assert_canvas_shows(pictures[1], 'esc-restarted-typed')

    def test_a_click_on_the_page_gives_the_canvas_the_focus(self):
        self.driver.execute_script("document.getElementById('screen').blur()")
        self.assertNotEqual(self.focused(), 'screen')
        self.driver.find_element('id', 'title').click()
        self.assertEqual(self.focused(), 'screen')
        self.type_and_wait(digit('6'))
        self.assertEqual(self.prevented(), [['6', True]])

    def test_browser_shortcuts_reach_the_browser(self):
        shortcuts = [press('F5', 'F5', 116), press('F12', 'F12', 123),
                     character('r', 'KeyR', 0x52, CTRL), character('+', 'Equal', 0xBB, CTRL | SHIFT),
                     character('I', 'KeyI', 0x49, CTRL | SHIFT), press('ArrowLeft', 'ArrowLeft', 37,
                                                                      modifiers=ALT),
                     character('c', 'KeyC', 0x43, META)]
        waits = self.state()['waits']
        for event in shortcuts:
            self.dispatch(event)
        self.type_and_wait(digit('8'))
        self.assertEqual(self.state()['waits'], waits + 1, 'the program got a shortcut')
        log = self.prevented()
        self.assertEqual([p for _, p in log], [False] * len(shortcuts) + [True], log)

    def test_alt_enter_and_the_button_switch_full_screen(self):
        pictures = reference_pictures('full-screen', [])
        self.dispatch(press('Enter', 'Enter', 13, '\r', ALT))
        self.wait_for(lambda s: self.driver.execute_script('return !!document.fullscreenElement'),
                      'full screen')
        time.sleep(0.2)
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(document.getElementById('toolbar')).display"), 'none')
        self.assert_space_is_the_area_below_the_bar()
        self.assert_canvas_shows(pictures[0], 'full-screen-on')
        self.dispatch(press('Enter', 'Enter', 13, '\r', ALT))
        self.wait_for(lambda s: self.driver.execute_script('return !document.fullscreenElement'),
                      'the window again')
        self.driver.find_element('id', 'full-screen').click()
        self.wait_for(lambda s: self.driver.execute_script('return !!document.fullscreenElement'),
                      'full screen from the button')
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.state()['waits'], 1, 'Alt+Enter reached the program')

    def test_follows_a_resize(self):
        pictures = reference_pictures('resize', [])
        try:
            self.driver.set_window_size(1500, 1150)
            self.wait_for(lambda s: s['placement']['scale'] == 2 and s['placement']['whole'],
                          'the larger scale')
            self.assert_space_is_the_area_below_the_bar()
            self.assert_canvas_shows(pictures[0], 'resized')
        finally:
            self.driver.set_window_size(*self.window)

    def test_text_view_reads_the_result(self):
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        shown, spoken = [self.driver.execute_script(
            "return [...document.querySelectorAll('#%s p')]"
            ".filter(p => !p.hidden).map(p => p.textContent)" % holder)
            for holder in ('text-lines', 'spoken-lines')]
        for line in ['x = 1.500 m', 'y = 2.000 m', 'z = 5.670 m', 'Ismét: I', 'Vége: Esc']:
            self.assertIn(line, shown)
        for line in ['x = 1,500 m', 'y = 2,000 m', 'z = 5,670 m', 'Ismét: I', 'Vége: Esc']:
            self.assertIn(line, spoken)
        live, hidden, width = self.driver.execute_script(
            "const v = document.getElementById('text-view');"
            "return [document.getElementById('spoken-lines').getAttribute('aria-live'),"
            "        v.getAttribute('aria-hidden'), v.getBoundingClientRect().width]")
        self.assertEqual(live, 'polite')
        self.assertEqual(hidden, 'true', 'a screen reader would hear the panel twice')
        self.assertLessEqual(width, 1, 'the text view shows without being asked for')
        self.driver.find_element('id', 'text-button').click()
        width = self.driver.execute_script(
            "return document.getElementById('text-view').getBoundingClientRect().width")
        self.assertGreater(width, 100)
        self.assert_largest_whole_scale_beside_text()
        self.assert_canvas_shows(reference_pictures('text-view', WORKED_EXAMPLE)[-1], 'text-view')
        screenshot = os.environ.get('LOKATRIX_WEB_SCREENSHOT')
        if screenshot:
            self.screenshot().save(screenshot, optimize=True)

    def assert_largest_whole_scale_beside_text(self):
        placement = self.state()['placement']
        view = self.driver.execute_script(
            "return document.getElementById('text-view').getBoundingClientRect().left"
            " * devicePixelRatio")
        self.assertLessEqual(placement['left'] + placement['width'], view + 0.5)


class RatioChange(PageTest):
    # An emulated ratio is not a real one: the placement is checked, not the
    # pixels. The driver's screenshots upset emulated ratios, so this browser
    # takes none.
    def test_follows_a_ratio_change(self):
        self.open()
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': 1000, 'height': 700, 'deviceScaleFactor': 2.5, 'mobile': False})
        self.wait_for(lambda s: s['placement']['ratio'] == 2.5, 'the new ratio')
        self.assert_space_is_the_area_below_the_bar()
        state = self.state()
        placement, space = state['placement'], state['space']
        _, native = native_placement(black_picture(), space['width'], space['height'])
        self.assertEqual([placement['left'] - space['left'], placement['top'] - space['top'],
                          placement['width'], placement['height'], placement['whole'],
                          placement['scale']], native)


class OfflineFile(PageTest):
    def test_single_file_page_runs_from_disk(self):
        path = os.path.abspath(os.path.join(WEB_DIR, 'lokatrix-offline.html'))
        self.open('file://' + path)
        self.play('offline', WORKED_EXAMPLE[:4])

    def test_split_page_from_disk_points_to_the_single_file(self):
        path = os.path.abspath(os.path.join(WEB_DIR, 'index.html'))
        self.driver.get('file://' + path)
        self.wait_for(lambda s: s['phase'] == 'failed', 'the page to give up')
        notice = self.driver.execute_script("return document.getElementById('notice').textContent")
        self.assertIn('lokatrix-offline.html', notice)


def main():
    global WEB_DIR, LOKATRIX_SCRIPT, SCRATCH_DIR
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    WEB_DIR, LOKATRIX_SCRIPT, SCRATCH_DIR = sys.argv[1:4]
    os.makedirs(SCRATCH_DIR, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)


if __name__ == '__main__':
    main()
