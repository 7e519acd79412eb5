# SPDX-License-Identifier: GPL-2.0-or-later
"""The page as a school app: a calculation shared by link, installing it, its
offline copy, embedding it in another page and its version.

The groups here are cases of page_cases.py, which loads them with its own.
The link and the version are tested in every engine; installing and the
embedded page need Chromium's DevTools calls and are skipped by the other
engines. The offline copy has cases of its own (offline_cases.py).
"""

import functools
import hashlib
import json
import os
import re
import shutil
import time
import unittest
import urllib.parse
import zipfile

from PIL import Image

import page_cases
from page_cases import (SETTINGS, SMALL_I, WORKED_EXAMPLE, PageCase, QuietHandler, Server,
                        answer, digit, file_url, reference_pictures, save_screenshot, scratch)

# The 16 colours of the screen, for the manifest's colours.
PALETTE = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
           '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff',
           '#ffff55', '#ffffff']

# Fragments that are a calculation: the fragment, and the link the page then
# offers for it, each length as its field shows it.
GOOD_LINKS = [
    ('worked-example', '3;4;10;5;5;5', '3;4;10;5;5;5'),
    ('commas-and-points', '3.5;4;10;2,5;5,25;5', '3,5;4;10;2,5;5,25;5'),
    ('opening-point', '.5;4;10;5;5;5', '0,5;4;10;5;5;5'),
    ('six-characters', '123456;12345,;1234,5;,1234;0,0001;99', '123456;12345,;1234,5;0,1234;0,0001;99'),
    ('invalid-data', '3;4;10;1;1;50', '3;4;10;1;1;50'),
    # Mail, learning platforms and QR tools write ";" as "%3B".
    ('encoded-separators', '3%3B4%3B10%3B5%3B5%3B5', '3;4;10;5;5;5'),
]

# Fragments that are not, and what the notice says.
LENGTHS_NAMED = 'hat hossz kell pontosvesszővel elválasztva (AC;BC;OC;PA;PB;PC)'
ONLY_DIGITS = 'hosszában csak számjegyek és egy tizedesvessző vagy pont állhatnak.'
BAD_LINKS = [
    ('five-lengths', '3;4;10;5;5', 'Hibás hivatkozás: %s, ebben 5 áll.' % LENGTHS_NAMED),
    ('seven-lengths', '3;4;10;5;5;5;5', 'Hibás hivatkozás: %s, ebben 7 áll.' % LENGTHS_NAMED),
    ('empty-length', '3;4;;5;5;5', 'Hibás hivatkozás: az OC hossza üres.'),
    ('letter', '3;4;10;5;5;5m', 'Hibás hivatkozás: a PC ' + ONLY_DIGITS),
    ('blank', '3;%204;10;5;5;5', 'Hibás hivatkozás: a BC ' + ONLY_DIGITS),
    ('accented', '3;4;10;5;5;é', 'Hibás hivatkozás: a PC ' + ONLY_DIGITS),
    ('markup', '<b>3</b>;4;10;5;5;5', 'Hibás hivatkozás: az AC ' + ONLY_DIGITS),
    ('two-commas', '3;4;10;1,2,3;5;5', 'Hibás hivatkozás: a PA hosszában egynél több tizedesjel áll.'),
    ('seven-digits', '3;4;10;5;5;1234567', 'Hibás hivatkozás: a PC hossza hosszabb hat karakternél.'),
    ('opening-comma-too-long', '3;,12345;10;5;5;5', 'Hibás hivatkozás: a BC hossza a kezdő vessző '
     'elé kerülő 0-val együtt hosszabb hat karakternél.'),
    # A decoded NUL ends no text: what follows it still makes the link bad.
    ('encoded-nul', '3;4;10;5;5;5%00junk', 'Hibás hivatkozás: a PC ' + ONLY_DIGITS),
    ('malformed-escape', '3;4;10;5;5;5%3', 'Hibás hivatkozás: a % jel után két hexadecimális '
     'számjegy kell (például %3B).'),
]

COPIED = 'A hivatkozás a vágólapra került.'
NO_LINK_FROM_DISK = ('Hivatkozás csak webszerverről megnyitott oldalról készülhet: '
                     'ezt a fájlt más nem tudja megnyitni.')


def keys_of(fragment):
    """The keys of a fragment as lokatrix-script types them."""
    return [key for length in urllib.parse.unquote(fragment).split(';') for key in answer(length)]


def wait_until(condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError('timed out waiting for ' + what)


def build_of(web_dir):
    """The build's name, as the page shows it."""
    with open(os.path.join(web_dir, 'index.html'), encoding='utf-8') as page:
        return re.search(r'<span id="version"[^>]*>([^<]+)</span>', page.read()).group(1)


def worker_files(web_dir):
    """The files the service worker keeps, with the SHA-256 it holds of each."""
    with open(os.path.join(web_dir, 'service_worker.js'), encoding='utf-8') as worker:
        listed = re.search(r'const kFiles = \{([^}]*)\};', worker.read()).group(1)
    return dict(re.findall(r"'([^']+)': '([0-9a-f]{24})'", listed))


class RecordingHandler(QuietHandler):
    def do_GET(self):
        self.server.requests.append(self.path)
        super().do_GET()


class RecordingServer(Server):
    """A folder served on 127.0.0.1 that keeps the path of every request."""

    def __init__(self, folder):
        super().__init__(folder)
        self.httpd.requests = []
        self.httpd.RequestHandlerClass = functools.partial(RecordingHandler, directory=folder)

    @property
    def requests(self):
        return list(self.httpd.requests)


class AppCase(PageCase):
    def open_fresh(self, url):
        """Opens url as a new document, so that a new fragment is a new page."""
        self.browser.open('about:blank')
        self.open(url)

    def wait_for_link_typed(self, count):
        return self.wait_for(lambda s: s['link']['keysLeft'] == 0 and s['waiting']
                             and s['link']['keysTyped'] == count, 'the link to be typed')

    def notice(self):
        return self.run_script("const n = document.getElementById('notice');"
                               "return n.hidden ? null : n.textContent")

    def run_async(self, body):
        """Runs the body of an async function in the page and returns its result."""
        self.run_script("window.asyncResult = undefined; (async () => { %s })().then("
                        "v => { window.asyncResult = {value: v}; },"
                        "e => { window.asyncResult = {error: String(e)}; });" % body)
        result = wait_until(lambda: self.run_script('return window.asyncResult'), body)
        self.assertNotIn('error', result, body)
        return result['value']


class SharedLink(AppCase):
    """A calculation in the address's fragment, typed as a person would."""

    def test_good_links_type_their_calculation(self):
        for name, fragment, offered in GOOD_LINKS:
            with self.subTest(name):
                keys = keys_of(fragment)
                self.open_fresh(self.server.url + 'index.html#' + fragment)
                state = self.wait_for_link_typed(len(keys))
                self.assertEqual(state['link']['keysTyped'], len(keys))
                self.assertEqual(state['keysGiven'], len(keys))
                self.assert_canvas_shows(reference_pictures('link-' + name, keys)[-1], 'link-' + name)
                self.assertEqual(state['link']['offered'], offered)
                self.assertFalse(self.run_script(
                    "return document.getElementById('link-button').hidden"))
                self.assertIsNone(self.notice())

    def test_keys_pressed_while_the_link_is_typed_are_dropped(self):
        keys = keys_of('3;4;10;5;5;5')
        self.open_fresh(self.server.url + 'index.html#3;4;10;5;5;5')
        pressed = 0
        # While the link has keys left, with a margin for the time a key
        # takes to reach the page.
        while self.state()['link']['keysLeft'] > 3:
            self.browser.press(digit('9'))
            pressed += 1
        self.assertGreater(pressed, 0)
        state = self.wait_for_link_typed(len(keys))
        self.assertEqual(state['keysGiven'], len(keys))
        self.assert_canvas_shows(reference_pictures('link-dropped', keys)[-1], 'link-dropped')

    def test_bad_links_type_nothing_and_say_why(self):
        first = reference_pictures('link-bad', [])[0]
        for name, fragment, notice in BAD_LINKS:
            with self.subTest(name):
                self.open_fresh(self.server.url + 'index.html#' + fragment)
                time.sleep(0.3)
                state = self.state()
                self.assertEqual((state['link']['keysTyped'], state['keysGiven']), (0, 0))
                self.assertEqual(self.notice(), notice)
                self.assert_canvas_shows(first, 'link-bad-' + name)
                # The user types as on any page.
                self.type_and_wait(digit('7'))
                self.assertEqual(self.state()['keysGiven'], 1)

    def test_a_new_link_in_the_same_tab_types_its_calculation(self):
        first, second, third = '3;4;10;5;5;5', '3;4;10;1;1;50', '3%3B4%3B10%3B2,5%3B5%3B5'
        self.open_fresh(self.server.url + 'index.html#' + first)
        # The keys typed from links, counted over the page's life.
        typed_from_links = len(keys_of(first))
        self.wait_for_link_typed(typed_from_links)
        # After a result nothing is lost: the new link starts at once.
        self.run_script("location.hash = '#%s'" % second)
        typed_from_links += len(keys_of(second))
        self.wait_for_link_typed(typed_from_links)
        self.assertEqual(self.state()['asking'], '')
        self.assert_canvas_shows(reference_pictures('link-second', keys_of(second))[-1],
                                 'link-second')
        # In the middle of a calculation the student is asked first.
        self.type_and_wait(SMALL_I)
        self.type_and_wait(digit('7'))
        self.run_script("location.hash = '#%s'" % third)
        self.wait_for(lambda s: s['asking'].startswith('Új számítás'), 'the question')
        self.browser.click('ask-no')
        self.wait_for(lambda s: s['asking'] == '', 'the answer')
        typed = [('i', SMALL_I), ('7', digit('7'))]
        self.assert_canvas_shows(reference_pictures('link-kept', keys_of(second) + typed)[-1],
                                 'link-kept')
        self.run_script("location.hash = '#%s'" % first.replace(';', '%3B'))
        self.wait_for(lambda s: s['asking'].startswith('Új számítás'), 'the question again')
        self.browser.click('ask-yes')
        self.wait_for_link_typed(typed_from_links + len(keys_of(first)))
        self.assert_canvas_shows(reference_pictures('link-third', keys_of(first))[-1],
                                 'link-third')
        # Back to a fragment the page has read already starts nothing.
        keys = self.state()['keysGiven']
        self.run_script('history.go(-2)')
        time.sleep(0.5)
        self.assertEqual(self.state()['keysGiven'], keys)
        self.assertEqual(self.state()['link']['keysLeft'], 0)

    def test_the_link_button_gives_the_typed_calculation(self):
        self.open_fresh(self.server.url + 'index.html')
        self.assertTrue(self.run_script("return document.getElementById('link-button').hidden"))
        typed = keys_of(',5;4;10;2.5;5;5')
        for _, event in typed:
            self.type_and_wait(event)
        self.browser.click('link-button')
        link = self.server.url + 'index.html#0,5;4;10;2,5;5;5'
        wait_until(lambda: self.notice() in (COPIED, 'A hivatkozás: ' + link), 'the link copied')
        self.assertEqual(self.run_script('return location.href'), link)
        self.assertEqual(self.focused(), 'screen')
        # The link opens the same calculation; a new one hides the button.
        self.open_fresh(link)
        self.wait_for_link_typed(len(keys_of('0,5;4;10;2,5;5;5')))
        self.assert_canvas_shows(reference_pictures('link-typed', typed)[-1], 'link-reopened')
        self.type_and_wait(SMALL_I)
        self.assertTrue(self.run_script("return document.getElementById('link-button').hidden"))

    def test_the_single_file_takes_a_link_from_the_disk(self):
        keys = keys_of('3;4;10;1;1;50')
        self.open_fresh(file_url(os.path.join(SETTINGS.web_dir, 'lokatrix-offline.html'))
                        + '#3;4;10;1;1;50')
        self.wait_for_link_typed(len(keys))
        self.assert_canvas_shows(reference_pictures('link-single-file', keys)[-1],
                                 'link-single-file')
        # A file:// link would open for nobody else.
        self.browser.click('link-button')
        wait_until(lambda: self.notice() == NO_LINK_FROM_DISK, 'the explanation')

    def test_the_single_file_gives_the_schools_address(self):
        address = 'https://iskola.example/lokatrix/'
        folder = scratch('with-address')
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(SETTINGS.web_dir, 'lokatrix-offline.html'), encoding='utf-8') as f:
            page = f.read()
        meta = '<meta name="lokatrix-address" content="">'
        self.assertIn(meta, page)
        with open(os.path.join(folder, 'lokatrix-offline.html'), 'w', encoding='utf-8') as f:
            f.write(page.replace(meta, meta.replace('""', '"%s"' % address)))
        self.open_fresh(file_url(os.path.join(folder, 'lokatrix-offline.html')) + '#3;4;10;5;5;5')
        self.wait_for_link_typed(len(keys_of('3;4;10;5;5;5')))
        self.browser.click('link-button')
        link = address + '#3;4;10;5;5;5'
        wait_until(lambda: self.notice() in (COPIED, 'A hivatkozás: ' + link), 'the link')


class Version(AppCase):
    """The build's name on the page and in the text view, also in the single file."""

    def test_shows_the_build(self):
        build = build_of(SETTINGS.web_dir)
        self.assertRegex(build, r'^\d+\.\d+-[0-9a-f]{10}$')
        for page in [self.server.url + 'index.html',
                     file_url(os.path.join(SETTINGS.web_dir, 'lokatrix-offline.html'))]:
            with self.subTest(page):
                self.open_fresh(page)
                shown = self.run_script(
                    "return [document.getElementById('version').textContent,"
                    "        document.getElementById('text-version').textContent]")
                self.assertEqual(shown, [build, 'Lokatrix ' + build])


def page_policy(path):
    with open(path, encoding='utf-8') as page:
        return re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">',
                         page.read()).group(1)


class ReportingHandler(QuietHandler):
    """Serves each page with its own policy again, report-only, so that the
    browser reports to /csp-report whatever would break it."""

    def end_headers(self):
        if self.path.split('?')[0].endswith('.html'):
            policy = page_policy(self.translate_path(self.path))
            self.send_header('Content-Security-Policy-Report-Only',
                             policy + '; report-uri /csp-report')
        super().end_headers()

    def do_POST(self):
        length = int(self.headers.get('Content-Length', 0))
        self.server.reports.append(self.rfile.read(length).decode('utf-8', 'replace'))
        self.send_response(204)
        self.end_headers()


class ReportingServer(Server):
    def __init__(self, folder):
        super().__init__(folder)
        self.httpd.reports = []
        self.httpd.RequestHandlerClass = functools.partial(ReportingHandler, directory=folder)


class Policy(AppCase):
    """Nothing on the page, or in the single file, breaks its Content
    Security Policy, as each engine's own reports tell."""

    def reports_after_typing(self, folder, page):
        server = ReportingServer(folder)
        self.addCleanup(server.close)
        self.open_fresh(server.url + page)
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        time.sleep(1)
        return server, server.httpd.reports

    def test_the_page_and_the_single_file_break_none_of_its_rules(self):
        for page in ['index.html', 'lokatrix-offline.html']:
            with self.subTest(page):
                _, reports = self.reports_after_typing(SETTINGS.web_dir, page)
                self.assertEqual(reports, [])

    def test_an_inline_script_is_refused_and_reported(self):
        folder = scratch('policy', 'inline-script')
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(SETTINGS.web_dir, folder)
        path = os.path.join(folder, 'index.html')
        with open(path, encoding='utf-8') as page:
            text = page.read()
        with open(path, 'w', encoding='utf-8') as page:
            page.write(text.replace('</body>', '<script>window.inlineRan = true;</script></body>'))
        self.errors_expected = True
        server, reports = self.reports_after_typing(folder, 'index.html')
        self.assertFalse(self.run_script('return window.inlineRan === true'))
        wait_until(lambda: server.httpd.reports, 'the report of the inline script')


class Archive(unittest.TestCase):
    """lokatrix-web-VERSION.zip holds the files a web server needs, as built."""

    def test_holds_every_file_to_deploy(self):
        version = build_of(SETTINGS.web_dir).split('-')[0]
        path = os.path.join(os.path.dirname(SETTINGS.web_dir), 'lokatrix-web-%s.zip' % version)
        cached = worker_files(SETTINGS.web_dir)
        # The worker knows every file it keeps as the build wrote it.
        for name, digest in cached.items():
            with open(os.path.join(SETTINGS.web_dir, name), 'rb') as built:
                self.assertEqual(hashlib.sha256(built.read()).hexdigest()[:24], digest, name)
        cached = list(cached)
        with zipfile.ZipFile(path) as archive:
            names = archive.namelist()
            self.assertEqual(sorted(names),
                             sorted(cached + ['service_worker.js', 'lokatrix-offline.html']))
            for name in names:
                with open(os.path.join(SETTINGS.web_dir, name), 'rb') as built:
                    self.assertEqual(archive.read(name), built.read(), name)


def png_size(path):
    with Image.open(path) as image:
        return image.format, image.size


class Installable(AppCase):
    """What a browser needs to install the page, read from the built files and
    asked of Chromium."""

    def test_manifest_names_the_page_and_its_icons(self):
        with open(os.path.join(SETTINGS.web_dir, 'manifest.webmanifest'), encoding='utf-8') as f:
            manifest = json.load(f)
        self.assertTrue(manifest['name'].startswith('Lokatrix – '))
        self.assertEqual(manifest['short_name'], 'Lokatrix')
        self.assertEqual(manifest['lang'], 'hu')
        self.assertEqual(manifest['display'], 'standalone')
        self.assertEqual(manifest['start_url'], './index.html')
        self.assertEqual(manifest['scope'], './')
        self.assertIn(manifest['theme_color'], PALETTE)
        self.assertIn(manifest['background_color'], PALETTE)
        icons = {(icon['sizes'], icon['purpose']): icon for icon in manifest['icons']}
        self.assertEqual(set(icons), {('192x192', 'any'), ('512x512', 'any'),
                                      ('512x512', 'maskable')})
        for (sizes, _), icon in icons.items():
            side = int(sizes.split('x')[0])
            self.assertEqual(icon['type'], 'image/png')
            self.assertEqual(png_size(os.path.join(SETTINGS.web_dir, icon['src'])),
                             ('PNG', (side, side)), icon['src'])
        self.assert_maskable(os.path.join(SETTINGS.web_dir, icons[('512x512', 'maskable')]['src']))
        self.assertEqual(png_size(os.path.join(SETTINGS.web_dir, 'apple-touch-icon.png')),
                         ('PNG', (180, 180)))
        with Image.open(os.path.join(SETTINGS.web_dir, 'favicon.ico')) as favicon:
            self.assertEqual(favicon.format, 'ICO')
            self.assertEqual(sorted(favicon.info['sizes']), [(16, 16), (32, 32), (48, 48)])
        with open(os.path.join(SETTINGS.web_dir, 'index.html'), encoding='utf-8') as f:
            page = f.read()
        for link in ['<link rel="manifest" href="manifest.webmanifest">',
                     '<link rel="apple-touch-icon" href="apple-touch-icon.png">',
                     '<link rel="icon" href="favicon.ico" sizes="16x16 32x32 48x48">']:
            self.assertIn(link, page)

    def assert_maskable(self, path):
        """Opaque to the edges, and the figure inside the circle of 40% of
        the size that every mask leaves."""
        with Image.open(path) as image:
            icon = image.convert('RGBA')
        side = icon.size[0]
        self.assertEqual(icon.getextrema()[3], (255, 255), 'a maskable icon is opaque')
        drawn = 0
        for y in range(side):
            for x in range(side):
                if icon.getpixel((x, y))[:3] != (0, 0, 0):
                    drawn += 1
                    distance = ((x + 0.5 - side / 2) ** 2 + (y + 0.5 - side / 2) ** 2) ** 0.5
                    self.assertLessEqual(distance, 0.4 * side, 'figure at %d,%d' % (x, y))
        self.assertGreater(drawn, side)

    def test_chromium_can_install_it(self):
        self.skip_unless_able('cdp', 'installability is asked through DevTools')
        self.open_fresh(self.server.url + 'index.html')
        self.run_async('await navigator.serviceWorker.ready;')
        manifest = self.browser.cdp('Page.getAppManifest', {})
        self.assertEqual(manifest['errors'], [])
        self.assertTrue(manifest['url'].endswith('/manifest.webmanifest'))
        errors = self.browser.cdp('Page.getInstallabilityErrors', {})['installabilityErrors']
        print('  installability errors: %s' % errors, file=page_cases.sys.stderr)
        self.assertEqual(errors, [])


HOST_PAGE = """<!DOCTYPE html>
<html lang="hu"><head><meta charset="utf-8"><title>Kurzus</title>
<link rel="icon" href="data:,"></head>
<body style="margin: 0; background: #fff">
<p style="margin: 0; height: 40px">Trilateráció</p>
<iframe id="lokatrix" src="%s" %s width="1000" height="660" style="border: 0; display: block"></iframe>
</body></html>
"""


class Embedded(AppCase):
    """The page in a frame of a course page on another origin."""
    window = (1100, 760)

    def setUp(self):
        super().setUp()
        self.skip_unless_able('cdp', 'the embedded page is Chromium-tested')
        self.page_server = RecordingServer(SETTINGS.web_dir)
        self.addCleanup(self.page_server.close)

    def open_host(self, allow):
        folder = scratch('host', allow.replace('"', '').replace(' ', '') or 'none')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'course.html'), 'w', encoding='utf-8') as host:
            host.write(HOST_PAGE % (self.page_server.url + 'index.html', allow))
        host_server = RecordingServer(folder)
        self.addCleanup(host_server.close)
        self.browser.open(host_server.url + 'course.html')
        self.browser.driver.switch_to.frame('lokatrix')
        self.addCleanup(self.browser.driver.switch_to.default_content)
        self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'])
        return host_server

    def shown_lines(self):
        return self.run_script("return [...document.querySelectorAll('#text-lines p')]"
                               ".filter(p => !p.hidden).map(p => p.textContent)")

    def test_a_click_gives_it_the_keys_and_everything_works(self):
        host_server = self.open_host('allow="fullscreen; clipboard-write"')
        self.browser.driver.switch_to.default_content()
        self.run_script("document.body.focus()")
        self.browser.driver.switch_to.frame('lokatrix')
        self.browser.driver.find_element('id', 'screen').click()
        self.assertEqual(self.focused(), 'screen')
        for _, event in WORKED_EXAMPLE:
            self.type_and_wait(event)
        save_screenshot(self.browser.screenshot(), 'embedded-chromium')
        # The link is copied, and the course page keeps its address.
        self.browser.click('link-button')
        link = self.page_server.url + 'index.html#3;4;10;5;5;5'
        wait_until(lambda: self.notice() in (COPIED, 'A hivatkozás: ' + link), 'the link copied')
        self.assertEqual(self.run_script('return location.href'), self.page_server.url + 'index.html')
        self.browser.driver.switch_to.default_content()
        self.assertEqual(self.run_script('return location.href'), host_server.url + 'course.html')
        self.browser.driver.switch_to.frame('lokatrix')
        # The text view and the keypad.
        self.browser.click('text-button')
        self.assertTrue(self.run_script(
            "return document.getElementById('text-view').getBoundingClientRect().width > 100"))
        self.assertIn('x = 1.500 m', self.shown_lines())
        self.browser.click('keypad-button')
        self.browser.driver.find_element('css selector', '#keypad [data-key="I"]').click()
        self.wait_for(lambda s: s['waits'] == len(WORKED_EXAMPLE) + 2, 'the keypad\'s I')
        self.browser.driver.find_element('css selector', '#keypad [data-key="7"]').click()
        self.wait_for(lambda s: s['waits'] == len(WORKED_EXAMPLE) + 3, 'the keypad\'s 7')
        self.assertIn('AC = 7_m', self.shown_lines())
        # Full screen, which the frame allows.
        self.browser.click('full-screen')
        wait_until(lambda: self.run_script('return !!document.fullscreenElement'), 'full screen')
        self.run_async('await document.exitFullscreen();')
        self.assert_only_own_files_and_no_storage(host_server)

    def assert_only_own_files_and_no_storage(self, host_server):
        own = {'/' + name for name in os.listdir(SETTINGS.web_dir)}
        requests = self.page_server.requests
        print('  requests of the embedded page: %s' % sorted(set(requests)),
              file=page_cases.sys.stderr)
        self.assertTrue({'/index.html', '/lokatrix.js', '/lokatrix.wasm'} <= set(requests))
        self.assertLessEqual(set(requests), own)
        self.assertEqual(host_server.requests, ['/course.html'])
        origins = self.run_script(
            "return [...new Set(performance.getEntriesByType('resource')"
            "  .map(e => new URL(e.name).origin))]")
        self.assertLessEqual(set(origins), {self.page_server.url.rstrip('/')})
        stored = self.run_async(
            "return [document.cookie, localStorage.length, sessionStorage.length,"
            " indexedDB.databases ? (await indexedDB.databases()).length : 0,"
            " (await caches.keys()).filter(n => !n.startsWith('lokatrix '))];")
        self.assertEqual(stored, ['', 0, 0, 0, []])

    def test_full_screen_not_allowed_is_said_plainly(self):
        self.open_host('')
        button = self.run_script(
            "const b = document.getElementById('full-screen');"
            "return [b.hidden, b.disabled, b.textContent]")
        self.assertEqual(button, [False, True, 'Teljes képernyő: a beágyazó oldal nem engedi'])
        self.browser.driver.find_element('id', 'screen').click()
        self.type_and_wait(digit('3'))
        self.assertFalse(self.run_script('return !!document.fullscreenElement'))
