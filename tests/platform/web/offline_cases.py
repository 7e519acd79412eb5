# SPDX-License-Identifier: GPL-2.0-or-later
"""The page's offline copy behind the servers a school may have: the page
kept whole by its service worker across uploads, redirects, other copies and
pages on the same site, and networks that hang or crawl.

Every case serves the page from a Site of its own (a new origin, so the
browser's worker and caches start empty) and goes offline by closing the
site's port; the groups are cases of page_cases.py, which loads them with
its own.
"""

import functools
import http.server
import os
import shutil
import subprocess
import threading
import time
import urllib.parse

import page_cases
from app_cases import AppCase, build_of, keys_of, wait_until
from page_cases import SETTINGS, WORKED_EXAMPLE, QuietHandler, file_url, reference_pictures, scratch

SOURCE_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
PAGE_SOURCES = os.path.join(SOURCE_ROOT, 'platform', 'web', 'page')
ASSEMBLE = os.path.join(SOURCE_ROOT, 'platform', 'web', 'assemble_page.cmake')

WORKED_FRAGMENT = '3;4;10;5;5;5'
OFFER = 'Új változat érhető el — újratöltés'
# How long a hanging server holds a request before it drops it: longer than
# any wait of the cases, so that only a page that never asks it can pass.
HANG_SECONDS = 30


def assemble(page_dir, web_dir, zip_path):
    """Builds the page's own files again into web_dir, from page_dir."""
    program = os.path.join(os.path.dirname(SETTINGS.web_dir), 'web-offline', 'lokatrix-offline.js')
    subprocess.run(['cmake', '-DPAGE_DIR=' + page_dir, '-DWEB_DIR=' + web_dir,
                    '-DPROGRAM=' + program, '-DVERSION=' + build_of(web_dir).split('-')[0],
                    '-DZIP=' + zip_path, '-P', ASSEMBLE], check=True)


def rebuild(web_dir, work_dir):
    """Makes web_dir a new build of the page (a changed style); its name."""
    old = build_of(web_dir)
    sources = os.path.join(work_dir, 'page')
    shutil.rmtree(sources, ignore_errors=True)
    shutil.copytree(PAGE_SOURCES, sources)
    with open(os.path.join(sources, 'page.css'), 'a', encoding='utf-8') as css:
        css.write('#version { color: #aaa; }\n')
    assemble(sources, web_dir, os.path.join(work_dir, 'web.zip'))
    new = build_of(web_dir)
    assert new != old
    return new


class SiteHandler(QuietHandler):
    """Serves the site's folder as the site's kind of host does."""

    def do_GET(self):
        site = self.server.site
        site.requests.append(self.path)
        if site.hanging:
            site.released.wait(HANG_SECONDS)
            self.close_connection = True
            return
        path = urllib.parse.urlsplit(self.path).path
        if site.slow_path in (None, path):
            time.sleep(site.delay)
        if site.redirects_index and path.endswith('/index.html'):
            self.send_response(301)
            self.send_header('Location', path[:-len('index.html')])
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        try:
            super().do_GET()
        except ConnectionError:
            pass  # a page that reloads drops what it asked for


class Site:
    """A folder served on 127.0.0.1 at a port of its own, which stays its
    own while the site is offline: what a request gets depends on the host's
    kind (redirects_index: /…/index.html is a 301 to its folder, as "pretty
    address" hosts do), its state (hanging: it takes requests and never
    answers) and its speed (delay: seconds before every answer, or only
    before that of slow_path). requests
    holds every request's path."""

    def __init__(self, folder, redirects_index=False):
        self.folder = folder
        self.redirects_index = redirects_index
        self.hanging = False
        self.delay = 0
        self.slow_path = None
        self.requests = []
        self.released = threading.Event()
        self.httpd = None
        self.port = 0
        self.online()
        self.url = 'http://127.0.0.1:%d/' % self.port

    def online(self):
        handler = functools.partial(SiteHandler, directory=self.folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', self.port), handler)
        self.httpd.site = self
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def offline(self):
        """Closes the port: the browser's requests are refused."""
        if self.httpd is not None:
            self.released.set()
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    def hang(self):
        self.released.clear()
        self.hanging = True

    def answer(self):
        self.hanging = False
        self.released.set()


class OfflineCase(AppCase):
    """Cases on sites of their own, in an engine whose worker the harness can
    reach."""

    def setUp(self):
        super().setUp()
        self.work_dir = scratch('offline', self.id().rsplit('.', 1)[1])
        shutil.rmtree(self.work_dir, ignore_errors=True)
        os.makedirs(self.work_dir)
        self.open_fresh(self.server.url + 'index.html')
        workers = self.run_script("return 'serviceWorker' in navigator")
        if not workers:
            self.skipTest('%s has no service workers here' % SETTINGS.driver.NAME)

    def site(self, layout, **kind):
        """A site of the build's copies: layout maps each folder of the site
        ('' the root) to the copy's files, a copy of the build."""
        root = os.path.join(self.work_dir, 'site')
        for folder in layout:
            shutil.copytree(SETTINGS.web_dir, os.path.join(root, folder), dirs_exist_ok=True)
        site = Site(root, **kind)
        self.addCleanup(site.offline)
        return site

    def visit(self, url):
        """Opens the page and waits until its worker is active, the build
        kept whole in its cache; returns the page's build."""
        self.open_fresh(url)
        self.run_async(
            "const registration = await navigator.serviceWorker.ready;"
            "while (registration.active.state !== 'activated')"
            "  await new Promise(r => setTimeout(r, 20));"
            "return registration.active.state;")
        return self.shown_build()

    def shown_build(self):
        return self.run_script("return document.getElementById('version').textContent")

    def settled(self):
        """Waits until no new worker is being installed; whether one waits."""
        return self.run_async(
            "const registration = await navigator.serviceWorker.getRegistration();"
            "while (registration.installing !== null)"
            "  await new Promise(r => setTimeout(r, 20));"
            "return registration.waiting !== null;")

    def assert_runs_worked_example(self, url, build, label, since=None):
        """Opens url with the worked example as its link: the page of that
        build types it and shows its result. Returns the seconds from since
        to the typed result."""
        self.browser.open('about:blank')
        self.browser.open(url + '#' + WORKED_FRAGMENT)
        # A build that waited is taken as the page opens, which then loads again.
        wait_until(lambda: self.page_value(
            "return document.getElementById('version').textContent") == build, label)
        keys = keys_of(WORKED_FRAGMENT)
        self.wait_for_link_typed(len(keys))
        seconds = time.monotonic() - since if since is not None else None
        self.assertEqual(self.shown_build(), build, label)
        self.assert_canvas_shows(reference_pictures('worked-' + label, keys)[-1], label)
        return seconds

    def page_value(self, script):
        """What script returns, or None while the page is being replaced."""
        try:
            return self.run_script(script)
        except Exception:  # each driver has errors of its own for a page going away
            return None

    def cache_names(self):
        return self.run_async('return (await caches.keys()).sort();')


class Offline(OfflineCase):
    """After one visit the page runs without its server; a new build comes
    at the next visit of any length, is offered, and runs offline after it."""

    def test_runs_the_worked_example_without_its_server(self):
        site = self.site([''])
        build = build_of(site.folder)
        self.assertEqual(self.visit(site.url + 'index.html'), build)
        self.assertEqual(self.cache_names(), ['lokatrix %s %s' % (site.url, build)])
        site.offline()
        self.open_fresh(site.url + 'index.html')
        self.assertEqual(self.shown_build(), build)
        self.play('offline-reload', WORKED_EXAMPLE)
        print('  offline reload of %s: the worked example pixel-exact' % build,
              file=page_cases.sys.stderr)

    def test_a_new_build_is_offered_and_taken_on_request(self):
        site = self.site([''])
        old = self.visit(site.url + 'index.html')
        new = rebuild(site.folder, self.work_dir)
        # The page comes from the cache, and offers the new build once it is
        # kept whole, which a server slow to give the worker leaves until
        # after the page has loaded; the calculation under way goes on.
        site.delay, site.slow_path = 1, '/service_worker.js'
        self.open_fresh(site.url + 'index.html')
        self.assertEqual(self.shown_build(), old)
        wait_until(lambda: self.run_script(
            "const b = document.getElementById('update-button');"
            "return !b.hidden && b.textContent"), 'the offer of the new build', seconds=30)
        self.assertEqual(self.run_script(
            "return document.getElementById('update-button').textContent"), OFFER)
        self.assertEqual(self.shown_build(), old)
        self.browser.click('update-button')
        wait_until(lambda: self.page_value(
            "return document.getElementById('version').textContent") == new, 'the new build')
        self.wait_for(lambda s: s['phase'] == 'running' and s['waiting'])
        wait_until(lambda: self.cache_names() == ['lokatrix %s %s' % (site.url, new)],
                   'the old cache removed')
        site.offline()
        self.assert_runs_worked_example(site.url + 'index.html', new, 'offered-offline')

    def test_a_short_visit_behind_a_slow_server_fetches_the_new_build(self):
        site = self.site(['lokatrix'])
        with open(os.path.join(site.folder, 'outside.html'), 'w', encoding='utf-8') as page:
            page.write('<!DOCTYPE html><title>Iskola</title><link rel="icon" href="data:,">')
        page = site.url + 'lokatrix/index.html'
        self.visit(page)
        new = rebuild(os.path.join(site.folder, 'lokatrix'), self.work_dir)
        site.delay = 0.5
        # Gone from the page as soon as it has loaded, long before the
        # server has answered the worker.
        self.open_fresh(page)
        self.browser.open(site.url + 'outside.html')
        wait_until(lambda: any(name.endswith(' ' + new) for name in self.cache_names()),
                   'the new build kept, after the visit', seconds=30)
        site.offline()
        self.assert_runs_worked_example(page, new, 'short-visit-offline')

    def test_the_single_file_registers_nothing(self):
        with open(os.path.join(SETTINGS.web_dir, 'lokatrix-offline.html'), encoding='utf-8') as f:
            self.assertNotIn('serviceWorker', f.read())
        self.open_fresh(file_url(os.path.join(SETTINGS.web_dir, 'lokatrix-offline.html')))
        time.sleep(0.5)
        # A page from the disk may not even ask which workers it has.
        registered = self.run_async(
            'if (!navigator.serviceWorker) return 0;'
            'try { return (await navigator.serviceWorker.getRegistrations()).length; }'
            "catch (error) { return error.name; }")
        self.assertIn(registered, [0, 'SecurityError'])
        self.play('offline-single-file', WORKED_EXAMPLE[:2])


class OfflineHosts(OfflineCase):
    """The offline copy behind servers that upload half a file, redirect,
    hold two copies or other pages, and hang."""

    def test_a_half_uploaded_build_leaves_the_previous_one_and_is_taken_once_whole(self):
        site = self.site([''])
        old = self.visit(site.url + 'index.html')
        new = rebuild(site.folder, self.work_dir)
        wasm = os.path.join(site.folder, 'lokatrix.wasm')
        with open(wasm, 'rb') as program:
            whole = program.read()
        with open(wasm, 'wb') as program:
            program.write(whole[:len(whole) // 2])
        site.requests.clear()
        self.open_fresh(site.url + 'index.html')
        self.assertEqual(self.shown_build(), old)
        wait_until(lambda: '/lokatrix.wasm' in site.requests, 'the worker to fetch the new build')
        self.assertFalse(self.settled(), 'a half build is never kept')
        site.offline()
        self.assert_runs_worked_example(site.url + 'index.html', old, 'half-upload-offline')
        # Once the file is whole, a later visit takes the new build.
        with open(wasm, 'wb') as program:
            program.write(whole)
        site.online()
        self.open_fresh(site.url + 'index.html')
        wait_until(lambda: self.run_script("return !document.getElementById('update-button').hidden"),
                   'the offer of the whole build')
        self.browser.open('about:blank')
        site.offline()
        self.assert_runs_worked_example(site.url + 'index.html', new, 'whole-upload-offline')

    def test_a_host_that_redirects_index_html_gets_the_page(self):
        site = self.site([''], redirects_index=True)
        build = build_of(site.folder)
        link = site.url + 'index.html'
        self.assert_runs_worked_example(link, build, 'redirect-first')
        self.visit(link)
        self.assert_runs_worked_example(link, build, 'redirect-second')
        self.assertEqual(self.run_script('return location.href'), link + '#' + WORKED_FRAGMENT)

    def test_two_copies_on_one_site_keep_their_own_builds(self):
        site = self.site(['a', 'b'])
        builds = {'a': build_of(os.path.join(site.folder, 'a')),
                  'b': rebuild(os.path.join(site.folder, 'b'), self.work_dir)}
        for folder in 'ab':
            self.assertEqual(self.visit(site.url + folder + '/'), builds[folder])
        self.assertEqual(self.cache_names(), ['lokatrix %s%s/ %s' % (site.url, f, builds[f])
                                              for f in 'ab'])
        site.offline()
        for folder in 'ab':
            self.assert_runs_worked_example(site.url + folder + '/', builds[folder],
                                            'two-copies-' + folder)

    def test_the_other_pages_of_a_site_are_the_servers(self):
        site = self.site([''])
        os.makedirs(os.path.join(site.folder, 'teachers'))
        with open(os.path.join(site.folder, 'teachers', 'marks.html'), 'w', encoding='utf-8') as page:
            page.write('<!DOCTYPE html><title>Jegyek</title><link rel="icon" href="data:,">')
        self.visit(site.url)
        for path, title in [('teachers/marks.html', 'Jegyek'), ('no/such/page', 'Error response')]:
            with self.subTest(path):
                self.browser.open(site.url + path)
                self.assertEqual(self.run_script('return document.title'), title)
                errors = self.browser.console_errors()
                if title == 'Error response':
                    self.assertIn('404', self.run_script('return document.body.textContent'))
                    # The engine may log the server's answer, and nothing else.
                    self.assertEqual([e for e in errors if '404' not in e], [])
                else:
                    self.assertEqual(errors, [])

    def test_a_server_that_never_answers_leaves_the_page_at_once(self):
        site = self.site([''])
        build = self.visit(site.url + 'index.html')
        site.hang()
        self.addCleanup(site.answer)
        started = time.monotonic()
        seconds = self.assert_runs_worked_example(site.url + 'index.html', build, 'hanging-server',
                                                  since=started)
        print('  behind a server that never answers: the worked example after %.1f s' % seconds,
              file=page_cases.sys.stderr)
        self.assertLess(seconds, 3)
