// SPDX-License-Identifier: GPL-2.0-or-later
// The floor page's one picture, put on its canvas at load and at each key;
// window.lokatrixPage says what the page's own does, for the same scripts
// to read: when the first frame came, and that the page waits for a key.
'use strict';

(function () {
  const context = document.getElementById('screen').getContext('2d', { alpha: false });
  const picture = new ImageData(640, 480);
  const state = { firstFrameMs: null, waiting: true, frames: 0 };
  window.lokatrixPage = state;

  function present() {
    context.putImageData(picture, 0, 0);
    if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
    ++state.frames;
  }

  window.addEventListener('keydown', present);
  present();
})();
