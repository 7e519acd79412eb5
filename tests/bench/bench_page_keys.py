#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Time per key of the web page in headless Chromium; a benchmark, not a test.

A script in the page presses the worked example's keys ROUNDS times over,
each key after the program waits again, and times each key from its press
to the program's next wait. Prints, for each WEB_DIR in turn, the median,
least and most milliseconds per key over 14 runs after one to warm up.

usage: bench_page_keys.py WEB_DIR...   (build-web/web; give two builds in turn to compare them,
                                       and tests/bench/floor_page for the least a key can cost)
"""

import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'platform', 'web'))
from drivers import chromium  # noqa: E402
from page_cases import Server  # noqa: E402

ROUNDS = 20
RUNS = 15
WORKED_EXAMPLE = ['3', '4', '10', '5', '5', '5']

PRESS_AND_TIME = r'''
const done = arguments[arguments.length - 1];
const [keys, rounds] = arguments;
const state = window.lokatrixPage;
const press = (key) => window.dispatchEvent(new KeyboardEvent('keydown', {
  key, code: key === 'Enter' ? 'Enter' : 'Digit' + key, bubbles: true}));
// A message is a task of its own, which runs after the program's resumption.
const channel = new MessageChannel();
const nextTask = () => new Promise((resolve) => {
  channel.port1.onmessage = resolve;
  channel.port2.postMessage(0);
});
(async () => {
  let busy = 0;
  for (let round = 0; round < rounds; ++round) {
    for (const key of keys) {
      const pressed = performance.now();
      press(key);
      while (!state.waiting) await nextTask();
      busy += performance.now() - pressed;
    }
  }
  done(busy / (rounds * keys.length));
})();
'''


def milliseconds_per_key(web_dir):
    server = Server(web_dir)
    scratch = tempfile.mkdtemp(prefix='lokatrix-bench-')
    browser = chromium.Browser(1, (1100, 760), scratch)
    try:
        browser.driver.set_script_timeout(600)
        browser.open(server.url + 'index.html')
        while not (browser.run('return window.lokatrixPage') or {}).get('waiting'):
            time.sleep(0.05)
        keys = [key for value in WORKED_EXAMPLE for key in list(value) + ['Enter']] + ['Enter']
        runs = [browser.driver.execute_async_script(PRESS_AND_TIME, keys, ROUNDS) for _ in range(RUNS)]
        return runs[1:]
    finally:
        browser.quit()
        os.rmdir(scratch)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for web_dir in sys.argv[1:]:
        runs = milliseconds_per_key(web_dir)
        print('%-40s median %.4f ms per key (%.4f to %.4f)'
              % (web_dir, statistics.median(runs), min(runs), max(runs)))


if __name__ == '__main__':
    main()
