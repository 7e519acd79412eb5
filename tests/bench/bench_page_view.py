#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Benchmark of turning the page's spatial view; a benchmark, not a test.

In headless Chromium under a 4x CPU slow-down (DevTools'
Emulation.setCPUThrottlingRate, a low-end Chromebook's stand-in), the view
canvas is made 1000 x 750 device pixels, the worked example typed, and the
view turned by 2 CSS pixels in each of FRAMES animation frames: each frame
asks the program to turn and draw (lokatrix_view_draw) and puts the pixels
on the canvas. Printed: the program's drawing time of a frame, and the whole
frame (from one animation frame to the next, so drawing, putting and
compositing), as median and 95th percentile; beside them the floor, the
same loop on a canvas of the same size that only clears the buffer and
puts it.

usage: bench_page_view.py WEB_DIR [FRAMES]   (FRAMES 240 by default)
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'platform', 'web'))
from drivers import chromium  # noqa: E402
from page_cases import Server, WORKED_EXAMPLE  # noqa: E402

WIDTH, HEIGHT = 1000, 750
SLOW_DOWN = 4

# Runs `frames` animation frames; in each, work(); returns the times of work
# and the intervals between the frames (ms).
LOOP = """
const [frames, floor] = arguments;
const done = arguments[arguments.length - 1];
const page = window.lokatrixPage;
const canvas = document.getElementById('view-canvas');
const context = canvas.getContext('2d', { alpha: false });
let pixels = null;
function work() {
  if (floor) {
    if (pixels === null) pixels = new Uint8ClampedArray(%(w)d * %(h)d * 4);
    pixels.fill(0);
    context.putImageData(new ImageData(pixels, %(w)d, %(h)d), 0, 0);
    return;
  }
  canvas.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight' }));
}
const works = [], intervals = [];
let last = null, count = 0;
function frame(now) {
  if (last !== null) intervals.push(now - last);
  last = now;
  if (count++ === frames) {
    done({ works, intervals, renders: page.view.renders });
    return;
  }
  const start = performance.now();
  work();
  works.push(performance.now() - start);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
""" % {'w': WIDTH, 'h': HEIGHT}


def summary(values):
    values = sorted(values)
    return 'median %.2f ms, 95th percentile %.2f ms' % (
        statistics.median(values), values[int(0.95 * (len(values) - 1))])


def main():
    web_dir = sys.argv[1]
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 240
    server = Server(web_dir)
    browser = chromium.Browser(1, (1900, 1000), '/tmp')
    try:
        browser.open(server.url + 'index.html')
        while not (browser.run('return window.lokatrixPage') or {}).get('waiting'):
            time.sleep(0.05)
        browser.click('view-button')
        browser.run("const c = document.getElementById('view-canvas');"
                    "c.style.flex = 'none'; c.style.width = '%dpx'; c.style.height = '%dpx';"
                    % (WIDTH, HEIGHT))
        for _, event in WORKED_EXAMPLE:
            browser.press(event)
            time.sleep(0.05)
        time.sleep(0.5)
        size = browser.run("const c = document.getElementById('view-canvas');"
                           "return [c.width, c.height]")
        browser.cdp('Emulation.setCPUThrottlingRate', {'rate': SLOW_DOWN})
        browser.driver.set_script_timeout(300)
        # The view's own times: the program's drawing, from spatial_view.js.
        browser.run("window.viewRenders = [];"
                    "const s = window.lokatrixPage.view; let f = s.frames;"
                    "(function watch() { if (s.frames !== f) { f = s.frames;"
                    " viewRenders.push(s.renderMs); } requestAnimationFrame(watch); })();")
        view = browser.driver.execute_async_script(LOOP, frames, False)
        renders = browser.run('return viewRenders')
        floor = browser.driver.execute_async_script(LOOP, frames, True)
        browser.cdp('Emulation.setCPUThrottlingRate', {'rate': 1})
        print('spatial view turned at %dx%d device pixels, %dx CPU slow-down, %d frames'
              % (size[0], size[1], SLOW_DOWN, frames))
        print('  program draws a frame: %s' % summary(renders))
        print('  whole frame:           %s' % summary(view['intervals']))
        print('floor (clear and put the same buffer):')
        print('  clear and put:         %s' % summary(floor['works']))
        print('  whole frame:           %s' % summary(floor['intervals']))
    finally:
        browser.quit()
        server.close()


if __name__ == '__main__':
    main()
