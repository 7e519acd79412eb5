# SPDX-License-Identifier: GPL-2.0-or-later
"""The steps ("Levezetés") and the printout of the page.

Steps: once a result is shown, the text view and the copy for screen
readers hold the steps that lokatrix-script's {steps} writes for the same
keys, outside the live region, and they go with the result.

Printing: Chromium's Page.printToPDF, which prints as Ctrl+P does, gives one
A4 page whose text holds the lengths, the result and the steps, and whose
picture, rendered back with pdftoppm, is lokatrix-script's print handout of
the same keys (printout.py); under it the spatial view as it is turned,
"Térbeli nézet", whose picture, taken out of the PDF, is lokatrix-script's
--print {view} of the same lengths and turn within one level a channel; the "Nyomtatás" button asks the browser to
print, and Ctrl+P is left to the browser. The steps are tested in every
engine, the printout where DevTools print (Chromium).
"""

import base64
import glob
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

import printout
from page_cases import (CTRL, ESC, SETTINGS, SMALL_I, WORKED_EXAMPLE, PageCase, answer, character,
                        digit)

# Lengths that cannot be: PB + AB ≥ PA fails (1 + 5 < 20).
INVALID = [k for t in ['3', '4', '10', '20', '1', '5'] for k in answer(t)]
# y = 6,4315 exactly, which the screen's single makes 6,431: the steps give
# the exact 6,432 and then what the screen shows.
TIE = [k for t in ['5,5', '11,5', '16', '15,27', '16,44', '16,91'] for k in answer(t)]


def script_of(keys):
    return ''.join(token for token, _ in keys)


def script_steps(keys):
    """The steps lokatrix-script writes for the keys."""
    with tempfile.TemporaryDirectory(dir=SETTINGS.scratch_dir) as folder:
        path = os.path.join(folder, 'steps.txt')
        subprocess.run([SETTINGS.lokatrix_script, '-'], check=True,
                       input=('%s{steps %s}' % (script_of(keys), path)).encode())
        with open(path, encoding='utf-8') as file:
            return file.read()


# The view's picture in the printout (print.js).
VIEW_WIDTH, VIEW_HEIGHT = 960, 720


def native_print_view(keys, yaw, pitch, folder):
    """lokatrix-script's {view} in print colours after the keys, at the
    printout's size."""
    path = os.path.join(folder, 'view.png')
    script = '%s{view %s --yaw=%r --pitch=%r --size=%dx%d}' % (
        script_of(keys), path, yaw, pitch, VIEW_WIDTH, VIEW_HEIGHT)
    subprocess.run([SETTINGS.lokatrix_script, '--print', '-'], check=True, input=script.encode())
    return Image.open(path).convert('RGB')


def handout(keys, folder):
    """lokatrix-script's print handout of the screen after the keys."""
    path = os.path.join(folder, 'handout.png')
    subprocess.run([SETTINGS.lokatrix_script, '--print', '--scale=%d' % printout.PICTURE_SCALE, '-'],
                   check=True, input=('%s{shot %s}' % (script_of(keys), path)).encode())
    return Image.open(path)


class PrintCase(PageCase):
    def setUp(self):
        super().setUp()
        self.open()

    def type_all(self, keys):
        for _, event in keys:
            self.type_and_wait(event)

    def lines_of(self, element_id):
        return self.run_script(
            "return Array.from(document.getElementById('%s').querySelectorAll('p'),"
            " p => p.textContent)" % element_id)

    def shown(self, element_id):
        return self.run_script(
            "const e = document.getElementById('%s');"
            "return !e.closest('[hidden]') && e.getClientRects().length > 0" % element_id)


class Steps(PrintCase):
    def assert_steps_of(self, keys):
        steps = script_steps(keys)
        self.assertEqual(self.state()['print']['steps'], steps)
        lines = steps.rstrip('\n').split('\n')
        self.assertEqual(self.lines_of('steps-lines'), lines)
        self.assertEqual(self.lines_of('spoken-steps-lines'), lines)

    def test_the_text_view_shows_the_steps_of_the_result(self):
        self.browser.click('text-button')
        self.assertFalse(self.shown('steps-view'), 'steps before any result')
        self.type_all(WORKED_EXAMPLE)
        self.assert_steps_of(WORKED_EXAMPLE)
        self.assertTrue(self.shown('steps-view'))
        self.assertEqual(self.run_script(
            "return document.querySelector('#steps-view h2').textContent"), 'Levezetés')
        self.assertEqual(self.lines_of('steps-lines')[-1],
                         'P(1,500; 2,000; 5,670), három tizedesjegyre kerekítve; P tükörképe '
                         'az ABC síkra: (1,500; 2,000; 14,330)')

    def test_invalid_data_say_which_inequality_fails(self):
        self.type_all(INVALID)
        self.assert_steps_of(INVALID)
        self.assertIn('  PB + AB ≥ PA: 1 + 5 ≥ 20 ✗', self.lines_of('steps-lines'))

    def test_the_screen_note_follows_the_exact_answers(self):
        self.type_all(TIE)
        self.assert_steps_of(TIE)
        self.assertEqual(self.lines_of('steps-lines')[-2:], [
            'P(7,548; 6,432; 2,303), három tizedesjegyre kerekítve; P tükörképe az ABC síkra: '
            '(7,548; 6,432; 29,697)',
            'A képernyőn ez áll: P(7,548; 6,431; 2,303). A képernyő egyszeres pontosságú '
            'számokkal számol (kb. 7 értékes jegy), és t-t hat tizedesjegyre lefelé kerekíti.'])

    def test_screen_readers_find_them_outside_the_live_region(self):
        self.type_all(WORKED_EXAMPLE)
        self.assertEqual(self.run_script(
            "const s = document.getElementById('spoken-steps');"
            "return [s.closest('[aria-live]'), s.closest('[aria-hidden=\"true\"]'), s.hidden,"
            "        s.getAttribute('aria-label')]"), [None, None, False, 'Levezetés'])
        # The live region reads the panel alone.
        live = self.run_script(
            "return document.querySelector('[aria-live]').textContent")
        self.assertNotIn('Háromszög', live)

    def test_they_go_with_the_result(self):
        self.type_all(WORKED_EXAMPLE)
        self.type_and_wait(SMALL_I)
        self.assertEqual(self.state()['print']['steps'], '')
        self.assertEqual(self.lines_of('steps-lines'), [])
        self.assertTrue(self.run_script(
            "return document.getElementById('spoken-steps').hidden"))
        self.type_all(INVALID)
        self.assert_steps_of(INVALID)


class Printing(PrintCase):
    needs = ('cdp', 'the page is printed to PDF through DevTools')

    def print_to_pdf(self, folder):
        """The page printed as Ctrl+P prints it, with the page's own paper size."""
        data = self.browser.cdp('Page.printToPDF', {'preferCSSPageSize': True})
        path = os.path.join(folder, 'printout.pdf')
        with open(path, 'wb') as file:
            file.write(base64.b64decode(data['data']))
        return path

    def assert_printout(self, keys, texts, name):
        folder = os.path.join(SETTINGS.scratch_dir, name)
        os.makedirs(folder, exist_ok=True)
        printed = self.state()['print']['printouts']
        path = self.print_to_pdf(folder)
        self.assertEqual(self.state()['print']['printouts'], printed + 1,
                         'the printout was not made before printing')
        info = printout.pdf_info(path)
        self.assertEqual(info['Pages'].strip(), '1')
        for size, a4 in zip(printout.page_size(info), printout.A4_POINTS):
            self.assertAlmostEqual(size, a4, delta=1)
        text = printout.page_text(path)
        for wanted in texts:
            self.assertIn(wanted, text)
        self.assertEqual(sorted(printout.images(path)),
                         [(VIEW_WIDTH, VIEW_HEIGHT, 'image'),
                          (printout.PICTURE_WIDTH, printout.PICTURE_HEIGHT, 'image')],
                         'the pictures are not embedded whole and lossless')
        self.assertIn('Térbeli nézet', text)
        differing, where, placed = printout.rendered_picture_differences(
            path, handout(keys, folder), folder)
        self.assertEqual(differing, 0, 'the printed picture differs from the handout: ' + where)
        # What a reader sees, for a look: the page rendered at 96 dpi.
        subprocess.run(['pdftoppm', '-png', '-r', '96', '-singlefile', path,
                        os.path.join(folder, 'printout')], check=True)
        print('  %s: picture at %s device pixels; %s' % (name, placed,
              os.path.join(folder, 'printout.png')), file=sys.stderr)
        return text

    def test_the_worked_example_prints_on_one_a4_page(self):
        self.type_all(WORKED_EXAMPLE)
        steps = script_steps(WORKED_EXAMPLE)
        text = self.assert_printout(WORKED_EXAMPLE, [
            'AC = 3 m; BC = 4 m; OC = 10 m; PA = 5 m; PB = 5 m; PC = 5 m',
            'P koordinátái: x = 1.500 m; y = 2.000 m; z = 5.670 m', 'Levezetés'],
            'worked-example')
        for line in steps.splitlines():
            self.assertIn(' '.join(line.split()), text)

    def test_the_view_prints_as_it_is_turned(self):
        self.type_all(WORKED_EXAMPLE)
        self.choose('view-button')
        self.run_script("document.querySelector('#view-buttons [data-view=\"3\"]').click()")
        self.wait_for(lambda s: [s['view']['yaw'], s['view']['pitch']] == [-90, 0],
                      'the side view')
        folder = os.path.join(SETTINGS.scratch_dir, 'view-turned')
        os.makedirs(folder, exist_ok=True)
        path = self.print_to_pdf(folder)
        self.assertEqual(self.state()['print']['viewAngles'], [-90, 0, 1])
        subprocess.run(['pdfimages', '-png', '-f', '1', '-l', '1', path,
                        os.path.join(folder, 'image')], check=True)
        pictures = [Image.open(name).convert('RGB')
                    for name in sorted(glob.glob(os.path.join(folder, 'image-*.png')))]
        views = [picture for picture in pictures if picture.size == (VIEW_WIDTH, VIEW_HEIGHT)]
        self.assertEqual(len(views), 1, 'the printout holds no view of its size')
        native = native_print_view(WORKED_EXAMPLE, -90, 0, folder)
        difference = ImageChops.difference(views[0], native)
        most = max(high for _, high in difference.getextrema())
        self.assertLessEqual(most, 1, 'the printed view differs by up to %d a channel' % most)
        # Not the starting view's picture, which the test would also pass on
        # were the turn not printed.
        start = native_print_view(WORKED_EXAMPLE, 25, 20, folder)
        self.assertGreater(max(high for _, high in ImageChops.difference(views[0], start)
                               .getextrema()), 1)

    def test_invalid_data_print_the_inequality_that_fails(self):
        self.type_all(INVALID)
        self.assert_printout(INVALID, [
            'AC = 3 m; BC = 4 m; OC = 10 m; PA = 20 m; PB = 1 m; PC = 5 m', 'Hibás adatok',
            'PB + AB ≥ PA: 1 + 5 ≥ 20 ✗',
            'Hibás adatok: a PAB és a PAC háromszög nem létezik.'], 'invalid')

    def test_a_calculation_halfway_prints_its_screen_and_lengths(self):
        keys = WORKED_EXAMPLE[:5]  # 3, 4 and the 1 of 10
        self.type_all(keys)
        text = self.assert_printout(keys, ['AC = 3 m; BC = 4 m; OC = 1 m'], 'halfway')
        self.assertNotIn('Levezetés', text)

    def test_after_the_end_a_notice_is_printed_not_the_last_calculation(self):
        folder = os.path.join(SETTINGS.scratch_dir, 'ended')
        os.makedirs(folder, exist_ok=True)
        self.type_all(WORKED_EXAMPLE)
        self.print_to_pdf(folder)  # the calculation's picture is made
        self.type_key(ESC)
        self.wait_for(lambda s: s['phase'] == 'ended', 'the program to end')
        path = self.print_to_pdf(folder)
        self.assertEqual(printout.pdf_info(path)['Pages'].strip(), '1')
        self.assertEqual(printout.page_text(path), 'A program nem fut, nincs mit nyomtatni.')
        self.assertEqual(printout.images(path), [], 'the last picture is printed')

    def test_the_button_asks_the_browser_to_print_and_ctrl_p_is_left_to_it(self):
        self.type_all(WORKED_EXAMPLE)
        self.run_script(
            "window.printCalls = 0; window.print = () => { ++window.printCalls; };")
        self.browser.click('print-button')
        self.assertEqual(self.run_script('return window.printCalls'), 1)
        self.assertEqual(self.focused(), 'screen', 'the keys do not go back to the program')
        waits = self.state()['waits']
        self.browser.press(character('p', 'KeyP', 0x50, CTRL))
        self.type_and_wait(digit('7'))
        self.assertEqual(self.state()['waits'], waits + 1, 'the program got Ctrl+P')
        self.assertEqual([p for k, p in self.prevented() if k == 'p'], [False])

    def test_the_button_waits_for_the_program(self):
        self.assertFalse(self.run_script(
            "return document.getElementById('print-button').disabled"))
        self.type_all(WORKED_EXAMPLE)
        self.type_key(ESC)
        self.wait_for(lambda s: s['phase'] == 'ended', 'the program to end')
        self.assertTrue(self.run_script(
            "return document.getElementById('print-button').disabled"))

