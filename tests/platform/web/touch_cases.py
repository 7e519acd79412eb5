# SPDX-License-Identifier: GPL-2.0-or-later
"""The page on touch screens: phones and tablets as Chromium emulates them
(their size and ratio, and touches), so that the page sees a coarse pointer
and touches. Touches need Chromium's DevTools calls; the other engines skip
these groups.
"""

import base64
import io
import sys

from PIL import Image

from page_cases import (BACKSPACE, COMMA, ENTER, PageCase, digit, reference_pictures,
                        save_screenshot)

# The keypad button of each token of a key script.
KEYPAD_BUTTONS = {'{Enter}': 'Enter', '{Backspace}': 'Backspace', '{Esc}': 'Escape'}


def taps(text):
    """The keypad taps of typed lengths, "3,5 4" being 3 , 5 Enter 4 Enter."""
    keys = []
    for length in text.split():
        keys += [(ch, ch) for ch in length] + [('{Enter}', '{Enter}')]
    return keys


class TouchScreen(PageCase):
    # Not a group of its own: its tests run in each of the groups below.
    only_a_base = True
    device = (390, 844, 3)
    needs = ('cdp', 'touches and emulated devices are DevTools calls')

    def setUp(self):
        super().setUp()
        self.browser.cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        self.emulate(*self.device)
        self.open()
        self.browser.console_errors()

    def emulate(self, width, height, ratio):
        landscape = width > height
        self.browser.cdp('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': True,
            'screenOrientation': {'type': 'landscapePrimary' if landscape else 'portraitPrimary',
                                  'angle': 90 if landscape else 0}})

    def screenshot(self):
        # The driver's own screenshots upset emulated ratios.
        shot = self.browser.cdp('Page.captureScreenshot', {'format': 'png'})
        return Image.open(io.BytesIO(base64.b64decode(shot['data']))).convert('RGB')

    def touch(self, selector):
        """A tap of a finger in the middle of what the selector names."""
        x, y = self.run_script(
            "const r = document.querySelector('%s').getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]" % selector.replace("'", "\\'"))
        self.browser.cdp('Input.dispatchTouchEvent',
                         {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
        self.browser.cdp('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def choose(self, button_id):
        """Taps a button of the bar, through "Menü" where the bar keeps it
        in the menu."""
        if self.menu_shown():
            self.touch('#menu-button')
        self.touch('#' + button_id)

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
        layout = self.run_script(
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

    # The name of the screenshot of the worked example's result, for the
    # documentation (web-page-NAME.png).
    screenshot_name = None

    def test_worked_example_tapped_gives_the_typed_pixels(self):
        placement = self.assert_phone_layout()
        name = 'tapped-%dx%d' % self.device[:2]
        self.play_taps(name, taps('3 4 10 5 5 5'))
        if self.screenshot_name:
            save_screenshot(self.screenshot(), 'web-page-' + self.screenshot_name)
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
        keypad_top = self.run_script(
            "return document.getElementById('keypad').getBoundingClientRect().top"
            " * devicePixelRatio")
        self.assertLessEqual(placement['top'] + placement['height'], keypad_top + 0.01)

    def test_nothing_overflows_the_width_at_any_size(self):
        self.choose('text-button')
        try:
            for size in [(240, 400), (320, 568), (360, 640), (412, 915), (599, 900), (600, 400),
                         (768, 1024), (844, 390), (1024, 768), (1366, 768), (1920, 1080)]:
                self.emulate(*size, 2)
                self.wait_for(lambda s: s['space']['width'] <= size[0] * 2, 'the new size')
                wide = self.run_script(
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
            if token == '{Esc}':
                self.tap(token)  # the first tap asks for a second one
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
            self.browser.press(events.get(token) or digit(token))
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
                self.browser.cdp('Input.dispatchKeyEvent', down)
            up = {k: v for k, v in down.items() if k not in ('text', 'autoRepeat')}
            self.browser.cdp('Input.dispatchKeyEvent', dict(up, type='keyUp'))
        self.wait_for(lambda s: s['keysGiven'] == 16 and s['waiting'], 'every repeat')
        script = [('4', None)] * 9 + [('{Backspace}', None)] * 3 + [('{Enter}', None)] * 4
        self.assert_canvas_shows(reference_pictures('held', script)[-1], 'held')

    def test_taps_during_the_start_are_dropped_or_typed_never_doubled(self):
        self.run_script('location.reload()')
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
        self.choose('keypad-button')
        self.wait_for(lambda s: not s['keypadShown'], 'the keypad hidden')
        self.type_and_wait(digit('2'))
        self.choose('keypad-button')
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


# Phones as students hold them: the viewport in CSS pixels (what is left
# under the browser's own bars) and the ratio, upright and turned.
PHONES = [
    ((320, 454), 2),    # an iPhone SE (first) in Safari
    ((360, 640), 3),
    ((375, 553), 2),    # an iPhone SE (later) in Safari
    ((390, 664), 3),    # an iPhone 12-15 in Safari with its bars
    ((390, 844), 3),
    ((412, 915), 2.625),
    ((844, 390), 3),    # turned
    ((568, 320), 2),    # an iPhone SE turned
]
# The sizes whose screenshots are looked at, and go to the documentation.
PHONE_SCREENSHOTS = {(320, 454): 'phone-portrait-small', (390, 844): 'phone-portrait-start',
                     (568, 320): 'phone-landscape-small'}


class PhoneSizes(TouchScreen):
    """The picture as large as each phone allows: across the width upright,
    most of the height turned, with one row of the bar and the ten digits in
    view, pixel-exact as the native scaling places it."""

    def measure(self):
        return self.run_script(
            "const inView = (r) => r.left >= -0.01 && r.top >= -0.01 &&"
            "  r.right <= innerWidth + 0.01 && r.bottom <= innerHeight + 0.01;"
            "const bar = document.getElementById('toolbar').getBoundingClientRect();"
            "const shown = [...document.querySelectorAll('#toolbar > *, #actions > *')]"
            "  .filter(e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'"
            "    && getComputedStyle(e.parentElement).position !== 'absolute');"
            "return {digits: [...'0123456789'].map(d => inView(document.getElementById('key-' + d)"
            "          .getBoundingClientRect())),"
            "        bar: [bar.top, bar.bottom],"
            "        inBar: shown.map(e => { const r = e.getBoundingClientRect();"
            "          return [e.id, r.top >= bar.top - 0.01 && r.bottom <= bar.bottom + 0.01]; })}")

    def test_the_picture_is_as_large_as_the_phone_allows(self):
        first = reference_pictures('phone-first', [])[0]
        try:
            for (width, height), ratio in PHONES:
                with self.subTest('%dx%d' % (width, height)):
                    self.emulate(width, height, ratio)
                    self.wait_for(lambda s: s['space'] and s['space']['ratio'] == ratio
                                  and s['space']['width'] <= width * ratio, 'the new size')
                    placement = self.assert_phone_layout()
                    shot = self.assert_canvas_shows(first, 'phone-%dx%d' % (width, height))
                    share = (placement['width'] / (width * ratio) if height > width
                             else placement['height'] / (height * ratio))
                    print('  %dx%d at %s: picture %dx%d, %.1f %% of the %s' % (
                        width, height, ratio, placement['width'], placement['height'],
                        100 * share, 'width' if height > width else 'height'), file=sys.stderr)
                    self.assertGreaterEqual(share, 0.95 if height > width else 0.80)
                    measured = self.measure()
                    self.assertEqual(measured['digits'], [True] * 10, 'a digit out of view')
                    self.assertLessEqual(measured['bar'][1] - measured['bar'][0], 48.01)
                    self.assertTrue(all(inside for _, inside in measured['inBar']), measured)
                    if (width, height) in PHONE_SCREENSHOTS:
                        save_screenshot(shot, 'web-page-' + PHONE_SCREENSHOTS[(width, height)])
        finally:
            self.emulate(*self.device)

    def test_no_focus_ring_at_load_nor_after_a_tap(self):
        ring = "return getComputedStyle(document.getElementById('screen')).outlineStyle"
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.run_script(ring), 'none')
        self.tap_and_wait('4')
        self.assertEqual(self.run_script(ring), 'none')

    def test_the_text_view_shows_the_line_that_changed(self):
        self.choose('text-button')
        for token, _ in taps('3 4 10 5 5 5'):
            self.tap_and_wait(token)
        seen = self.run_script(
            "const v = document.getElementById('text-view').getBoundingClientRect();"
            "return [...document.querySelectorAll('#text-lines p')].filter(p => !p.hidden)"
            "  .filter(p => { const r = p.getBoundingClientRect();"
            "    return r.top >= v.top - 0.5 && r.bottom <= v.bottom + 0.5; })"
            "  .map(p => p.textContent)")
        for line in ['x = 1.500 m', 'y = 2.000 m', 'z = 5.670 m']:
            self.assertIn(line, seen)
        self.assertLess(self.run_script(
            "const v = document.getElementById('text-view'); return v.clientHeight / v.scrollHeight"),
            1, 'the text view had no need to scroll')

    # (Whether a double tap zooms is held by touch-action, student_cases.Iphone:
    # Chromium never zooms a page of width=device-width on a double tap, so
    # no tap here could show it.)
    def test_the_bar_and_the_keypad_keep_their_place_through_a_calculation(self):
        bar = ("return [...document.querySelectorAll('#toolbar button, #picture-area, #keypad')]"
               ".map(e => { const r = e.getBoundingClientRect(); return [e.id, r.left, r.top, r.width, r.height]; })")
        before = self.run_script(bar)
        for _ in range(2):
            self.touch('#key-5')
        self.wait_for(lambda s: s['waiting'] and s['keysGiven'] == 2, 'the two taps of 5')
        for token, _ in taps('3 4 10 5 5') + [('5', None)]:
            self.tap_and_wait(token)
        self.tap_and_wait('{Enter}')
        self.wait_for(lambda s: s['resultShown'], 'the result')
        self.assertEqual(self.run_script(bar), before, 'the bar moved when a button appeared')
