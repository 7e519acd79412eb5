# SPDX-License-Identifier: GPL-2.0-or-later
"""The page as a student meets it, in every engine: the help before the
first key, the hint after a result, the keypad's Esc, a bar that keeps its
place, the focus ring, Back, what a screen reader is given (the canvas's
role and name, the live region after each length) and axe-core's findings.
Chromium's accessibility tree is read through DevTools; the other engines
skip that case.
"""

import os
import sys
import time

from page_cases import (SETTINGS, SMALL_I, TAB, SHIFT, WORKED_EXAMPLE, PageCase, Server,
                        answer, digit, press, reference_pictures, scratch)
from app_cases import wait_until

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
AXE = os.path.join(SOURCE_ROOT, 'node_modules', 'axe-core', 'axe.min.js')

HINT = 'Új számításhoz nyomd meg az I betűt.'
HELP = 'Írd be a kért hosszt, majd nyomj Entert.'
CANVAS_NAME = ('Lokatrix. Gépeld be a kért hosszt méterben, és nyomj Entert; a hat hossz után '
               'jön az eredmény. Új számítás: I, vége: Esc. A panel szövegét a képernyőolvasó '
               'felolvassa.')


class StudentCase(PageCase):
    window = (1000, 600)

    def setUp(self):
        super().setUp()
        self.open()

    def notice(self):
        return self.run_script("const n = document.getElementById('notice');"
                               "return n.hidden ? null : n.textContent")

    def shown(self, element_id):
        return self.run_script(
            "const e = document.getElementById('%s');"
            "return e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'"
            % element_id)


class Students(StudentCase):
    def test_the_help_says_what_to_do_first_until_the_first_key(self):
        self.assertTrue(self.shown('help'))
        self.assertEqual(self.run_script("return document.getElementById('help').textContent"), HELP)
        self.type_and_wait(digit('3'))
        self.assertFalse(self.shown('help'))

    def test_a_key_that_starts_nothing_after_a_result_hints_at_i(self):
        pictures = reference_pictures('hint', WORKED_EXAMPLE + [('5', None)])
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        self.assertIsNone(self.notice())
        self.type_and_wait(digit('5'))
        self.assertEqual(self.notice(), HINT)
        self.assertTrue(self.shown('notice'))
        self.assert_canvas_shows(pictures[-1], 'hint')
        self.type_and_wait(SMALL_I)
        self.assertIsNone(self.notice())

    def test_the_keypads_esc_needs_a_second_tap_within_three_seconds(self):
        self.browser.click('keypad-button')
        self.wait_for(lambda s: s['keypadShown'], 'the keypad')
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        waits = self.state()['waits']
        self.browser.click('key-esc')
        self.assertIn('Esc', self.notice())
        time.sleep(3.3)
        self.browser.click('key-esc')
        time.sleep(0.3)
        state = self.state()
        self.assertEqual((state['phase'], state['waits']), ('running', waits),
                         'one tap, or two taps 3 s apart, ended the program')
        self.browser.click('key-esc')
        self.wait_for(lambda s: s['phase'] == 'ended', 'the end at the second tap')

    def test_the_bar_keeps_its_place_when_a_button_appears(self):
        rects = ("return [...document.querySelectorAll('#toolbar > *, #actions > *')]"
                 ".map(e => { const r = e.getBoundingClientRect();"
                 "  return [e.id || e.tagName, r.left, r.top, r.width, r.height]; })")
        before, space = self.run_script(rects), self.state()['space']
        self.assertFalse(self.shown('link-button'))
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        self.assertTrue(self.shown('link-button'))
        self.assertEqual(self.run_script(rects), before)
        self.assertEqual(self.state()['space'], space)

    def test_the_focus_ring_shows_for_the_keyboard_only(self):
        ring = "return getComputedStyle(document.getElementById('screen')).outlineStyle"
        self.assertEqual(self.run_script(ring), 'none', 'a ring at load')
        self.browser.click('title')
        self.assertEqual(self.focused(), 'screen')
        self.assertEqual(self.run_script(ring), 'none', 'a ring after a click')
        if SETTINGS.driver.TAB_FOCUS_IS_VISIBLE:
            self.browser.press(press('Tab', 'Tab', 9, modifiers=SHIFT))
            self.browser.press(TAB)
            self.assertEqual(self.focused(), 'screen')
            self.assertEqual(self.run_script(ring), 'solid', 'no ring after Tab')



class LeavingByBack(StudentCase):
    """A group of its own: Firefox's driver opens no page after one that was
    left by Back."""

    def test_back_asks_once_before_leaving(self):
        # A page to go back to, as a course page or a search would be.
        folder = scratch('before')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'before.html'), 'w', encoding='utf-8') as page:
            page.write('<!DOCTYPE html><title>before</title><link rel="icon" href="data:,">')
        before = Server(folder)
        self.addCleanup(before.close)
        self.browser.open(before.url + 'before.html')
        self.open()
        length = self.run_script('return history.length')
        self.type_and_wait(digit('3'))
        self.assertEqual(self.run_script('return history.length'), length + 1)
        self.type_and_wait(digit('4'))
        self.assertEqual(self.run_script('return history.length'), length + 1, 'a second entry')
        self.run_script('history.back()')
        self.wait_for(lambda s: s['asking'].startswith('Kilépsz'), 'the question')
        self.browser.click('ask-no')
        self.wait_for(lambda s: s['asking'] == '' and s['guarded'], 'the page to stay')
        self.assertEqual(self.focused(), 'screen')
        self.type_and_wait(digit('5'))
        self.run_script('history.back()')
        self.wait_for(lambda s: s['asking'].startswith('Kilépsz'), 'the question again')
        self.browser.click('ask-yes')
        # WebKitWebDriver may hang on a script run while the page goes back.
        time.sleep(1)
        wait_until(lambda: self.run_script('return document.title') == 'before', 'leaving')


class ScreenReaders(StudentCase):
    def test_the_live_region_reads_each_length_as_words(self):
        heard = "return [...document.querySelectorAll('#spoken-lines p')]" \
            ".filter(p => !p.hidden).map(p => p.textContent)"
        names = ['A C', 'B C', 'O C', 'P A', 'P B', 'P C']
        lengths = ['3', '4', '10', '5', '5', '5']
        for name, length in zip(names, lengths):
            for _, event in answer(length):
                self.type_and_wait(event)
            self.assertIn('%s egyenlő %s méter' % (name, length), self.run_script(heard))
        for line in ['x egyenlő 1,500 méter', 'y egyenlő 2,000 méter', 'z egyenlő 5,670 méter']:
            self.assertIn(line, self.run_script(heard))
        shown = self.run_script(heard.replace('spoken-lines', 'text-lines'))
        self.assertIn('AC = 3 m', shown)
        self.assertIn('x = 1.500 m', shown)

    def test_the_canvas_takes_keys_in_an_application_role(self):
        canvas = self.run_script(
            "const c = document.getElementById('screen');"
            "return [c.getAttribute('role'), c.getAttribute('aria-label'), c.tabIndex]")
        self.assertEqual(canvas, ['application', CANVAS_NAME, 0])
        self.skip_unless_able('cdp', "the accessibility tree is read through Chromium's DevTools")
        tree = self.browser.cdp('Accessibility.getFullAXTree', {})['nodes']
        roles = [(n.get('role', {}).get('value'), n.get('name', {}).get('value'))
                 for n in tree if not n.get('ignored')]
        self.assertIn(('application', CANVAS_NAME), roles)
        self.assertNotIn('img', [role for role, _ in roles])

    def axe_findings(self):
        with open(AXE, encoding='utf-8') as source:
            self.run_script(source.read() + '\nwindow.axe = axe;')
        self.run_script("window.axeResult = null;"
                        "axe.run(document, {resultTypes: ['violations']}).then("
                        "r => { window.axeResult = {found: r.violations.map(v => [v.id, v.impact,"
                        "  v.nodes.map(n => n.target.join(' '))])}; },"
                        "e => { window.axeResult = {found: [['failed', 'critical', [String(e)]]]}; });")
        return wait_until(lambda: self.run_script('return window.axeResult'), 'axe-core', 60)['found']

    def test_axe_core_finds_nothing_serious(self):
        for moment in ['at load', 'result with text view and keypad']:
            with self.subTest(moment):
                if moment != 'at load':
                    for _, event in WORKED_EXAMPLE:
                        self.type_and_wait(event)
                    self.browser.click('text-button')
                    self.browser.click('keypad-button')
                findings = self.axe_findings()
                print('  axe-core %s: %s' % (moment, findings), file=sys.stderr)
                self.assertEqual([f for f in findings if f[1] in ('serious', 'critical')], [])


class Iphone(StudentCase):
    def test_everything_tappable_zooms_only_with_two_fingers(self):
        actions = self.run_script(
            "return [...new Set([document.documentElement, document.body,"
            " ...document.querySelectorAll('body *')].map(e => getComputedStyle(e).touchAction))]")
        self.assertEqual(actions, ['manipulation'])
        viewport = self.run_script(
            "return document.querySelector('meta[name=viewport]').content")
        self.assertNotIn('user-scalable', viewport)
        self.assertNotIn('maximum-scale', viewport)
