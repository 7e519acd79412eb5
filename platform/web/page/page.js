// SPDX-License-Identifier: GPL-2.0-or-later
// The page around Lokatrix: offers the program the space for its picture in
// device pixels and shows the canvas it draws one to one, hands keydown
// events and keypad taps to the program, and offers the keypad, full
// screen, the text view and a restart once the program has ended. It helps
// a student along: a line of help until the first key, a hint where a key
// after a result starts nothing, a second tap asked for the keypad's Esc,
// and a question before Back or a new link drops a calculation under way.
// The program calls the functions of `hooks` (Module.page) from
// platform/web/web_page.cpp.
'use strict';

(function () {
  // What the program's keydown mapping answers, in bits 16 and up.
  const kLeaveToBrowser = 0;
  const kToggleFullScreen = 2;
  const kShift = 1;
  // The program's key codes (bits 8-15 of a key) of the final key choice.
  const kNextKeys = [0x49, 0x69, 0x1B];
  // How long the keypad's Esc waits for its second tap.
  const kEscConfirmMs = 3000;
  const kNewCalculationHint = 'Új számításhoz nyomd meg az I betűt.';

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const pictureArea = document.getElementById('picture-area');
  const notice = document.getElementById('notice');
  const help = document.getElementById('help');
  const menuButton = document.getElementById('menu-button');
  const actions = document.getElementById('actions');
  const ask = document.getElementById('ask');
  const escKey = document.getElementById('key-esc');
  const restartButton = document.getElementById('restart');
  const fullScreenButton = document.getElementById('full-screen');
  const keypadButton = document.getElementById('keypad-button');
  const keypad = document.getElementById('keypad');
  const textButton = document.getElementById('text-button');
  const textView = document.getElementById('text-view');
  const textLines = document.getElementById('text-lines');
  const spokenLines = document.getElementById('spoken-lines');

  // What the tests and the benchmark read: the program's phase ('loading',
  // 'running', 'ended', 'failed'), whether it waits for a key with none
  // waiting and how often it began such a wait, the frames put on the
  // canvas, when the first one came, where the picture is placed and the
  // space it was placed in (device pixels), and how many keys were given.
  // The canvas's size as the browser measured it last (device pixels) with
  // the box it was measured by, and why the start failed, are there too, and
  // whether a result is on the screen and its lengths were invalid, as the
  // program says.
  const state = {
    phase: 'loading', waiting: false, waits: 0, frames: 0, firstFrameMs: null, placement: null,
    space: null, keysGiven: 0, keypadShown: false, canvasSize: null, failure: null,
    resultShown: false, resultInvalid: false, guarded: false, asking: '',
  };
  window.lokatrixPage = state;
  // Types a calculation given in the address (share_link.js).
  const link = window.lokatrixShareLink;
  state.link = link.state;
  // The steps and the printout (print.js).
  const printout = window.lokatrixPrint;
  state.print = printout.state;
  // The spatial view beside the screen (spatial_view.js).
  const spatialView = window.lokatrixSpatialView;
  state.view = spatialView.state;

  let keys = [];
  let program = null;
  let focusAtFirstFrame = false;
  // The keys given before the calculation on the screen began.
  let keysBeforeCalculation = 0;
  // The space for the picture: its top left corner in device pixels of the
  // page, its size, and the ratio and CSS corner it was measured at.
  let space = null;

  const hooks = {
    pictureSpace() {
      return space;
    },
    placeCanvas(left, top, width, height, whole, scale) {
      const ratio = space.ratio;
      coverSpace();
      canvas.classList.add('placed');
      state.placement = {
        ratio, left: space.left + left, top: space.top + top, width, height, whole, scale,
      };
    },
    present(pixels, width, height, left, top, right, bottom) {
      context.putImageData(new ImageData(pixels, width, height), 0, 0, left, top, right - left,
          bottom - top);
      if (state.frames === 0) state.firstFrameMs = performance.now();
      ++state.frames;
      if (focusAtFirstFrame) {
        focusAtFirstFrame = false;
        focusScreen();
      }
    },
    showPanelText(shown, spoken) {
      const changed = showLines(textLines, shown);
      showLines(spokenLines, spoken);
      if (changed.length > 0 && !textView.hidden) scrollTextViewTo(changed);
    },
    takeKey() {
      return keys.length > 0 ? keys.shift() : -1;
    },
    // The program has returned to the browser to wait for a key; the next
    // key given resumes it.
    awaitKey() {
      state.waiting = true;
      ++state.waits;
      link.typeWhileWaiting(giveKey);
    },
    // The fragment of the result shown, or '' when none is.
    showCalculationLink(fragment) {
      link.offer(fragment);
    },
    // The result on the screen as the program tells it: whether one is
    // shown (the hint's sign of a result, until a new calculation begins),
    // whether its lengths were invalid, its panel rows and its steps.
    showResult(shown, invalid, lines, steps) {
      const wasShown = state.resultShown;
      state.resultShown = shown;
      state.resultInvalid = shown && invalid;
      if (wasShown && !shown) calculationBegins();
      printout.showResult(shown ? lines : '', steps);
    },
    viewChanged(description) {
      spatialView.changed(description);
    },
    programEnded() {
      state.phase = 'ended';
      state.waiting = false;
      program = null;
      link.stop();
      printout.attach(null);
      spatialView.attach(null);
      document.body.classList.add('ended');
      say('A program véget ért.');
      restartButton.hidden = false;
      restartButton.focus();
    },
  };

  // The canvas is the space's size in device pixels, black until drawn.
  function coverSpace() {
    const ratio = space.ratio;
    canvas.width = space.width;
    canvas.height = space.height;
    canvas.style.width = space.width / ratio + 'px';
    canvas.style.height = space.height / ratio + 'px';
    canvas.style.left = space.left / ratio - space.cssLeft + 'px';
    canvas.style.top = space.top / ratio - space.cssTop + 'px';
  }

  // Each row of the panel keeps its paragraph, so that only a changed row
  // is read again. Returns the rows shown that changed.
  function showLines(holder, text) {
    const lines = text.split('\n');
    const changed = [];
    for (let row = 0; row < holder.children.length; ++row) {
      const line = holder.children[row];
      const shown = lines[row] || '';
      if (line.textContent === shown) continue;
      line.textContent = shown;
      line.hidden = shown === '';
      if (shown !== '') changed.push(line);
    }
    return changed;
  }

  // The text view, where it is shorter than the panel (a phone), shows what
  // changed: down to the last changed row, and from the first one.
  function scrollTextViewTo(lines) {
    const first = lines[0];
    const last = lines[lines.length - 1];
    const bottom = last.offsetTop + last.offsetHeight;
    if (bottom > textView.scrollTop + textView.clientHeight) {
      textView.scrollTop = bottom - textView.clientHeight;
    }
    if (first.offsetTop < textView.scrollTop) textView.scrollTop = first.offsetTop;
  }

  // The bar's notice, which hides the help while it shows.
  function say(text) {
    notice.textContent = text;
    notice.hidden = text === '';
  }

  // Takes back a notice, if it is still the one shown.
  function unsay(text) {
    if (notice.textContent === text) say('');
  }

  function calculationBegins() {
    keysBeforeCalculation = state.keysGiven;
    unsay(kNewCalculationHint);
  }

  // A student has typed part of a calculation, which a restart would drop.
  function calculationUnderWay() {
    return state.phase === 'running' && !state.resultShown &&
        state.keysGiven > keysBeforeCalculation;
  }

  function modifiersOf(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (event.metaKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
  }

  // Asks the program's key mapping, with the texts on its stack.
  function meaningOfKey(key, code, modifiers) {
    const stack = program.stackSave();
    try {
      const texts = [key, code].map((text) => {
        const size = program.lengthBytesUTF8(text) + 1;
        const at = program.stackAlloc(size);
        program.stringToUTF8(text, at, size);
        return at;
      });
      return program._lokatrix_meaning_of_key_down(texts[0], texts[1], modifiers);
    } finally {
      program.stackRestore(stack);
    }
  }

  // Puts a key of the program into its queue and resumes it if it waits;
  // it runs up to its next wait before this returns.
  function giveKey(key) {
    if (state.keysGiven === keysBeforeCalculation) guardHistory();
    help.hidden = true;
    if (state.resultShown && !kNextKeys.includes(key >> 8)) say(kNewCalculationHint);
    keys.push(key);
    ++state.keysGiven;
    if (state.waiting) {
      state.waiting = false;
      program._lokatrix_keys_given();
    }
  }

  function onKeyDown(event) {
    if (event.key === 'Tab') document.body.classList.add('keyboard-focus');
    if (event.key === 'Escape' && menuOpen()) {
      event.preventDefault();
      showMenu(false);
      return;
    }
    if (program === null || event.isComposing || ask.open) return;
    // A button keeps the keys that press it.
    const onButton = event.target instanceof HTMLButtonElement;
    if (onButton && (event.key === 'Enter' || event.key === ' ')) return;
    const meaning = meaningOfKey(event.key, event.code, modifiersOf(event));
    const action = meaning >> 16;
    if (action === kLeaveToBrowser) return;
    event.preventDefault();
    if (action === kToggleFullScreen) {
      if (!event.repeat) toggleFullScreen();
      return;
    }
    // While a link is typed its keys are the only ones the program gets.
    if (link.typing()) return;
    giveKey(meaning & 0xFFFF);
  }

  // A keypad button is the keydown of the key it names, read by the same
  // mapping, so that the program cannot tell a tap from a key.
  function onKeypadClick(event) {
    const button = event.target.closest('button[data-key]');
    if (button === null || program === null || link.typing()) return;
    if (button === escKey && !confirmEsc()) return;
    const modifiers = button.hasAttribute('data-shift') ? kShift : 0;
    const meaning = meaningOfKey(button.dataset.key, button.dataset.code, modifiers);
    if (meaning >> 16 !== kLeaveToBrowser) giveKey(meaning & 0xFFFF);
  }

  // The smallest number of device pixels that is a whole number of the
  // 64ths of a CSS pixel that browsers lay pages out in: a canvas whose
  // edges lie on such steps is shown one to one, where one a fraction off
  // would be resampled.
  function layoutStepOf(ratio) {
    for (let step = 1; step <= 64; ++step) {
      const units = step * 64 / ratio;
      if (Math.abs(units - Math.round(units)) < 1e-6) return step;
    }
    return 1;
  }

  // The space for the picture in whole device pixels: those wholly inside
  // the picture's area, from layout step to layout step.
  function measureSpace() {
    const ratio = window.devicePixelRatio || 1;
    const step = layoutStepOf(ratio);
    const area = pictureArea.getBoundingClientRect();
    const left = Math.ceil(area.left * ratio / step - 1e-6) * step;
    const top = Math.ceil(area.top * ratio / step - 1e-6) * step;
    const right = Math.floor(area.right * ratio / step + 1e-6) * step;
    const bottom = Math.floor(area.bottom * ratio / step + 1e-6) * step;
    return {
      ratio, left, top, width: Math.max(1, right - left), height: Math.max(1, bottom - top),
      cssLeft: area.left, cssTop: area.top,
    };
  }

  // Measures the space again and, when it changed, has the program place
  // and draw the picture in it.
  function place() {
    const next = measureSpace();
    const same = space !== null && ['ratio', 'left', 'top', 'width', 'height'].every(
        (name) => space[name] === next[name]);
    if (same) return;
    space = next;
    state.space = { ratio: next.ratio, left: next.left, top: next.top, width: next.width,
      height: next.height };
    if (program !== null) {
      program._lokatrix_fit_picture(space.width, space.height);
    } else if (state.phase !== 'loading') {
      // The ended program's cleared screen: black wherever the space is now.
      coverSpace();
    }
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

  // The keypad's Esc, a tap away from the digits, ends the program only at a
  // second tap within a few seconds: true at that second tap.
  let escArmed = null;
  function confirmEsc() {
    if (escArmed !== null) {
      disarmEsc();
      return true;
    }
    escKey.classList.add('armed');
    say('Kilépéshez koppints újra az Esc-re.');
    escArmed = window.setTimeout(disarmEsc, kEscConfirmMs);
    return false;
  }

  function disarmEsc() {
    if (escArmed !== null) window.clearTimeout(escArmed);
    escArmed = null;
    escKey.classList.remove('armed');
    unsay('Kilépéshez koppints újra az Esc-re.');
  }

  // Asks the student a question in the page's own dialog, which keeps the
  // program's keys while it is open; yes() runs on the first answer.
  let answerYes = null;
  function askFirst(question, yesText, noText, yes) {
    document.getElementById('ask-text').textContent = question;
    document.getElementById('ask-yes').textContent = yesText;
    document.getElementById('ask-no').textContent = noText;
    answerYes = yes;
    state.asking = question;
    if (!ask.open) ask.showModal();
  }

  function answer(agreed) {
    const yes = answerYes;
    answerYes = null;
    state.asking = '';
    if (ask.open) ask.close();
    focusScreen();
    if (agreed && yes !== null) yes();
  }

  // Android's Back button, and the browser's: one entry of the history is
  // the page's own, pushed at the first key of a calculation, so that Back
  // asks once before it leaves. Not inside another page's frame, whose
  // history is that page's.
  let addressBelowGuard = null;
  function guardHistory() {
    if (state.guarded || window.self !== window.top) return;
    addressBelowGuard = window.location.href;
    try {
      window.history.pushState({ lokatrixGuard: true }, '');
      link.wrote(window.location.href);
      state.guarded = true;
    } catch (error) {
      // A page whose history may not be written leaves as it would.
    }
  }

  function onPopState(event) {
    if (event.state && event.state.lokatrixGuard) {
      state.guarded = true;
      return;
    }
    if (!state.guarded) return;
    // A new fragment is a new entry too, above the guard, which hashchange
    // takes care of; the next calculation guards it.
    if (window.location.href !== addressBelowGuard) {
      state.guarded = false;
      return;
    }
    state.guarded = false;
    askFirst('Kilépsz a Lokatrixból? A számításod elvész.', 'Kilépek', 'Maradok', leave);
    ask.addEventListener('close', stayUnlessLeaving, { once: true });
  }

  // "Maradok", or the dialog closed without an answer: Back asks again.
  function stayUnlessLeaving() {
    if (!leaving) guardHistory();
  }

  // Back once more; where the page is the first entry, nothing is left to
  // go back to, and the browser's own Back then closes it.
  let leaving = false;
  function leave() {
    leaving = true;
    window.history.back();
    window.setTimeout(() => {
      leaving = false;
      say('A kilépéshez nyomd meg még egyszer a Vissza gombot.');
    }, 500);
  }

  // A link opened in the same tab changes only the fragment: its
  // calculation starts anew, once the student agrees to drop one under way.
  function onHashChange() {
    const fragment = link.newFragment();
    if (fragment === null) return;
    const begin = () => {
      link.readNext(fragment);
      abandon();
      start();
    };
    if (calculationUnderWay()) {
      askFirst('Új számítás a hivatkozásból? A mostani számításod elvész.', 'Új számítás',
          'Maradok', begin);
    } else {
      begin();
    }
  }

  // The running program is left where it waits, and never resumed again.
  function abandon() {
    program = null;
    state.waiting = false;
    link.stop();
    printout.attach(null);
  }

  function menuOpen() {
    return document.body.classList.contains('menu-open');
  }

  function showMenu(open) {
    document.body.classList.toggle('menu-open', open);
    menuButton.setAttribute('aria-expanded', open ? 'true' : 'false');
  }

  // Full screen where the browser offers it; where it has none (an iPhone)
  // the button is left out. Inside a frame that does not allow it the
  // button says so (embedding.js).
  function offerFullScreen() {
    const offered = document.fullscreenEnabled === true &&
        typeof document.documentElement.requestFullscreen === 'function';
    if (!offered && window.self === window.top) fullScreenButton.hidden = true;
  }

  function toggleFullScreen() {
    const failed = () => {};
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(failed);
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(failed);
    }
  }

  function toggleTextView() {
    textView.hidden = !textView.hidden;
    textButton.setAttribute('aria-pressed', textView.hidden ? 'false' : 'true');
    place();
  }

  // Shown by itself on a touch screen (by the style) or at the first touch,
  // until the user shows or hides it.
  let keypadChosen = false;
  function keypadShown() {
    return getComputedStyle(keypad).display !== 'none';
  }

  function showKeypad(shown) {
    document.body.classList.toggle('keypad-shown', shown);
    document.body.classList.toggle('keypad-hidden', !shown);
    noteKeypad();
  }

  function noteKeypad() {
    state.keypadShown = keypadShown();
    keypadButton.setAttribute('aria-pressed', state.keypadShown ? 'true' : 'false');
    place();
  }

  function onFirstTouch() {
    if (!keypadChosen) showKeypad(true);
  }

  function focusScreen() {
    if (state.phase === 'running') canvas.focus({ preventScroll: true });
  }

  function start() {
    state.phase = 'loading';
    state.waiting = false;
    state.resultShown = false;
    state.resultInvalid = false;
    keys = [];
    keysBeforeCalculation = state.keysGiven;
    disarmEsc();
    document.body.classList.remove('ended', 'failed');
    say('');
    restartButton.hidden = true;
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    place();
    focusAtFirstFrame = true;
    const module = {
      page: hooks,
      onRuntimeInitialized() {
        program = module;
        state.phase = 'running';
        link.read(program);
        printout.attach(program);
        spatialView.attach(program);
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
  // about it. A page opened from a disk may not fetch lokatrix.wasm beside
  // it, which the single file carries inside.
  function failureNotice() {
    const splitPage = document.querySelector('script[src="lokatrix.js"]') !== null;
    if (splitPage && window.location.protocol === 'file:') {
      return 'A Lokatrix innen nem indul el: lemezről a lokatrix-offline.html fájlt nyisd meg.';
    }
    const singleFile = splitPage ?
        ', vagy nyisd meg a lokatrix-offline.html fájlt (a tanárodtól kérheted el)' : '';
    return 'A Lokatrix nem indult el ebben a böngészőben. ' +
        'Próbáld meg egy másik, friss böngészőben' + singleFile + '.';
  }

  function failed(reason) {
    if (state.phase === 'failed') return;
    if (window.lokatrixSwitching) {
      window.lokatrixSwitching.failed = () => failed(reason);
      return;
    }
    state.phase = 'failed';
    state.waiting = false;
    state.failure = String(reason);
    console.error('Lokatrix did not start:', reason);
    program = null;
    link.stop();
    printout.attach(null);
    document.body.classList.add('ended', 'failed');
    say(failureNotice());
  }

  // Anything thrown or rejected while the program starts ends the start.
  function failedWhileLoading(reason) {
    if (state.phase === 'loading') failed(reason);
  }

  // The canvas's size in device pixels changes with the ratio, and some
  // browsers tell so before the media query does. Where the browser measures
  // the canvas in device pixels it says so exactly; elsewhere (WebKit, which
  // rejects that box) the content box, in CSS pixels, changes with the ratio
  // as well and is turned into device pixels here.
  function watchCanvasSize() {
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
      if (space && ratio !== space.ratio) onResize();
    }).observe(canvas, { box });
  }

  // Everything that runs once, as the page is read.
  function setUp() {
    for (const holder of [textLines, spokenLines]) {
      for (let row = 0; row < 30; ++row) {
        const line = document.createElement('p');
        line.hidden = true;
        holder.appendChild(line);
      }
    }
    noteKeypad();
    window.matchMedia('(pointer: coarse)').addEventListener('change', noteKeypad);
    window.addEventListener('touchstart', onFirstTouch, { once: true, passive: true });
    window.addEventListener('keydown', onKeyDown);
    // A pointer's focus shows no ring; a Tab's does.
    window.addEventListener('pointerdown', () => {
      document.body.classList.remove('keyboard-focus');
    }, { capture: true, passive: true });
    window.addEventListener('popstate', onPopState);
    window.addEventListener('hashchange', onHashChange);
    document.getElementById('ask-yes').addEventListener('click', () => answer(true));
    document.getElementById('ask-no').addEventListener('click', () => answer(false));
    ask.addEventListener('cancel', () => { answerYes = null; state.asking = ''; focusScreen(); });
    menuButton.addEventListener('click', () => showMenu(!menuOpen()));
    // A choice in the menu, or a tap anywhere else, closes it.
    document.addEventListener('click', (event) => {
      if (menuOpen() && event.target !== menuButton && event.target !== actions) showMenu(false);
    }, { capture: true });
    offerFullScreen();
    window.addEventListener('resize', onResize);
    // The space changes with the bar, the keypad and the text view.
    if (typeof ResizeObserver === 'function') {
      const follow = new ResizeObserver(() => place());
      follow.observe(pictureArea);
      // Upright, the picture keeps its size when the bar wraps to another
      // row and only moves down: the bar's own size tells.
      follow.observe(document.getElementById('toolbar'));
      watchCanvasSize();
    }
    document.addEventListener('fullscreenchange', () => {
      document.body.classList.toggle('full-screen', document.fullscreenElement !== null);
      place();
      focusScreen();
    });
    // The spatial view keeps the focus it is given, for its own keys.
    document.addEventListener('click', (event) => {
      const inView = event.target instanceof Element && event.target.closest('#spatial-view');
      if (!(event.target instanceof HTMLButtonElement) && !inView) focusScreen();
    });
    // Keypad buttons never take the focus: it stays where the keys go.
    keypad.addEventListener('mousedown', (event) => event.preventDefault());
    keypad.addEventListener('click', onKeypadClick);
    keypadButton.addEventListener('click', () => {
      keypadChosen = true;
      showKeypad(!keypadShown());
      focusScreen();
    });
    fullScreenButton.addEventListener('click', () => { toggleFullScreen(); focusScreen(); });
    textButton.addEventListener('click', () => { toggleTextView(); focusScreen(); });
    // The spatial view's button (spatial_view.js) leaves the keys with the screen.
    document.getElementById('view-button').addEventListener('click', focusScreen);
    restartButton.addEventListener('click', start);
    watchRatio();
    place();
  }

  // The program's script is deferred, or inline after this one in the page
  // made into one file: it has run when the document has been read.
  function begin() {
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
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', begin);
    } else {
      begin();
    }
  } catch (error) {
    failed(error);
  }
})();
