# SPDX-License-Identifier: GPL-2.0-or-later
"""The spatial view ("Térbeli nézet") in the page.

In every engine it follows the calculation length by length and shows, in
each set view, lokatrix-script's {view} of the same lengths at the same size
to within one level a channel (the page's arithmetic may differ from the
native one in the last bit), and the arrow keys and + turn and zoom it while
it has the focus without giving the program a key. In Chromium, whose
DevTools calls give real mouse and touch input, a mouse drag and, on a
phone, a touch drag after a tap turn it too, a touch drag before the tap
does not, and none of them reaches the program; there the view stands under
the screen.
"""

import base64
import io
import os
import subprocess
import tempfile
import time

from PIL import Image, ImageChops

from page_cases import (SETTINGS, WORKED_EXAMPLE, PageCase, answer, press, save_screenshot)
from touch_cases import TouchScreen, taps

RIGHT = press('ArrowRight', 'ArrowRight', 39)
DOWN = press('ArrowDown', 'ArrowDown', 40)
PLUS = press('+', 'NumpadAdd', 0x6B, '+', location=3)
# Two spheres apart: PA + PB < AB (1 + 1 < 5).
APART = [k for t in ['3', '4', '10', '1', '1', '3'] for k in answer(t)]
# The set views' buttons, and the yaw and pitch lokatrix-script is given for them.
SET_VIEWS = {'1': (0, 0), '2': (0, 90), '3': (-90, 0)}


def script_of(keys):
    return ''.join(token for token, _ in keys)


def native_view(keys, yaw, pitch, width, height):
    """lokatrix-script's {view} after the keys."""
    with tempfile.TemporaryDirectory(dir=SETTINGS.scratch_dir) as folder:
        path = os.path.join(folder, 'view.png')
        script = '%s{view %s --yaw=%s --pitch=%s --size=%dx%d}' % (
            script_of(keys), path, yaw, pitch, width, height)
        subprocess.run([SETTINGS.lokatrix_script, '-'], check=True, input=script.encode())
        return Image.open(path).convert('RGB')


class ViewCase(PageCase):
    window = (1280, 700)

    def setUp(self):
        super().setUp()
        self.open()
        self.choose('view-button')
        self.wait_for(lambda s: s['view']['frames'] > 0, 'the view to be drawn')

    def view(self):
        return self.state()['view']

    def type_all(self, keys):
        for _, event in keys:
            self.type_and_wait(event)

    def settled(self, frames):
        """The view's state once it has drawn a frame after `frames`."""
        return self.wait_for(lambda s: s['view']['frames'] > frames, 'the view to draw')['view']

    def canvas_picture(self):
        data = self.run_script(
            "return document.getElementById('view-canvas').toDataURL('image/png')")
        return Image.open(io.BytesIO(base64.b64decode(data.split(',', 1)[1]))).convert('RGB')

    def canvas_centre(self):
        return self.run_script(
            "const r = document.getElementById('view-canvas').getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]")

    def mouse(self, kind, x, y, buttons=1):
        self.browser.cdp('Input.dispatchMouseEvent', {
            'type': kind, 'x': x, 'y': y, 'button': 'left', 'buttons': buttons, 'clickCount': 1})

    def set_view(self, which):
        """A set view's button pressed, and the view once it stands there."""
        yaw, pitch = SET_VIEWS[which]
        self.run_script("document.querySelector('#view-buttons [data-view=\"%s\"]').click()"
                        % which)
        return self.wait_for(lambda s: [s['view']['yaw'], s['view']['pitch']] == [yaw, pitch],
                             'the set view %s' % which)['view']

    def assert_shows_native(self, keys, yaw, pitch, label):
        picture = self.canvas_picture()
        native = native_view(keys, yaw, pitch, *picture.size)
        difference = ImageChops.difference(picture, native)
        most = max(high for _, high in difference.getextrema())
        if most > 1:
            save_screenshot(picture, 'failed-view-%s' % label)
            save_screenshot(native, 'failed-view-%s-native' % label)
        self.assertLessEqual(most, 1, '%s: channels differ by up to %d' % (label, most))


class SpatialView(ViewCase):
    def test_follows_the_calculation_and_shows_the_native_set_views(self):
        self.type_all(WORKED_EXAMPLE[:2])
        self.assertIn('A(3; 0; 0)', self.view()['description'])
        self.type_all(WORKED_EXAMPLE[2:])
        self.assertIn("P(1,5; 2; 5,6699) és P'(1,5; 2; 14,3301)", self.view()['description'])
        self.assertIn("P'(1,5; 2; 14,3301)", self.run_script(
            "return document.getElementById('spoken-view').textContent"))
        for which, (yaw, pitch) in SET_VIEWS.items():
            self.set_view(which)
            self.assert_shows_native(WORKED_EXAMPLE, yaw, pitch, 'worked-' + which)
            if which == '1':
                save_screenshot(self.screenshot(), 'web-page-spatial-view')

    def test_invalid_data_show_as_such(self):
        self.type_all(APART)
        self.assertIn('távol van egymástól (PA + PB < AB)', self.view()['description'])
        self.set_view('1')
        self.assert_shows_native(APART, 0, 0, 'apart-front')

    def test_arrow_keys_and_plus_turn_and_zoom_it_and_reach_no_program(self):
        self.skip_unless_typeable([RIGHT, DOWN, PLUS])
        self.type_all(WORKED_EXAMPLE[:4])
        self.browser.click('view-canvas')
        self.assertEqual(self.focused(), 'view-canvas')
        given = self.state()['keysGiven']
        start = self.view()
        for key in (RIGHT, DOWN, PLUS):
            frames = self.view()['frames']
            self.browser.press(key)
            self.settled(frames)
        view = self.view()
        self.assertAlmostEqual(view['yaw'], start['yaw'] - 5)
        self.assertAlmostEqual(view['pitch'], start['pitch'] + 5)
        self.assertAlmostEqual(view['zoom'], start['zoom'] * 1.25)
        self.assertEqual(self.state()['keysGiven'], given)
        # The screen's own keys still go to the program.
        self.type_and_wait(answer('4')[0][1])
        self.assertEqual(self.state()['keysGiven'], given + 1)

    def test_a_set_view_is_animated_without_reduced_motion(self):
        frames = self.view()['frames']
        self.run_script("document.querySelector('#view-buttons [data-view=\"2\"]').click()")
        view = self.wait_for(lambda s: s['view']['pitch'] == 90, 'the top view')['view']
        # At least one frame on the way and the last.
        self.assertGreaterEqual(view['frames'] - frames, 2)

    def test_beside_the_screen(self):
        picture, view = self.run_script(
            "return ['picture-area', 'view-canvas'].map(id => {"
            "  const r = document.getElementById(id).getBoundingClientRect();"
            "  return [r.left, r.top, r.right, r.bottom]; })")
        self.assertLessEqual(picture[2], view[0] + 1)
        self.assertLess(view[1], picture[3])


class SpatialViewByPointer(ViewCase):
    needs = ('cdp', 'mouse input and reduced motion are DevTools calls')

    def setUp(self):
        super().setUp()
        self.browser.cdp('Emulation.setEmulatedMedia', {
            'features': [{'name': 'prefers-reduced-motion', 'value': 'reduce'}]})

    def test_a_mouse_drag_turns_it_and_gives_the_program_nothing(self):
        self.type_all(WORKED_EXAMPLE)
        given, waits = self.state()['keysGiven'], self.state()['waits']
        start = self.view()
        x, y = self.canvas_centre()
        self.mouse('mousePressed', x, y)
        self.mouse('mouseMoved', x + 20, y + 10)
        self.mouse('mouseMoved', x + 40, y + 20)
        self.mouse('mouseReleased', x + 40, y + 20, 0)
        view = self.wait_for(lambda s: s['view']['pitch'] != start['pitch'], 'the turn')['view']
        self.assertAlmostEqual(view['yaw'], start['yaw'] - 20)
        self.assertAlmostEqual(view['pitch'], start['pitch'] + 10)
        self.assert_shows_native(WORKED_EXAMPLE, view['yaw'], view['pitch'], 'dragged')
        save_screenshot(self.canvas_picture(), 'view-after-drag')
        self.assertEqual([self.state()['keysGiven'], self.state()['waits']], [given, waits])

    def test_a_set_view_is_at_once_under_reduced_motion(self):
        frames = self.view()['frames']
        self.run_script("document.querySelector('#view-buttons [data-view=\"2\"]').click()")
        view = self.settled(frames)
        self.assertEqual([view['yaw'], view['pitch']], list(SET_VIEWS['2']))


class SpatialViewOnAPhone(TouchScreen):
    device = (390, 844, 3)
    # The touch groups type the worked example on the keypad already.
    test_worked_example_tapped_gives_the_typed_pixels = None

    def view(self):
        return self.state()['view']

    def touches(self, kind, points):
        self.browser.cdp('Input.dispatchTouchEvent',
                         {'type': kind, 'touchPoints': [{'x': x, 'y': y} for x, y in points]})

    def drag(self, x, y, dx, dy):
        self.touches('touchStart', [(x, y)])
        for step in range(1, 5):
            self.touches('touchMove', [(x + dx * step / 4, y + dy * step / 4)])
        self.touches('touchEnd', [])

    def test_under_the_screen_a_tap_then_a_drag_turns_it(self):
        self.choose('view-button')
        self.wait_for(lambda s: s['view']['frames'] > 0, 'the view to be drawn')
        for token, _ in taps('3 4 10 5 5 5'):
            self.tap_and_wait(token)
        layout = self.run_script(
            "return ['picture-area', 'view-canvas'].map(id => {"
            "  const r = document.getElementById(id).getBoundingClientRect();"
            "  return [r.left, r.top, r.right, r.bottom]; })")
        picture, view_box = layout
        self.assertGreaterEqual(view_box[1], picture[3] - 1, layout)
        self.run_script("document.getElementById('view-canvas').scrollIntoView()")
        time.sleep(0.2)
        x, y = self.run_script(
            "const r = document.getElementById('view-canvas').getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]")
        given = self.state()['keysGiven']
        start = self.view()
        # Before a tap a drag is the page's: the view stays as it is.
        self.drag(x, y, 40, 0)
        time.sleep(0.2)
        self.assertEqual(self.view()['yaw'], start['yaw'])
        self.touch('#view-canvas')
        self.wait_for(lambda s: s['view']['active'], 'the view to be active')
        x, y = self.run_script(
            "const r = document.getElementById('view-canvas').getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2]")
        self.drag(x, y, 40, 0)
        view = self.wait_for(lambda s: s['view']['yaw'] != start['yaw'], 'the turn')['view']
        self.assertAlmostEqual(view['yaw'], start['yaw'] - 20)
        self.assertEqual(self.state()['keysGiven'], given)
        self.run_script("scrollTo(0, 0); document.getElementById('stage').scrollTo(0, 0)")
        time.sleep(0.2)
        save_screenshot(self.screenshot(), 'web-page-phone-spatial-view')
