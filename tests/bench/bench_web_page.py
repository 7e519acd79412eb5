#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Benchmark of the web page; a benchmark, not a test.

Prints the gzip size of what a first visit downloads (every file
page_size.py counts), the time from navigation to the
first frame on the canvas, against the floor page beside this script (one
canvas, one putImageData), the CPU time of the whole headless Chromium
process tree while the page waits for a key, against the same browser
showing about:blank, and Lighthouse's scores of the page on a phone and on a
desktop (npm lighthouse from package-lock.json, run against Debian's
Chromium on this computer only; scripts/install-node-tools installs it).

usage: bench_web_page.py WEB_DIR [SECONDS]   (SECONDS of waiting, 60 by default)
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'platform', 'web'))
from drivers import chromium  # noqa: E402
from page_cases import Server  # noqa: E402
import page_size  # noqa: E402  (beside this script)

LOADS = 10
# Lighthouse runs per form factor; its scores vary a little from run to run.
LIGHTHOUSE_RUNS = 3
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
FLOOR_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'floor_page')
LIGHTHOUSE = os.path.join(ROOT, 'node_modules', '.bin', 'lighthouse')
CATEGORIES = ['performance', 'accessibility', 'best-practices']


def tree_cpu_seconds(root_pid):
    """User and system CPU time of a process's descendants and their reaped
    children, the process itself left out."""
    parents = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open('/proc/%s/stat' % entry) as file:
                    fields = file.read().rsplit(')', 1)[1].split()
                parents[int(entry)] = (int(fields[1]), sum(int(f) for f in fields[11:15]))
            except (OSError, IndexError):
                pass
    ticks = 0
    for pid, (_, cpu) in parents.items():
        ancestor = parents.get(pid, (0, 0))[0]
        while ancestor and ancestor != root_pid:
            ancestor = parents.get(ancestor, (0, 0))[0]
        if ancestor == root_pid:
            ticks += cpu
    return ticks / os.sysconf('SC_CLK_TCK')


def start_chromium():
    """Headless Chromium as the page's tests start it, and its scratch folder."""
    scratch = tempfile.mkdtemp(prefix='lokatrix-bench-')
    return chromium.Browser(1, (1100, 760), scratch), scratch


def stop_chromium(browser, scratch):
    browser.quit()
    shutil.rmtree(scratch, ignore_errors=True)


def idle_cpu_percent(url, seconds, wait_for_page):
    browser, scratch = start_chromium()
    try:
        browser.open(url)
        if wait_for_page:
            while not (browser.run('return window.lokatrixPage') or {}).get('waiting'):
                time.sleep(0.05)
        time.sleep(2)
        root = browser.driver.service.process.pid
        before, started = tree_cpu_seconds(root), time.monotonic()
        time.sleep(seconds)
        used, elapsed = tree_cpu_seconds(root) - before, time.monotonic() - started
        return 100 * used / elapsed
    finally:
        stop_chromium(browser, scratch)


def first_frame_times(url):
    browser, scratch = start_chromium()
    times = []
    try:
        for _ in range(LOADS):
            browser.open(url)
            while True:
                state = browser.run('return window.lokatrixPage') or {}
                if state.get('firstFrameMs') is not None:
                    times.append(state['firstFrameMs'])
                    break
                time.sleep(0.01)
    finally:
        stop_chromium(browser, scratch)
    return times


def lighthouse_report(url, desktop):
    """One Lighthouse run of the page (a phone as Lighthouse emulates one, or
    with --preset=desktop): its report as JSON."""
    folder = tempfile.mkdtemp(prefix='lokatrix-lighthouse-')
    try:
        report = os.path.join(folder, 'report.json')
        flags = ['--headless=new', '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--no-first-run', '--user-data-dir=' + folder]
        if os.geteuid() == 0:
            flags.append('--no-sandbox')
        command = [LIGHTHOUSE, url, '--quiet', '--output=json', '--output-path=' + report,
                   '--only-categories=' + ','.join(CATEGORIES), '--chrome-flags=' + ' '.join(flags)]
        if desktop:
            command.append('--preset=desktop')
        environment = dict(os.environ, CHROME_PATH=chromium.CHROMIUM)
        subprocess.run(command, check=True, env=environment, stdout=subprocess.DEVNULL)
        with open(report) as file:
            return json.load(file)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def print_lighthouse(url):
    subprocess.run([os.path.join(ROOT, 'scripts', 'install-node-tools')], check=True)
    for desktop in (False, True):
        reports = [lighthouse_report(url, desktop) for _ in range(LIGHTHOUSE_RUNS)]
        scores = {c: [round(100 * r['categories'][c]['score']) for r in reports]
                  for c in CATEGORIES}
        audits = {a: [r['audits'][a]['numericValue'] for r in reports] for a in
                  ['cumulative-layout-shift', 'first-contentful-paint',
                   'largest-contentful-paint', 'total-blocking-time']}
        print('Lighthouse %s over %d runs: %s; layout shift %s, first paint %.0f ms, largest '
              'paint %.0f ms, blocking %.0f ms (medians)' % (
                  'desktop' if desktop else 'phone', LIGHTHOUSE_RUNS,
                  ', '.join('%s %d (%d-%d)' % (c, statistics.median(v), min(v), max(v))
                            for c, v in scores.items()),
                  '/'.join('%.3f' % v for v in audits['cumulative-layout-shift']),
                  statistics.median(audits['first-contentful-paint']),
                  statistics.median(audits['largest-contentful-paint']),
                  statistics.median(audits['total-blocking-time'])))
        for report in reports[:1]:
            for category in CATEGORIES:
                for ref in report['categories'][category]['auditRefs']:
                    audit = report['audits'][ref['id']]
                    if ref['weight'] > 0 and audit['score'] is not None and audit['score'] < 1:
                        print('  below full marks: %s %s %s' % (
                            category, ref['id'], audit.get('displayValue', '')))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    web_dir = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 60
    sizes = page_size.file_sizes(web_dir)
    print('gzip size of a first visit, %d files: %.1f KB (%s)' % (
        len(sizes), sum(packed for _, _, packed in sizes) / 1000,
        ', '.join('%s %.1f KB' % (name, packed / 1000) for name, _, packed in sizes)))
    print('gzip size of lokatrix-offline.html: %.1f KB'
          % (page_size.file_size(os.path.join(web_dir, 'lokatrix-offline.html'))[1] / 1000))

    server = Server(web_dir)
    try:
        url = server.url + 'index.html'
        times = first_frame_times(url)
        print('navigation to first frame over %d loads: median %.0f ms (%.0f-%.0f ms)'
              % (LOADS, statistics.median(times), min(times), max(times)))
        floor = Server(FLOOR_PAGE)
        try:
            times = first_frame_times(floor.url + 'index.html')
        finally:
            floor.close()
        print('the floor page, likewise: median %.0f ms (%.0f-%.0f ms)'
              % (statistics.median(times), min(times), max(times)))
        page = idle_cpu_percent(url, seconds, True)
        blank = idle_cpu_percent('about:blank', seconds, False)
        print('CPU of the browser tree over %.0f s of waiting: page %.2f%%, about:blank %.2f%% '
              'of one core' % (seconds, page, blank))
        print_lighthouse(url)
    finally:
        server.close()


if __name__ == '__main__':
    main()
