# SPDX-License-Identifier: GPL-2.0-or-later
"""Phone sizes in every engine, as windows of that many CSS pixels at ratio
2 with the keypad shown (touch_cases.PhoneSizes emulates the phones
themselves in Chromium): the picture across the width upright and over most
of the height turned, one row of the bar, the ten digits in view, nothing
wider than the window, every device pixel as the native scaling places it.
A size the engine's window cannot take is left out, and said so.
"""

import sys

from page_cases import PageCase, reference_pictures, save_screenshot

SIZES = [(320, 454), (390, 844), (568, 320)]


class SmallWindows(PageCase):
    ratio = 2
    window = (390, 844)

    def test_the_picture_is_as_large_as_the_window_allows(self):
        self.open()
        self.choose('keypad-button')
        self.wait_for(lambda s: s['keypadShown'], 'the keypad')
        first = reference_pictures('small-first', [])[0]
        measured = 0
        try:
            for width, height in SIZES:
                with self.subTest('%dx%d' % (width, height)):
                    self.browser.resize((width, height))
                    viewport = self.run_script('return [innerWidth, innerHeight]')
                    if viewport != [width, height]:
                        print('  %dx%d: the window stays %s' % (width, height,
                                                             viewport),
                              file=sys.stderr)
                        continue
                    measured += 1
                    self.assert_fits(width, height, first)
        finally:
            self.browser.resize(self.window)
        self.assertGreater(measured, 0, 'no size could be measured')

    def assert_fits(self, width, height, first):
        upright = height > width
        self.wait_for(lambda s: s['space']['width'] <= width * self.ratio
                      and s['space']['height'] <= height * self.ratio, 'the new size')
        shot = self.assert_canvas_shows(first, 'small-%dx%d' % (width, height))
        placement = self.state()['placement']
        share = (placement['width'] / (width * self.ratio) if upright
                 else placement['height'] / (height * self.ratio))
        print('  %dx%d: picture %dx%d, %.1f %% of the %s' % (
            width, height, placement['width'], placement['height'], 100 * share,
            'width' if upright else 'height'), file=sys.stderr)
        self.assertGreaterEqual(share, 0.95 if upright else 0.80)
        layout = self.run_script(
            "const inView = (r) => r.left >= -0.01 && r.top >= -0.01 &&"
            "  r.right <= innerWidth + 0.01 && r.bottom <= innerHeight + 0.01;"
            "const bar = document.getElementById('toolbar').getBoundingClientRect();"
            "return {digits: [...'0123456789'].every(d => inView("
            "          document.getElementById('key-' + d).getBoundingClientRect())),"
            "        bar: bar.height, scrollWidth: document.documentElement.scrollWidth,"
            "        wide: [...document.querySelectorAll('body *')]"
            "          .filter(e => e.getClientRects().length > 0)"
            "          .filter(e => e.getBoundingClientRect().right > innerWidth + 0.01)"
            "          .map(e => e.id || e.tagName)}")
        self.assertTrue(layout['digits'], 'a digit out of view')
        self.assertLessEqual(layout['bar'], 48.01, 'the bar takes more than one row')
        self.assertEqual(layout['wide'], [])
        self.assertLessEqual(layout['scrollWidth'], width)
        save_screenshot(shot, 'small-%dx%d' % (width, height))
