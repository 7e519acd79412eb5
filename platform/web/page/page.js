// SPDX-License-Identifier: GPL-2.0-or-later
// The page around Lokatrix: places the 640x480 canvas on whole device pixels,
// hands keydown events to the program, and offers full screen, the text view
// and a restart once the program has ended. The program calls the functions
// of `hooks` (Module.page) from platform/web/web_page.cpp.
'use strict';

(function () {
  const kWidth = 640;
  const kHeight = 480;
  // What the program's keydown mapping answers, in bits 16 and up.
  const kLeaveToBrowser = 0;
  const kToggleFullScreen = 2;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const picture = context.createImageData(kWidth, kHeight);
  const toolbar = document.getElementById('toolbar');
  const notice = document.getElementById('notice');
  const restartButton = document.getElementById('restart');
  const fullScreenButton = document.getElementById('full-screen');
  const textButton = document.getElementById('text-button');
  const textView = document.getElementById('text-view');
  const textLines = document.getElementById('text-lines');

  // What the tests and the benchmark read: the program's phase ('loading',
  // 'running', 'ended', 'failed'), whether it waits for a key with none
  // waiting and how often it began such a wait, the frames put on the
  // canvas, when the first one came, and where the canvas is placed.
  // The canvas's size as the browser measured it last, in device pixels, and
  // the box it was measured with, are there too, and why the start failed.
  const state = {
    phase: 'loading', waiting: false, waits: 0, frames: 0, firstFrameMs: null, placement: null,
    canvasSize: null, failure: null,
  };
  window.lokatrixPage = state;

  let palette = new Uint8Array(48);
  let keys = [];
  let wake = null;
  let program = null;

  const hooks = {
    setPalette(rgb) {
      palette = Uint8Array.from(rgb);
    },
    present(pixels, left, top, right, bottom) {
      const data = picture.data;
      for (let y = top; y < bottom; ++y) {
        for (let x = left; x < right; ++x) {
          const at = y * kWidth + x;
          const colour = (pixels[at] & 15) * 3;
          data[4 * at] = palette[colour];
          data[4 * at + 1] = palette[colour + 1];
          data[4 * at + 2] = palette[colour + 2];
          data[4 * at + 3] = 255;
        }
      }
      context.putImageData(picture, 0, 0, left, top, right - left, bottom - top);
      if (state.frames === 0) state.firstFrameMs = performance.now();
      ++state.frames;
    },
    showPanelText(text) {
      const lines = text.split('\n');
      for (let row = 0; row < textLines.children.length; ++row) {
        const line = textLines.children[row];
        const shown = lines[row] || '';
        if (line.textContent !== shown) line.textContent = shown;
        line.hidden = shown === '';
      }
    },
    takeKey() {
      return keys.length > 0 ? keys.shift() : -1;
    },
    nextKey() {
      if (keys.length > 0) return Promise.resolve();
      state.waiting = true;
      ++state.waits;
      return new Promise((resolve) => { wake = resolve; });
    },
    programEnded() {
      state.phase = 'ended';
      state.waiting = false;
      program = null;
      document.body.classList.add('ended');
      notice.textContent = 'A program véget ért.';
      notice.hidden = false;
      restartButton.hidden = false;
      place();
      restartButton.focus();
    },
  };

  function modifiersOf(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (event.metaKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
  }

  // Asks the program's key mapping. The program sleeps meanwhile, so its
  // export is called directly, with the texts on its stack (ccall would take
  // the sleep for the call's own).
  function meaningOfKeyDown(event) {
    const stack = program.stackSave();
    try {
      const texts = [event.key, event.code].map((text) => {
        const size = program.lengthBytesUTF8(text) + 1;
        const at = program.stackAlloc(size);
        program.stringToUTF8(text, at, size);
        return at;
      });
      return program._lokatrix_meaning_of_key_down(texts[0], texts[1], modifiersOf(event));
    } finally {
      program.stackRestore(stack);
    }
  }

  function onKeyDown(event) {
    if (program === null || event.isComposing) return;
    // A button keeps the keys that press it.
    const onButton = event.target instanceof HTMLButtonElement;
    if (onButton && (event.key === 'Enter' || event.key === ' ')) return;
    const meaning = meaningOfKeyDown(event);
    const action = meaning >> 16;
    if (action === kLeaveToBrowser) return;
    event.preventDefault();
    if (action === kToggleFullScreen) {
      if (!event.repeat) toggleFullScreen();
      return;
    }
    keys.push(meaning & 0xFFFF);
    if (wake !== null) {
      const resume = wake;
      wake = null;
      state.waiting = false;
      resume();
    }
  }

  // The largest whole number of device pixels per screen pixel that fits
  // the area left for the picture, centred there on whole device pixels:
  // the only way every screen pixel becomes the same sharp square.
  function place() {
    const ratio = window.devicePixelRatio || 1;
    const barShown = getComputedStyle(toolbar).display !== 'none';
    const barHeight = barShown ? Math.ceil(toolbar.getBoundingClientRect().height * ratio) : 0;
    const textWidth = textView.classList.contains('visually-hidden') ? 0 :
        Math.ceil(textView.getBoundingClientRect().width * ratio);
    const width = Math.floor(document.documentElement.clientWidth * ratio) - textWidth;
    const height = Math.floor(document.documentElement.clientHeight * ratio) - barHeight;
    const scale = Math.max(1, Math.floor(Math.min(width / kWidth, height / kHeight)));
    const left = Math.max(0, Math.floor((width - kWidth * scale) / 2));
    const top = barHeight + Math.max(0, Math.floor((height - kHeight * scale) / 2));
    canvas.style.width = (kWidth * scale) / ratio + 'px';
    canvas.style.height = (kHeight * scale) / ratio + 'px';
    canvas.style.left = left / ratio + 'px';
    canvas.style.top = top / ratio + 'px';
    textView.style.top = barHeight / ratio + 'px';
    state.placement = { ratio, scale, left, top, width, height };
  }

  // Moving the page to a monitor of another pixel ratio, or zooming, changes
  // the ratio, which a media query of the present ratio notices. A query left
  // from an earlier ratio that fires late only places the canvas once more.
  let watchedRatio = 0;
  function watchRatio() {
    if (window.devicePixelRatio === watchedRatio) return;
    watchedRatio = window.devicePixelRatio;
    const query = window.matchMedia('(resolution: ' + watchedRatio + 'dppx)');
    query.addEventListener('change', onResize, { once: true });
  }

  // Some browsers report a new ratio only a frame or two after the resize it
  // comes with, and send no event for it then: for a few frames after a
  // resize the canvas is placed again before each frame is drawn.
  const kFramesAfterResize = 10;
  let framesToFollow = 0;
  function onResize() {
    place();
    watchRatio();
    const following = framesToFollow > 0;
    framesToFollow = kFramesAfterResize;
    if (!following) window.requestAnimationFrame(followResize);
  }

  function followResize() {
    place();
    watchRatio();
    if (--framesToFollow > 0) window.requestAnimationFrame(followResize);
  }

  function toggleFullScreen() {
    const failed = () => {};
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(failed);
    } else if (document.fullscreenEnabled) {
      document.documentElement.requestFullscreen().catch(failed);
    }
  }

  function toggleTextView() {
    const shown = textView.classList.toggle('visually-hidden') === false;
    textButton.setAttribute('aria-pressed', shown ? 'true' : 'false');
    place();
  }

  function focusScreen() {
    if (state.phase === 'running') canvas.focus({ preventScroll: true });
  }

  function start() {
    state.phase = 'loading';
    state.waiting = false;
    keys = [];
    wake = null;
    document.body.classList.remove('ended', 'failed');
    notice.hidden = true;
    restartButton.hidden = true;
    context.fillStyle = '#000';
    context.fillRect(0, 0, kWidth, kHeight);
    place();
    const module = {
      page: hooks,
      onRuntimeInitialized() {
        program = module;
        state.phase = 'running';
        focusScreen();
      },
      onAbort(reason) { failed(reason); },
    };
    try {
      createLokatrix(module).catch(failed);
    } catch (error) {
      failed(error);
    }
  }

  // What the student reads when the program cannot start here, and can do
  // about it. A page opened from a disk may not fetch lokatrix.wasm beside it,
  // which the single file carries inside.
  function failureNotice() {
    const splitPage = document.querySelector('script[src="lokatrix.js"]') !== null;
    if (splitPage && window.location.protocol === 'file:') {
      return 'A Lokatrix innen nem indul el: lemezről a lokatrix-offline.html fájlt nyissa meg.';
    }
    const singleFile = splitPage ?
        ', vagy nyissa meg a lokatrix-offline.html fájlt (a tanárától kérheti el)' : '';
    return 'A Lokatrix nem indult el ebben a böngészőben. ' +
        'Próbálja meg egy másik, friss böngészőben' + singleFile + '.';
  }

  function failed(reason) {
    if (state.phase === 'failed') return;
    state.phase = 'failed';
    state.waiting = false;
    program = null;
    state.failure = String(reason);
    console.error('Lokatrix did not start:', reason);
    document.body.classList.add('ended', 'failed');
    notice.textContent = failureNotice();
    notice.hidden = false;
    place();
  }

  // Anything thrown or rejected while the program starts ends the start.
  function failedWhileLoading(reason) {
    if (state.phase === 'loading') failed(reason);
  }

  // The canvas's size in device pixels changes with the ratio too, and some
  // browsers tell so before the media query does. Where the browser measures
  // the canvas in device pixels it says so exactly; elsewhere (WebKit) the
  // content box, in CSS pixels, changes with the ratio as well and is turned
  // into device pixels here.
  function watchCanvasSize() {
    if (typeof ResizeObserver !== 'function') return;
    const exact = typeof ResizeObserverEntry === 'function' &&
        'devicePixelContentBoxSize' in ResizeObserverEntry.prototype;
    const box = exact ? 'device-pixel-content-box' : 'content-box';
    new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const ratio = window.devicePixelRatio || 1;
      const size = exact ? entry.devicePixelContentBoxSize[0] : entry.contentBoxSize[0];
      const scale = exact ? 1 : ratio;
      state.canvasSize = {
        box,
        width: Math.round(size.inlineSize * scale),
        height: Math.round(size.blockSize * scale),
      };
      if (state.placement && ratio !== state.placement.ratio) onResize();
    }).observe(canvas, { box });
  }

  // Everything that runs once, as the page is read.
  function setUp() {
    for (let row = 0; row < 30; ++row) {
      const line = document.createElement('p');
      line.hidden = true;
      textLines.appendChild(line);
    }
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('resize', onResize);
    watchCanvasSize();
    document.addEventListener('fullscreenchange', () => {
      document.body.classList.toggle('full-screen', document.fullscreenElement !== null);
      place();
      focusScreen();
    });
    document.addEventListener('click', (event) => {
      if (!(event.target instanceof HTMLButtonElement)) focusScreen();
    });
    // Where the page cannot have the full screen (an iPhone, a frame that
    // may not), the button is left out.
    fullScreenButton.hidden = !document.fullscreenEnabled;
    fullScreenButton.addEventListener('click', () => { toggleFullScreen(); focusScreen(); });
    textButton.addEventListener('click', () => { toggleTextView(); focusScreen(); });
    restartButton.addEventListener('click', start);
    watchRatio();
    if (typeof createLokatrix === 'function') {
      start();
    } else {
      failed(new Error('lokatrix.js did not define createLokatrix'));
    }
  }

  window.addEventListener('error', (event) => { failedWhileLoading(event.error || event.message); });
  window.addEventListener('unhandledrejection', (event) => { failedWhileLoading(event.reason); });
  try {
    setUp();
  } catch (error) {
    failed(error);
  }
})();
