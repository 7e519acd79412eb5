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

import base64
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
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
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


def ratio_of(placement):
    return placement['ratio']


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
        # The canvas covers the space, black around the picture.
        for got, wanted in zip(rect, [space[k] for k in ('left', 'top', 'width', 'height')]):
            # Layout positions are in 64ths of a CSS pixel.
            self.assertAlmostEqual(got, wanted, delta=ratio_of(placement) / 64, msg='%s: canvas at %s' % (label, rect))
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
        bar, to within the step of device pixels whose edges are whole 64ths
        of a CSS pixel (the browser's layout units), so that the canvas on it
        is shown one to one."""
        ratio, below, width, height = self.driver.execute_script(
            "const bar = document.getElementById('toolbar');"
            "const shown = getComputedStyle(bar).display !== 'none';"
            "const r = devicePixelRatio;"
            "return [r, shown ? bar.getBoundingClientRect().bottom * r : 0,"
            "        visualViewport.width * r, visualViewport.height * r];")
        step = next(s for s in range(1, 65) if abs(s * 64 / ratio - round(s * 64 / ratio)) < 1e-6)
        space = self.state()['space']
        edges = [space['left'], space['top'], space['left'] + space['width'],
                 space['top'] + space['height']]
        for edge, (low, high) in zip(edges, [(0, step), (below, below + step),
                                             (width - step, width), (height - step, height)]):
            self.assertTrue(low - 0.01 <= edge < high + 0.01, (edges, ratio, below, width, height))
            self.assertAlmostEqual(edge * 64 / ratio, round(edge * 64 / ratio), delta=1e-6)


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

    def test_invalid_data_is_announced_at_once(self):
        invalid = [k for t in ['1', '1', '1', '9', '1', '1'] for k in answer(t)]
        for _, event in invalid:
            self.type_and_wait(event)
        alert = "const a = document.getElementById('spoken-alert');" \
            "return [a.getAttribute('role'), a.textContent]"
        self.assertEqual(self.driver.execute_script(alert), ['alert', 'Hibás adatok'])
        self.type_and_wait(SMALL_I)
        self.assertEqual(self.driver.execute_script(alert), ['alert', ''])

    def test_after_the_end_the_black_screen_follows_a_resize(self):
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        self.type_key(ESC)
        self.wait_for(lambda s: s['phase'] == 'ended', 'the program to end')
        try:
            self.driver.set_window_size(600, 700)
            self.wait_for(lambda s: s['space']['width'] <= 600, 'the smaller space')
            canvas = self.driver.execute_script(
                "const c = document.getElementById('screen'), r = c.getBoundingClientRect();"
                "return [c.width, c.height, r.right * devicePixelRatio]")
            space = self.state()['space']
            self.assertEqual(canvas[:2], [space['width'], space['height']])
            self.assertLessEqual(canvas[2], space['left'] + space['width'] + 0.05)
        finally:
            self.driver.set_window_size(*self.window)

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


# The keypad button of each token of a key script.
KEYPAD_BUTTONS = {'{Enter}': 'Enter', '{Backspace}': 'Backspace', '{Esc}': 'Escape'}


def taps(text):
    """The keypad taps of typed lengths, "3,5 4" being 3 , 5 Enter 4 Enter."""
    keys = []
    for length in text.split():
        keys += [(ch, ch) for ch in length] + [('{Enter}', '{Enter}')]
    return keys


class TouchScreen(PageTest):
    """A phone or tablet as Chromium emulates one: its size and ratio, and a
    touch screen, so that the page sees a coarse pointer and touches."""
    device = (390, 844, 3)

    def setUp(self):
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                    {'enabled': True, 'maxTouchPoints': 5})
        self.emulate(*self.device)
        self.open()
        self.driver.get_log('browser')

    def tearDown(self):
        errors = [e for e in self.driver.get_log('browser') if e['level'] == 'SEVERE']
        self.assertEqual(errors, [], 'the console shows errors')

    def emulate(self, width, height, ratio):
        landscape = width > height
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': True,
            'screenOrientation': {'type': 'landscapePrimary' if landscape else 'portraitPrimary',
                                  'angle': 90 if landscape else 0}})

    def screenshot(self):
        shot = self.driver.execute_cdp_cmd('Page.captureScreenshot', {'format': 'png'})
        return Image.open(io.BytesIO(base64.b64decode(shot['data']))).convert('RGB')

    def touch(self, selector):
        """A tap of a finger in the middle of what the selector names."""
        x, y = self.driver.execute_script(
            "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]", selector)
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                    {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                    {'type': 'touchEnd', 'touchPoints': []})

    def tap(self, token):
        self.touch('#keypad button[data-key="%s"]' % KEYPAD_BUTTONS.get(token, token))

    def tap_and_wait(self, token):
        waits = self.wait_for(lambda s: s['waiting'])['waits']
        self.tap(token)
        return self.wait_for(lambda s: s['waiting'] and s['waits'] > waits)

    def play_taps(self, name, keys):
        """Taps the keys one by one; the canvas after each Enter is
        lokatrix-script's picture after the same keys."""
        pictures = reference_pictures(name, keys)
        self.assert_canvas_shows(pictures[0], '%s-000' % name)
        for number, (token, _) in enumerate(keys, 1):
            self.tap_and_wait(token)
            if token == '{Enter}' or number == len(keys):
                self.assert_canvas_shows(pictures[number], '%s-%03d' % (name, number))

    def assert_phone_layout(self):
        """The keypad shows by itself, its keys large enough for a finger;
        the picture and the keypad are on the screen, nothing is wider than
        it."""
        layout = self.driver.execute_script(
            "const k = document.getElementById('keypad').getBoundingClientRect();"
            "const keys = [...document.querySelectorAll('#keypad button')].map(b => {"
            "  const r = b.getBoundingClientRect();"
            "  return [r.width, r.height, getComputedStyle(b).touchAction, b.tabIndex]; });"
            "return {keypad: [k.left, k.top, k.right, k.bottom], keys,"
            "        view: [visualViewport.width, visualViewport.height],"
            "        scrollWidth: document.documentElement.scrollWidth,"
            "        clientWidth: document.documentElement.clientWidth}")
        self.assertTrue(self.state()['keypadShown'])
        self.assertEqual(len(layout['keys']), 15)
        for width, height, action, tab_index in layout['keys']:
            self.assertGreaterEqual(min(width, height), 48, layout['keys'])
            self.assertEqual(action, 'manipulation')
            self.assertEqual(tab_index, -1)
        left, top, right, bottom = layout['keypad']
        view_width, view_height = layout['view']
        self.assertLessEqual(right, view_width + 0.01, layout)
        self.assertLessEqual(bottom, view_height + 0.01, layout)
        self.assertLessEqual(layout['scrollWidth'], layout['clientWidth'], layout)
        placement = self.state()['placement']
        self.assertLessEqual(placement['top'] + placement['height'],
                             view_height * placement['ratio'] + 0.01)
        return placement

    # The screenshot of the worked example's result, for the documentation,
    # beside LOKATRIX_WEB_SCREENSHOT's, with this name added.
    screenshot_name = None

    def test_worked_example_tapped_gives_the_typed_pixels(self):
        placement = self.assert_phone_layout()
        name = 'tapped-%dx%d' % self.device[:2]
        self.play_taps(name, taps('3 4 10 5 5 5'))
        screenshot = os.environ.get('LOKATRIX_WEB_SCREENSHOT')
        if screenshot and self.screenshot_name:
            base, extension = os.path.splitext(screenshot)
            self.screenshot().save('%s-%s%s' % (base, self.screenshot_name, extension),
                                   optimize=True)
        self.tap_and_wait('I')
        again = reference_pictures(name + '-again', taps('3 4 10 5 5 5') + [('I', None)])[-1]
        self.assert_canvas_shows(again, name + '-again')
        print('  placed at', placement, file=sys.stderr)
        self.assertEqual(self.focused(), 'screen', 'a keypad button took the focus')


class TouchPhonePortrait(TouchScreen):
    screenshot_name = 'phone-portrait'
    def test_picture_across_the_width_and_the_keypad_under_it(self):
        placement = self.assert_phone_layout()
        self.assertGreaterEqual(placement['width'], 0.95 * 390 * 3)
        keypad_top = self.driver.execute_script(
            "return document.getElementById('keypad').getBoundingClientRect().top"
            " * devicePixelRatio")
        self.assertLessEqual(placement['top'] + placement['height'], keypad_top + 0.01)

    def test_nothing_overflows_the_width_at_any_size(self):
        self.driver.find_element('id', 'text-button').click()
        try:
            for size in [(240, 400), (320, 568), (360, 640), (412, 915), (599, 900), (600, 400),
                         (768, 1024), (844, 390), (1024, 768), (1366, 768), (1920, 1080)]:
                self.emulate(*size, 2)
                self.wait_for(lambda s: s['space']['width'] <= size[0] * 2, 'the new size')
                wide = self.driver.execute_script(
                    "const width = document.documentElement.clientWidth;"
                    "return [...document.querySelectorAll('body *')]"
                    "  .filter(e => e.getClientRects().length > 0)"
                    "  .map(e => [e.id || e.tagName, e.getBoundingClientRect().right])"
                    "  .filter(([, right]) => right > width + 0.01)"
                    "  .concat(document.documentElement.scrollWidth > width ? [['page', 0]] : [])")
                self.assertEqual(wide, [], 'wider than %dx%d' % size)
                placement = self.state()['placement']
                self.assertLessEqual(placement['left'] + placement['width'], size[0] * 2)
        finally:
            self.emulate(*self.device)

    def test_a_tap_then_a_physical_enter_types_each_once(self):
        pictures = reference_pictures('tap-enter', [('7', None), ('{Enter}', None)])
        self.tap_and_wait('7')
        self.assertEqual(self.focused(), 'screen')
        self.type_and_wait(ENTER)
        self.assert_canvas_shows(pictures[2], 'tap-enter')

    def test_esc_in_a_length_does_what_the_key_does(self):
        keys = [('1', '1'), ('{Esc}', '{Esc}'), ('2', '2'), ('{Enter}', '{Enter}')]
        pictures = reference_pictures('tap-esc', keys)
        for token, _ in keys:
            self.tap_and_wait(token)
        self.assert_canvas_shows(pictures[-1], 'tap-esc')
        self.assertEqual(self.state()['phase'], 'running')

    def test_a_flood_of_taps_is_what_the_same_keys_make(self):
        flood = list('12,5') + ['{Enter}'] * 2 + list('1234567') + ['{Backspace}'] * 3 + \
            ['{Enter}', ',', ',', '9', '{Enter}'] + list('0000') + ['{Enter}']
        for token in flood:
            self.tap(token)
        self.wait_for(lambda s: s['keysGiven'] == len(flood) and s['waiting'], 'every tap')
        tapped = self.canvas_pixels()
        events = {'{Enter}': ENTER, '{Backspace}': BACKSPACE, ',': COMMA}
        self.open()
        for token in flood:
            self.dispatch(events.get(token) or digit(token))
        self.wait_for(lambda s: s['keysGiven'] == len(flood) and s['waiting'], 'every key')
        self.assertEqual(self.canvas_pixels(), tapped)
        script = [(t, None) for t in flood]
        self.assert_canvas_shows(reference_pictures('flood', script)[-1], 'flood')

    def test_keys_held_down_repeat_as_keys(self):
        for event, repeats in [(digit('4'), 9), (BACKSPACE, 3), (ENTER, 4)]:
            down = {k: v for k, v in event.items() if v is not None}
            for number in range(repeats):
                down.update(type='keyDown' if event['text'] else 'rawKeyDown',
                            autoRepeat=number > 0)
                self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', down)
            up = {k: v for k, v in down.items() if k not in ('text', 'autoRepeat')}
            self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', dict(up, type='keyUp'))
        self.wait_for(lambda s: s['keysGiven'] == 16 and s['waiting'], 'every repeat')
        script = [('4', None)] * 9 + [('{Backspace}', None)] * 3 + [('{Enter}', None)] * 4
        self.assert_canvas_shows(reference_pictures('held', script)[-1], 'held')

    def test_taps_during_the_start_are_dropped_or_typed_never_doubled(self):
        self.driver.execute_script('location.reload()')
        while (self.state() or {}).get('phase') != 'running':
            try:
                self.tap('5')
            except Exception:  # the page between two documents
                pass
        self.wait_for(lambda s: s['waiting'])
        given = self.state()['keysGiven']
        self.assertLessEqual(given, 1, 'taps before the program ran were kept')
        self.assert_canvas_shows(reference_pictures('start-taps', [('5', None)] * given)[-1],
                                 'start-taps')

    def test_turning_the_phone_while_typing_loses_nothing(self):
        self.tap_and_wait('3')
        self.tap_and_wait(',')
        portrait = self.state()['placement']
        self.emulate(844, 390, 3)
        self.wait_for(lambda s: s['placement'] != portrait, 'the landscape placement')
        self.assert_phone_layout()
        self.tap_and_wait('5')
        self.tap_and_wait('{Enter}')
        self.assert_canvas_shows(reference_pictures('turned', taps('3,5'))[-1], 'turned')
        self.emulate(*self.device)

    def test_hiding_and_showing_the_keypad_in_a_length(self):
        self.tap_and_wait('1')
        space = self.state()['space']
        self.touch('#keypad-button')
        self.wait_for(lambda s: not s['keypadShown'], 'the keypad hidden')
        self.type_and_wait(digit('2'))
        self.touch('#keypad-button')
        self.wait_for(lambda s: s['keypadShown'] and s['space'] == space, 'the keypad again')
        self.tap_and_wait('3')
        self.tap_and_wait('{Enter}')
        self.assertEqual(self.focused(), 'screen')
        self.assert_canvas_shows(reference_pictures('keypad-toggled', taps('123'))[-1],
                                 'keypad-toggled')

    def canvas_pixels(self):
        placement = self.state()['placement']
        left, top = placement['left'], placement['top']
        return self.screenshot().crop(
            (left, top, left + placement['width'], top + placement['height'])).tobytes()


class TouchPhoneLandscape(TouchScreen):
    device = (844, 390, 3)


class TouchTabletPortrait(TouchScreen):
    device = (820, 1180, 2)


class TouchTabletLandscape(TouchScreen):
    device = (1180, 820, 2)
    screenshot_name = 'tablet-landscape'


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
