// SPDX-License-Identifier: GPL-2.0-or-later
// The spatial view ("Térbeli nézet") in a second canvas beside the screen:
// the program draws it (lokatrix_view_draw in platform/web/view_page.cpp),
// this script only hands it the input that turns and zooms it and puts its
// pixels on the canvas, and only on input or a change of the calculation.
// A mouse drag turns it; on touch a tap makes it active and a one-finger
// drag then turns it, so that a touch that is not meant for it scrolls the
// page; wheel and pinch zoom; arrow keys and + / - turn and zoom it while it
// has the focus, and no key it takes reaches the program. page.js calls the
// functions returned here.
'use strict';

window.lokatrixSpatialView = (function () {
  // Degrees an arrow key turns, and how much a key, a wheel step zooms.
  const kKeyDegrees = 5;
  const kDegreesPerCssPixel = 0.5;
  const kKeyZoom = 1.25;
  const kWheelZoomPerPixel = 0.002;

  const button = document.getElementById('view-button');
  const section = document.getElementById('spatial-view');
  const canvas = document.getElementById('view-canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const viewText = document.getElementById('view-text');
  const description = document.getElementById('view-description');
  const spokenView = document.getElementById('spoken-view');
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

  // What the tests and the benchmark read: whether the view is shown and
  // active for touch, the frames drawn, the angles of the last one, and the
  // time the program took to draw it and the whole frame took (ms).
  const state = {
    shown: false, active: false, frames: 0, yaw: null, pitch: null, zoom: null,
    renderMs: null, frameMs: null, description: '',
  };
  let program = null;
  let frameAsked = false;
  let inputAt = null;

  function now() { return performance.now(); }

  // One frame at the next animation frame, however many inputs came.
  function redraw() {
    if (!state.shown || frameAsked) return;
    frameAsked = true;
    window.requestAnimationFrame(draw);
  }

  function draw() {
    frameAsked = false;
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const width = Math.max(16, Math.round(box.width * ratio));
    const height = Math.max(16, Math.round(box.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (program === null) {
      context.fillStyle = '#000';
      context.fillRect(0, 0, width, height);
      return;
    }
    const start = now();
    const at = program._lokatrix_view_draw(width, height, start);
    const pixels = new Uint8ClampedArray(program.HEAPU8.buffer, at, width * height * 4);
    state.renderMs = now() - start;
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    const angles = new Float64Array(program.HEAPU8.buffer, program._lokatrix_view_angles(), 3);
    [state.yaw, state.pitch, state.zoom] = angles;
    ++state.frames;
    const began = inputAt !== null ? inputAt : start;
    inputAt = null;
    // The frame is on the screen once the browser has composited it.
    window.requestAnimationFrame(() => { state.frameMs = now() - began; });
    // Asked of the time this frame was drawn for: a frame drawn just before
    // the turn's end is followed by the one at its end.
    if (program._lokatrix_view_moving(start)) redraw();
  }

  function turn(dx, dy) {
    if (program === null) return;
    if (inputAt === null) inputAt = now();
    program._lokatrix_view_turn(dx, dy, now());
    redraw();
  }

  function zoom(factor) {
    if (program === null) return;
    program._lokatrix_view_zoom(factor, now());
    redraw();
  }

  function setView(which) {
    if (program === null) return;
    program._lokatrix_view_set(which, now(), reducedMotion.matches ? 1 : 0);
    redraw();
  }

  function show(shown) {
    state.shown = shown;
    section.hidden = !shown;
    viewText.hidden = !shown;
    document.body.classList.toggle('view-shown', shown);
    button.setAttribute('aria-pressed', shown ? 'true' : 'false');
    if (!shown) activate(false);
    redraw();
  }

  function activate(active) {
    state.active = active;
    canvas.classList.toggle('active', active);
  }

  // Pointers down on the canvas, by id, where they were last.
  const pointers = new Map();
  let tapStart = null;

  function onPointerDown(event) {
    if (event.pointerType === 'touch' && !state.active) {
      tapStart = { x: event.clientX, y: event.clientY };
      return;
    }
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    canvas.setPointerCapture(event.pointerId);
    canvas.focus({ preventScroll: true });
    event.preventDefault();
  }

  function spread() {
    const [a, b] = [...pointers.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  }

  function onPointerMove(event) {
    const last = pointers.get(event.pointerId);
    if (last === undefined) return;
    const before = pointers.size === 2 ? spread() : 0;
    const moved = { x: event.clientX, y: event.clientY };
    pointers.set(event.pointerId, moved);
    if (pointers.size === 1) {
      turn(moved.x - last.x, moved.y - last.y);
    } else if (pointers.size === 2 && before > 0) {
      zoom(spread() / before);
    }
    event.preventDefault();
  }

  function onPointerUp(event) {
    pointers.delete(event.pointerId);
    if (tapStart !== null && event.pointerType === 'touch') {
      const still = Math.hypot(event.clientX - tapStart.x, event.clientY - tapStart.y) < 10;
      tapStart = null;
      if (still) activate(true);
    }
  }

  // A touch elsewhere on the page leaves the view to scroll again.
  function onPointerDownAnywhere(event) {
    if (state.active && event.pointerType === 'touch' && !section.contains(event.target)) {
      activate(false);
    }
  }

  const kKeys = {
    ArrowLeft: () => turn(-kKeyDegrees / kDegreesPerCssPixel, 0),
    ArrowRight: () => turn(kKeyDegrees / kDegreesPerCssPixel, 0),
    ArrowUp: () => turn(0, -kKeyDegrees / kDegreesPerCssPixel),
    ArrowDown: () => turn(0, kKeyDegrees / kDegreesPerCssPixel),
    '+': () => zoom(kKeyZoom),
    '=': () => zoom(kKeyZoom),
    '-': () => zoom(1 / kKeyZoom),
    '−': () => zoom(1 / kKeyZoom),
  };

  // The view's keys stop here, before page.js hands keys to the program.
  function onKeyDown(event) {
    const action = kKeys[event.key];
    if (action === undefined || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    event.stopPropagation();
    action();
  }

  function onWheel(event) {
    event.preventDefault();
    const pixels = event.deltaMode === 1 ? event.deltaY * 16 : event.deltaY;
    zoom(Math.exp(-pixels * kWheelZoomPerPixel));
  }

  function setUp() {
    button.addEventListener('click', () => show(!state.shown));
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', onPointerUp);
    canvas.addEventListener('keydown', onKeyDown);
    canvas.addEventListener('wheel', onWheel, { passive: false });
    document.addEventListener('pointerdown', onPointerDownAnywhere);
    for (const setButton of section.querySelectorAll('button[data-view]')) {
      setButton.addEventListener('click', () => {
        setView(Number(setButton.dataset.view));
        canvas.focus({ preventScroll: true });
      });
    }
    if (typeof ResizeObserver === 'function') new ResizeObserver(redraw).observe(canvas);
  }

  setUp();

  return {
    state,
    // Once it has ended the view goes with the screen, and its button with
    // it until the restart.
    attach(running) {
      program = running;
      button.hidden = running === null;
      if (running === null) {
        this.changed('');
        show(false);
      }
      redraw();
    },
    // The calculation has changed; description tells the view in words.
    changed(text) {
      state.description = text;
      if (description.textContent !== text) description.textContent = text;
      if (spokenView.textContent !== text) spokenView.textContent = text;
      redraw();
    },
  };
})();
