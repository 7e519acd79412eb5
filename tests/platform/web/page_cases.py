# SPDX-License-Identifier: GPL-2.0-or-later
"""The web page's browser tests, the same cases in every engine.

Keys go through the browser's own input pipeline, each only once the page
waits for a key with none waiting, as lokatrix-script types them; after every
key the device pixels of a real screenshot must equal lokatrix-script's
picture of the same moment, placed as the window's own scaling code places
it (by whole device pixels where they fill the space, else sharp bilinear,
exactly as scaled_picture draws it natively). Every class is one group of cases with a browser of its own, at one
device pixel ratio and window size; the cases reach the browser only through
the driver (drivers/ENGINE.py), and fail on any error in its console.

run_page_tests.py fills in SETTINGS before the cases run.
"""

import functools
import hashlib
import base64
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import types
import unittest

from PIL import Image, ImageChops

WIDTH, HEIGHT = 640, 480

SETTINGS = types.SimpleNamespace(driver=None, web_dir=None, lokatrix_script=None, scratch_dir=None)

# Modifier bits of a key press (those of the DevTools protocol).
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
ALT_ENTER = press('Enter', 'Enter', 13, '\r', ALT)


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
    """A folder served on 127.0.0.1 at a free port."""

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


def scratch(*names):
    return os.path.join(SETTINGS.scratch_dir, *names)


def native_placement(reference, width, height):
    """The reference (a picture of palette indexes) placed in a space of width
    x height device pixels by the window's own scaling code (scaled_picture,
    beside lokatrix-script): the placed picture and [left, top, width, height,
    whole, scale]."""
    folder = tempfile.mkdtemp(dir=SETTINGS.scratch_dir)
    try:
        picture, placed = os.path.join(folder, 'picture.png'), os.path.join(folder, 'placed.ppm')
        reference.save(picture)
        tool = os.path.join(os.path.dirname(SETTINGS.lokatrix_script), 'scaled_picture')
        out = subprocess.run([tool, str(width), str(height), picture, placed], check=True,
                             capture_output=True, text=True).stdout.split()
        numbers = [int(v) for v in out]
        numbers[4] = numbers[4] == 1
        return Image.open(placed).convert('RGB'), numbers
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def reference_pictures(name, keys):
    """lokatrix-script's pictures before the first key and after every key."""
    folder = scratch('reference', name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    script = '{shot %s}' % os.path.join(folder, '000.png')
    for number, (token, _) in enumerate(keys, 1):
        script += '\n%s {shot %s}' % (token, os.path.join(folder, '%03d.png' % number))
    subprocess.run([SETTINGS.lokatrix_script, '-'], input=script.encode(), check=True)
    return [Image.open(os.path.join(folder, '%03d.png' % n)) for n in range(len(keys) + 1)]


def black_picture():
    """The cleared screen: every pixel colour 0."""
    return Image.new('P', (WIDTH, HEIGHT), 0)


def save_screenshot(image, name):
    os.makedirs(scratch('screenshots'), exist_ok=True)
    path = scratch('screenshots', name + '.png')
    image.save(path, optimize=True)
    return path


class PageCase(unittest.TestCase):
    """A browser at one device pixel ratio and window size (CSS pixels of the
    page's viewport) for the whole class."""
    ratio = 1
    window = (1100, 617)
    # What the whole group needs of the driver beyond the common methods, and
    # why: (method name, reason).
    needs = None

    @classmethod
    def setUpClass(cls):
        driver = SETTINGS.driver
        if not driver.supports_ratio(cls.ratio):
            raise unittest.SkipTest('%s cannot show a device pixel ratio of %s'
                                    % (driver.NAME, cls.ratio))
        if cls.needs and not hasattr(driver.Browser, cls.needs[0]):
            raise unittest.SkipTest('%s: %s' % (driver.NAME, cls.needs[1]))
        cls.server = Server(SETTINGS.web_dir)
        cls.browser = driver.Browser(cls.ratio, cls.window, SETTINGS.scratch_dir)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.close()

    def setUp(self):
        self.browser.console_errors()
        self.errors_expected = False

    def tearDown(self):
        errors = self.browser.console_errors()
        if not self.errors_expected:
            self.assertEqual(errors, [], 'errors in the console')

    def skip_unless_able(self, ability, reason):
        if not hasattr(self.browser, ability):
            self.skipTest('%s: %s' % (SETTINGS.driver.NAME, reason))

    def skip_unless_typeable(self, events):
        for event in events:
            if not self.browser.can_press(event):
                self.skipTest('%s cannot press %s with code %s'
                              % (SETTINGS.driver.NAME, event['key'], event['code']))

    def screenshot(self):
        return self.browser.screenshot()

    def run_script(self, script):
        return self.browser.run(script)

    def state(self):
        return self.run_script('return window.lokatrixPage')

    def open(self, url=None):
        self.browser.open(url or self.server.url + 'index.html')
        self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'])
        self.assertEqual(self.focused(), 'screen', 'the canvas has no focus at load')
        self.run_script(
            "window.keyLog = [];"
            "addEventListener('keydown', e => keyLog.push([e.key, e.defaultPrevented]));")

    def focused(self):
        return self.run_script('return document.activeElement.id')

    def menu_shown(self):
        return self.run_script(
            "return getComputedStyle(document.getElementById('menu-button')).display !== 'none'")

    def choose(self, button_id):
        """Clicks a button of the bar, through "Menü" where the bar keeps it
        in the menu."""
        if self.menu_shown():
            self.browser.click('menu-button')
        self.browser.click(button_id)

    def wait_for(self, condition, what='the page to wait for a key'):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            state = self.state()
            if state and condition(state):
                return state
            time.sleep(0.01)
        self.fail('timed out waiting for %s: %s' % (what, self.state()))

    def type_key(self, event):
        """Sends one key press once the program waits with an empty buffer."""
        self.wait_for(lambda s: s['waiting'])
        self.browser.press(event)

    def type_and_wait(self, event):
        waits = self.wait_for(lambda s: s['waiting'])['waits']
        self.browser.press(event)
        return self.wait_for(lambda s: s['waiting'] and s['waits'] > waits)

    def prevented(self):
        return self.run_script('return keyLog')

    def assert_canvas_shows(self, reference, label):
        """The device pixels of the canvas are the reference placed in the
        page's space for the picture: at a whole scale each pixel an exact
        square of scale x scale, else exactly what the window's own scaling
        code draws natively for a space of that size."""
        # A change of layout (the bar wraps when it gets a button) reaches
        # the page a frame later, in some engines after the key's wait.
        state = self.wait_for(self.canvas_covers_the_space, '%s: the canvas on its space' % label)
        placement, space = state['placement'], state['space']
        left, top, width, height = (placement[k] for k in ('left', 'top', 'width', 'height'))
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
            save_screenshot(shot, 'failed-%s' % label)
        self.assertEqual(wrong, 0, '%s: %d device pixels differ (box %s), placed at %s'
                         % (label, wrong, difference.getbbox(), placement))
        return shot

    def canvas_covers_the_space(self, state):
        """Whether the canvas covers the page's space for the picture (black
        around the picture), to within the 64ths of a CSS pixel that layout
        positions are in."""
        rect = self.run_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height].map(v => v * devicePixelRatio);")
        return all(abs(got - wanted) <= state['space']['ratio'] / 64
                   for got, wanted in zip(rect, self.space_of(state)))

    def play(self, name, keys, screenshot_after=None):
        """Types the keys one by one, comparing the canvas after every key;
        saves the screenshot after key number screenshot_after."""
        pictures = reference_pictures(name, keys)
        self.assert_canvas_shows(pictures[0], '%s-000' % name)
        for number, (_, event) in enumerate(keys, 1):
            self.type_and_wait(event)
            shot = self.assert_canvas_shows(pictures[number], '%s-%03d' % (name, number))
            if number == screenshot_after:
                save_screenshot(shot, name)

    def space_of(self, state):
        return [state['space'][k] for k in ('left', 'top', 'width', 'height')]

    def space_is_the_area_below_the_bar(self, state):
        """Whether the picture's space is the whole width and the height below
        the bar, to within the step of device pixels whose edges are whole
        64ths of a CSS pixel (the browser's layout units), so that the canvas
        on it is shown one to one."""
        ratio, below, width, height = self.run_script(
            "const bar = document.getElementById('toolbar');"
            "const shown = getComputedStyle(bar).display !== 'none';"
            "const r = devicePixelRatio;"
            "return [r, shown ? bar.getBoundingClientRect().bottom * r : 0,"
            "        visualViewport.width * r, visualViewport.height * r];")
        step = next(s for s in range(1, 65) if abs(s * 64 / ratio - round(s * 64 / ratio)) < 1e-6)
        left, top, space_width, space_height = self.space_of(state)
        edges = [left, top, left + space_width, top + space_height]
        ranges = [(0, step), (below, below + step), (width - step, width), (height - step, height)]
        return all(low - 0.01 <= edge < high + 0.01
                   and abs(edge * 64 / ratio - round(edge * 64 / ratio)) <= 1e-6
                   for edge, (low, high) in zip(edges, ranges))

    def assert_space_is_the_area_below_the_bar(self):
        state = self.state()
        self.assertTrue(self.space_is_the_area_below_the_bar(state),
                        'the space %s is not the area below the bar' % state['space'])

    def assert_canvas_measured(self):
        """The browser's own measure of the canvas is the space's device
        pixels, taken with the most exact box the engine has."""
        space = self.state()['space']
        size = {'width': space['width'], 'height': space['height']}
        state = self.wait_for(lambda s: s['canvasSize'] is not None and all(
            s['canvasSize'][k] == v for k, v in size.items()), 'the canvas measured')
        exact = self.run_script("return typeof ResizeObserverEntry === 'function' &&"
                                " 'devicePixelContentBoxSize' in ResizeObserverEntry.prototype")
        self.assertEqual(state['canvasSize'], {
            'box': 'device-pixel-content-box' if exact else 'content-box', **size})


class Typing(PageCase):
    """The worked example typed key by key, pixel-exact after every key, in
    windows where whole pixels fill at least 90% of the space: every screen
    pixel an exact square. Wide enough for the bar to keep to one line in
    every engine's fonts."""
    ratio = 1
    window = (1000, 545)
    whole = True

    def test_worked_example_key_by_key(self):
        self.open()
        self.assert_space_is_the_area_below_the_bar()
        self.assertEqual(self.state()['placement']['whole'], self.whole)
        self.assert_canvas_measured()
        name = 'worked-example-%s-ratio-%s' % (SETTINGS.driver.NAME, self.ratio)
        if not self.whole:
            name += '-sharp-bilinear-%dx%d' % self.window
        self.play(name, WORKED_EXAMPLE + [('i', SMALL_I)], screenshot_after=len(WORKED_EXAMPLE))
        print('  placed at', self.state()['placement'], file=sys.stderr)


class TypingAtRatio1_5(Typing):
    ratio = 1.5
    window = (900, 687)


class TypingAtRatio2(Typing):
    ratio = 2
    window = (1000, 757)


class TypingAtOddSize(Typing):
    ratio = 1
    window = (1333, 1007)


class SharpBilinearAtRatio1(Typing):
    """Where whole pixels fill less: scaled up by whole pixels, then smoothly
    down, exactly as the window's own code does it natively."""
    window = (1100, 617)
    whole = False


class SharpBilinearBelowOnePixel(Typing):
    window = (500, 357)
    whole = False


class SharpBilinearAtOddSize(Typing):
    window = (1111, 777)
    whole = False


class SharpBilinearAtRatio2(Typing):
    ratio = 2
    window = (900, 600)
    whole = False


class Editing(PageCase):
    def setUp(self):
        super().setUp()
        self.open()

    def test_comma_and_point(self):
        self.play('comma-point', [('2', digit('2')), (',', COMMA), ('5', digit('5')),
                                  ('{Backspace}', BACKSPACE), ('{Backspace}', BACKSPACE),
                                  ('.', POINT), ('7', digit('7')), ('{Enter}', ENTER)])

    def test_backspace_edits_and_never_goes_back(self):
        self.run_script('window.stillHere = true')
        self.play('backspace', [('1', digit('1')), ('2', digit('2')), ('{Backspace}', BACKSPACE),
                                ('3', digit('3')), ('{Enter}', ENTER), ('{Backspace}', BACKSPACE)])
        self.assertTrue(self.run_script('return window.stillHere === true'))
        self.assertEqual([p for k, p in self.prevented() if k == 'Backspace'], [True, True])

    def test_keypad_with_numlock_on_and_off(self):
        keys = [('4', keypad_digit('4')), ('.', KEYPAD_DECIMAL_POINT),
                ('{End}', KEYPAD_1_NUMLOCK_OFF), ('2', keypad_digit('2')),
                ('{Up}', KEYPAD_8_NUMLOCK_OFF), ('{Enter}', ENTER)]
        self.skip_unless_typeable(event for _, event in keys)
        self.play('keypad', keys)

    def test_keypad_decimal_comma(self):
        keys = [('1', keypad_digit('1')), (',', KEYPAD_DECIMAL_COMMA),
                ('5', keypad_digit('5')), ('{Enter}', ENTER)]
        self.skip_unless_typeable(event for _, event in keys)
        self.play('keypad-comma', keys)

    def test_arrows_are_ignored_and_stay_on_the_page(self):
        self.play('arrows', [('7', digit('7')), ('{Left}', LEFT), ('{Up}', UP), ('{Enter}', ENTER)])
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.run_script('return [scrollX, scrollY]'), [0, 0])
        for key in ['ArrowLeft', 'ArrowUp']:
            self.assertIn([key, True], self.prevented())

    def test_tab_and_shift_tab_move_the_focus_and_give_the_program_nothing(self):
        pictures = reference_pictures('tab', [('7', digit('7'))])
        self.type_and_wait(digit('7'))
        waits = self.state()['waits']
        self.browser.press(press('Tab', 'Tab', 9, modifiers=SHIFT))
        self.assertEqual(self.focused(), 'full-screen')
        self.browser.press(press('Tab', 'Tab', 9, modifiers=SHIFT))
        self.assertEqual(self.focused(), 'text-button')
        self.browser.press(TAB)
        self.browser.press(TAB)
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.state()['waits'], waits)
        # WebKitGTK names Shift+Tab 'Unidentified' (GDK's ISO_Left_Tab).
        log = self.prevented()
        self.assertEqual([p for k, p in log if k != 'Shift'], [True] + [False] * 4, log)
        self.assert_canvas_shows(pictures[1], 'tab')

    def test_the_canvas_reached_by_tab_shows_a_ring(self):
        if not SETTINGS.driver.TAB_FOCUS_IS_VISIBLE:
            self.skipTest('%s shows no :focus-visible for a Tab pressed through its driver '
                          '(on buttons either)' % SETTINGS.driver.NAME)
        self.browser.press(press('Tab', 'Tab', 9, modifiers=SHIFT))
        self.browser.press(TAB)
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.run_script(
            "return getComputedStyle(document.activeElement).outlineStyle"), 'solid',
            'the focused canvas shows no ring')

    def test_a_click_on_the_page_gives_the_canvas_the_focus(self):
        self.run_script("document.getElementById('screen').blur()")
        self.assertNotEqual(self.focused(), 'screen')
        self.browser.click('title')
        self.assertEqual(self.focused(), 'screen')
        self.type_and_wait(digit('6'))
        self.assertEqual(self.prevented(), [['6', True]])


class Ending(PageCase):
    def setUp(self):
        super().setUp()
        self.open()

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
        notice, restart_shown, focused = self.run_script(
            "return [document.getElementById('notice').textContent,"
            "        !document.getElementById('restart').hidden, document.activeElement.id]")
        self.assertEqual(notice, 'A program véget ért.')
        self.assertTrue(restart_shown)
        self.assertEqual(focused, 'restart')
        self.assert_canvas_shows(black_picture(), 'esc-cleared')
        self.browser.click('restart')
        self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'], 'the restart')
        self.assertEqual(self.focused(), 'screen')
        self.assert_canvas_shows(pictures[0], 'esc-restarted')
        self.type_and_wait(digit('3'))
        self.assert_canvas_shows(pictures[1], 'esc-restarted-typed')


    def test_after_the_end_the_black_screen_follows_a_resize(self):
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        self.type_key(ESC)
        self.wait_for(lambda s: s['phase'] == 'ended', 'the program to end')
        try:
            self.browser.resize((600, 700))
            self.wait_for(lambda s: s['space']['width'] <= 600, 'the smaller space')
            canvas = self.run_script(
                "const c = document.getElementById('screen'), r = c.getBoundingClientRect();"
                "return [c.width, c.height, r.right * devicePixelRatio]")
            space = self.state()['space']
            self.assertEqual(canvas[:2], [space['width'], space['height']])
            self.assertLessEqual(canvas[2], space['left'] + space['width'] + 0.05)
        finally:
            self.browser.resize(self.window)


class Shortcuts(PageCase):
    def setUp(self):
        super().setUp()
        self.open()

    def test_browser_shortcuts_reach_the_browser(self):
        # Pressed for real, F5 and Ctrl+R would reload the page under test.
        self.skip_unless_able('cdp', 'only key events sent to the page alone leave the browser '
                              'as it is after F5 and Ctrl+R')
        shortcuts = [press('F5', 'F5', 116), press('F12', 'F12', 123),
                     character('r', 'KeyR', 0x52, CTRL), character('+', 'Equal', 0xBB, CTRL | SHIFT),
                     character('I', 'KeyI', 0x49, CTRL | SHIFT), press('ArrowLeft', 'ArrowLeft', 37,
                                                                      modifiers=ALT),
                     character('c', 'KeyC', 0x43, META)]
        waits = self.state()['waits']
        for event in shortcuts:
            self.browser.press(event)
        self.type_and_wait(digit('8'))
        self.assertEqual(self.state()['waits'], waits + 1, 'the program got a shortcut')
        log = self.prevented()
        self.assertEqual([p for _, p in log], [False] * len(shortcuts) + [True], log)

    def full_screen(self):
        return self.run_script('return !!document.fullscreenElement')

    def bar_shown(self):
        return self.run_script(
            "return getComputedStyle(document.getElementById('toolbar')).display") != 'none'

    def test_alt_enter_and_the_button_switch_full_screen(self):
        if not SETTINGS.driver.FULL_SCREEN:
            self.skipTest('%s refuses the page the full screen here' % SETTINGS.driver.NAME)
        pictures = reference_pictures('full-screen', [])
        self.browser.press(ALT_ENTER)
        # The page follows the full screen once the browser says it changed,
        # which may be some frames later.
        self.wait_for(lambda s: self.full_screen() and not self.bar_shown(),
                      'full screen, without the bar')
        self.wait_for(self.space_is_the_area_below_the_bar, 'the space of the whole screen')
        self.assert_canvas_shows(pictures[0], 'full-screen-on')
        self.browser.press(ALT_ENTER)
        self.wait_for(lambda s: not self.full_screen() and self.bar_shown(),
                      'the window again, with its bar')
        self.browser.click('full-screen')
        self.wait_for(lambda s: self.full_screen(), 'full screen from the button')
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.state()['waits'], 1, 'Alt+Enter reached the program')


class Layout(PageCase):
    def setUp(self):
        super().setUp()
        self.open()

    def test_follows_a_resize(self):
        pictures = reference_pictures('resize', [])
        try:
            self.browser.resize((1500, 1007))
            self.wait_for(lambda s: s['placement']['scale'] == 2 and s['placement']['whole'],
                          'the larger scale')
            # A browser may resize in steps, each followed.
            self.wait_for(self.space_is_the_area_below_the_bar, 'the space at the new size')
            self.assert_canvas_measured()
            self.assert_canvas_shows(pictures[0], 'resized')
        finally:
            self.browser.resize(self.window)

    def test_text_view_reads_the_result(self):
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        self.assertEqual(
            self.run_script('return [lokatrixPage.resultShown, lokatrixPage.resultInvalid]'),
            [True, False])
        shown, spoken = [self.run_script(
            "return [...document.querySelectorAll('#%s p')]"
            ".filter(p => !p.hidden).map(p => p.textContent)" % holder)
            for holder in ('text-lines', 'spoken-lines')]
        for line in ['x = 1.500 m', 'y = 2.000 m', 'z = 5.670 m', 'Ismét: I', 'Vége: Esc']:
            self.assertIn(line, shown)
        for line in ['x egyenlő 1,500 méter', 'y egyenlő 2,000 méter', 'z egyenlő 5,670 méter',
                     'Ismét: I', 'Vége: Esc']:
            self.assertIn(line, spoken)
        live, hidden, width = self.run_script(
            "const v = document.getElementById('text-view');"
            "return [document.getElementById('spoken-lines').getAttribute('aria-live'),"
            "        v.getAttribute('aria-hidden'), v.getBoundingClientRect().width]")
        self.assertEqual(live, 'polite')
        self.assertEqual(hidden, 'true', 'a screen reader would hear the panel twice')
        self.assertLessEqual(width, 1, 'the text view shows without being asked for')
        self.browser.click('text-button')
        width = self.run_script(
            "return document.getElementById('text-view').getBoundingClientRect().width")
        self.assertGreater(width, 100)
        self.wait_for(self.beside_the_text_view, 'the picture beside the text view')
        shot = self.assert_canvas_shows(reference_pictures('text-view', WORKED_EXAMPLE)[-1],
                                        'text-view')
        save_screenshot(shot, 'web-page-%s' % SETTINGS.driver.NAME)


    def test_invalid_data_is_announced_once(self):
        invalid = [k for t in ['1', '1', '1', '9', '1', '1'] for k in answer(t)]
        for _, event in invalid:
            self.type_and_wait(event)
        # Every live region or alert of the page that says it.
        sayers = "return [...document.querySelectorAll('[aria-live], [role=alert], [role=status]')]" \
            ".filter(e => e.textContent.includes('Hibás adatok'))" \
            ".map(e => [e.id, e.getAttribute('aria-live') || e.getAttribute('role')])"
        self.assertEqual(self.run_script(sayers), [['spoken-lines', 'polite']])
        # The page knows it from the program's flags, not from the text.
        flags = 'return [lokatrixPage.resultShown, lokatrixPage.resultInvalid]'
        self.assertEqual(self.run_script(flags), [True, True])
        self.type_and_wait(SMALL_I)
        self.assertEqual(self.run_script(sayers), [])
        self.assertEqual(self.run_script(flags), [False, False])

    def beside_the_text_view(self, state):
        view = self.run_script(
            "return document.getElementById('text-view').getBoundingClientRect().left"
            " * devicePixelRatio")
        return state['placement']['left'] + state['placement']['width'] <= view + 0.5


class RatioChange(PageCase):
    # An emulated ratio is not a real one: the placement is checked, not the
    # pixels. Chromium's screenshots upset emulated ratios, so this browser
    # takes none.
    def test_follows_a_ratio_change(self):
        self.skip_unless_able('cdp', 'changes the ratio of a running page through DevTools')
        self.open()
        self.browser.cdp('Emulation.setDeviceMetricsOverride', {
            'width': 1000, 'height': 700, 'deviceScaleFactor': 2.5, 'mobile': False})
        self.wait_for(lambda s: s['placement']['ratio'] == 2.5, 'the new ratio')
        self.assert_space_is_the_area_below_the_bar()
        state = self.state()
        placement, space = state['placement'], state['space']
        _, native = native_placement(black_picture(), space['width'], space['height'])
        self.assertEqual([placement['left'] - space['left'], placement['top'] - space['top'],
                          placement['width'], placement['height'], placement['whole'],
                          placement['scale']], native)


def file_url(path):
    return 'file://' + os.path.abspath(path)


class SingleFile(PageCase):
    def test_single_file_page_runs_from_disk(self):
        self.open(file_url(os.path.join(SETTINGS.web_dir, 'lokatrix-offline.html')))
        self.play('offline', WORKED_EXAMPLE[:4])

    def test_split_page_from_disk_points_to_the_single_file(self):
        self.errors_expected = True
        self.browser.open(file_url(os.path.join(SETTINGS.web_dir, 'index.html')))
        if SETTINGS.driver.READS_FILES_BESIDE_A_PAGE:
            # Firefox lets a page from a disk read the files beside it.
            self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'], 'the page to run')
            self.assert_canvas_shows(reference_pictures('split-from-disk', [])[0], 'split-from-disk')
            return
        self.wait_for(lambda s: s['phase'] == 'failed', 'the page to give up')
        notice = self.run_script("return document.getElementById('notice').textContent")
        self.assertIn('lokatrix-offline.html', notice)


# Ways to break the page's start on purpose, each a change to a copy of the
# page's folder.
PROGRAM_TAG = b'<script src="lokatrix.js" defer></script>'
BREAK_TAG = b'<script src="break.js" defer></script>'


def removed(name):
    return lambda folder: os.remove(os.path.join(folder, name))


def rewritten(name, change):
    def rewrite(folder):
        path = os.path.join(folder, name)
        with open(path, 'rb') as f:
            content = f.read()
        with open(path, 'wb') as f:
            f.write(change(content))
    return rewrite


def script_beside_program(code, before):
    """A script from a file beside lokatrix.js that runs just before or just
    after it."""
    def change(folder):
        with open(os.path.join(folder, 'break.js'), 'w') as f:
            f.write(code)
        tags = BREAK_TAG + PROGRAM_TAG if before else PROGRAM_TAG + BREAK_TAG
        rewritten('index.html', lambda page: page.replace(PROGRAM_TAG, tags, 1))(folder)
    return change


def inline_script_first(name, code):
    """A script that runs before any other of the page (the single file),
    allowed by the page's policy by its digest."""
    digest = base64.b64encode(hashlib.sha256(code.encode()).digest()).decode()

    def change(page):
        page = page.replace(b"script-src", b"script-src 'sha256-%s'" % digest.encode(), 1)
        return page.replace(b'<script>', b'<script>' + code.encode() + b'</script><script>', 1)
    return rewritten(name, change)


def policy(name, content):
    """One more Content Security Policy for the page, as its server could send it."""
    tag = '<meta http-equiv="Content-Security-Policy" content="%s">' % content
    return rewritten(name, lambda page: page.replace(
        b'<meta charset="utf-8">', b'<meta charset="utf-8">' + tag.encode(), 1))


def broken_copy(name, change):
    folder = scratch('broken', name)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(SETTINGS.web_dir, folder)
    change(folder)
    return folder


NO_WEBASSEMBLY = 'delete window.WebAssembly;'
# What WebKit offers: a ResizeObserver that knows no device-pixel box.
NO_DEVICE_PIXEL_BOX = """
delete ResizeObserverEntry.prototype.devicePixelContentBoxSize;
const observe = ResizeObserver.prototype.observe;
ResizeObserver.prototype.observe = function (target, options) {
  if (options && options.box === 'device-pixel-content-box') throw new TypeError('unknown box');
  return observe.call(this, target, options);
};
"""
BROKEN = 'throw new Error("broken on purpose");'
OTHER_BROWSER = 'Próbáld meg egy másik, friss böngészőben'

# name, the change, the page opened, over http or from the disk, and whether
# the notice offers the single file.
FAILED_STARTS = [
    ('program-script-missing', removed('lokatrix.js'), 'index.html', 'http', True),
    ('program-script-throws', rewritten('lokatrix.js', lambda s: BROKEN.encode() + b'\n' + s),
     'index.html', 'http', True),
    ('program-throws-at-start', script_beside_program('createLokatrix = () => { %s };' % BROKEN, before=False),
     'index.html', 'http', True),
    ('program-rejects', script_beside_program(
        'createLokatrix = () => Promise.reject(new Error("broken on purpose"));', before=False),
     'index.html', 'http', True),
    ('webassembly-missing', removed('lokatrix.wasm'), 'index.html', 'http', True),
    ('webassembly-corrupt', rewritten('lokatrix.wasm', lambda s: b'\0asm broken on purpose'),
     'index.html', 'http', True),
    ('no-webassembly', script_beside_program(NO_WEBASSEMBLY, before=True), 'index.html', 'http',
     True),
    ('policy-blocks-webassembly', policy('index.html', "script-src 'self'"),
     'index.html', 'http', True),
    ('single-file-without-webassembly', inline_script_first('lokatrix-offline.html', NO_WEBASSEMBLY),
     'lokatrix-offline.html', 'file', False),
]


class CopyCase(PageCase):
    """Cases on copies of the page, broken on purpose, each in a folder of
    its own under one server (a service worker keeps to its folder)."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        os.makedirs(scratch('broken'), exist_ok=True)
        cls.copies = Server(scratch('broken'))

    @classmethod
    def tearDownClass(cls):
        cls.copies.close()
        super().tearDownClass()

    def open_copy(self, name, change, page, how='http'):
        folder = broken_copy(name, change)
        if how == 'file':
            self.browser.open(file_url(os.path.join(folder, page)))
        else:
            self.browser.open(self.copies.url + name + '/' + page)


class Failure(CopyCase):
    """Every way the start can fail ends in the notice, never a black page."""

    def assert_notice_shown(self, label, offers_single_file):
        notice, restart_hidden, rect = self.run_script(
            "const n = document.getElementById('notice'), r = n.getBoundingClientRect();"
            "return [n.hidden ? null : n.textContent, document.getElementById('restart').hidden,"
            "        [r.left, r.top, r.right, r.bottom].map(v => Math.round(v * devicePixelRatio))];")
        self.assertIsNotNone(notice, label)
        self.assertIn(OTHER_BROWSER, notice, label)
        self.assertEqual('lokatrix-offline.html' in notice, offers_single_file, label)
        self.assertTrue(restart_hidden, label)
        # The notice can be read: light text on the screenshot, where it is.
        shot = self.browser.screenshot()
        save_screenshot(shot, 'notice-%s-%s' % (SETTINGS.driver.NAME, label))
        light = sum(1 for p in shot.crop(rect).getdata() if min(p) > 180)
        self.assertGreater(light, 200, '%s: the notice shows no text' % label)

    def test_every_failed_start_shows_what_to_do(self):
        self.errors_expected = True
        for name, change, page, how, offers_single_file in FAILED_STARTS:
            with self.subTest(name):
                self.open_copy(name, change, page, how)
                self.wait_for(lambda s: s['phase'] == 'failed', 'the page to give up (%s)' % name)
                self.assert_notice_shown(name, offers_single_file)
                print('  %s: %s; console: %s' % (name, self.state()['failure'],
                                                   self.browser.console_errors()), file=sys.stderr)


# The page runs without what some engines lack.
MISSING_FEATURES = [
    ('no-device-pixel-box', NO_DEVICE_PIXEL_BOX, 'content-box'),
    ('no-resize-observer', 'delete window.ResizeObserver; delete window.ResizeObserverEntry;', None),
]


class MissingFeatures(CopyCase):
    def test_runs_without_what_some_engines_lack(self):
        pictures = reference_pictures('missing-features', WORKED_EXAMPLE[:2])
        for name, code, box in MISSING_FEATURES:
            with self.subTest(name):
                self.open_copy(name, script_beside_program(code, before=True), 'index.html')
                self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'])
                self.assert_space_is_the_area_below_the_bar()
                self.assert_canvas_shows(pictures[0], name + '-000')
                for number in [1, 2]:
                    self.type_and_wait(WORKED_EXAMPLE[number - 1][1])
                    self.assert_canvas_shows(pictures[number], '%s-%03d' % (name, number))
                measured = self.state()['canvasSize']
                self.assertEqual(measured and measured['box'], box, name)

    def test_no_full_screen_runs_and_alt_enter_does_nothing(self):
        # Refused by the browser, and not there at all (an iPhone).
        for name, code in [
                ('no-full-screen',
                 "Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => false});"
                 "Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('denied'));"),
                ('no-full-screen-api',
                 "delete Document.prototype.fullscreenEnabled; delete Document.prototype.exitFullscreen;"
                 "delete Document.prototype.fullscreenElement; delete Element.prototype.requestFullscreen;"
                 "delete Document.prototype.onfullscreenchange;")]:
            with self.subTest(name):
                self.open_copy(name, script_beside_program(code, before=True), 'index.html')
                self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'])
                self.assertEqual(self.run_script(
                    "const b = document.getElementById('full-screen'), s = getComputedStyle(b);"
                    "return [b.hidden, s.display === 'none' || s.visibility === 'hidden']"),
                    [True, True], 'a button that would do nothing is offered')
                self.browser.press(ALT_ENTER)
                self.type_and_wait(digit('3'))
                self.assertFalse(self.run_script('return !!document.fullscreenElement'))
                self.assertEqual(self.state()['waits'], 2, 'Alt+Enter reached the program')
