// SPDX-License-Identifier: GPL-2.0-or-later
// A calculation shared by link: an address whose fragment holds the six
// lengths, such as index.html#3;4;10;5;5;5, starts the page typing them as a
// person would, one key whenever the program waits for one with none
// waiting; keys the user presses meanwhile are dropped. The program reads
// the fragment (lokatrix_link_keys) and, once a result is shown, offers the
// link of that calculation (Module.page.showCalculationLink), which the
// "Hivatkozás" button copies. page.js calls the functions returned here.
'use strict';

window.lokatrixShareLink = (function () {
  // The pause before each key typed from the link, so that the class sees
  // the lengths being typed.
  const kTypingPauseMs = 40;

  const button = document.getElementById('link-button');
  const notice = document.getElementById('notice');
  const canvas = document.getElementById('screen');

  // What the tests read: the keys of the link not yet typed, how many have
  // been typed, and the calculation offered as a link.
  const state = { keysLeft: 0, keysTyped: 0, offered: '' };
  let keys = [];
  // The fragment is read once, when the page is opened: a restart, or a
  // fragment changed without a reload, types nothing.
  let fragmentRead = false;
  let pending = null;

  function show(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // Calls one of the program's text exports with a text of any length.
  function callWithText(program, exported, text) {
    const size = program.lengthBytesUTF8(text) + 1;
    const at = program._malloc(size);
    try {
      program.stringToUTF8(text, at, size);
      return program.UTF8ToString(exported(at));
    } finally {
      program._free(at);
    }
  }

  // Reads the fragment of the address the page was opened at, once.
  function read(program) {
    if (fragmentRead) return;
    fragmentRead = true;
    const fragment = window.location.hash.replace(/^#/, '');
    if (fragment === '') return;
    const typed = callWithText(program, program._lokatrix_link_keys, fragment);
    if (typed === '') {
      show(callWithText(program, program._lokatrix_link_problem, fragment));
      return;
    }
    // The program's keys hold a character's code in bits 8-15.
    keys = Array.from(typed, (character) => character.charCodeAt(0) << 8);
    state.keysLeft = keys.length;
  }

  // The program waits for a key with none waiting: the link's next key, if
  // any is left, is handed over with give after a pause.
  function typeWhileWaiting(give) {
    if (keys.length === 0 || pending !== null) return;
    pending = window.setTimeout(() => {
      pending = null;
      const key = keys.shift();
      state.keysLeft = keys.length;
      ++state.keysTyped;
      give(key);
    }, kTypingPauseMs);
  }

  // True while the link is being typed: the user's keys are dropped.
  function typing() {
    return keys.length > 0;
  }

  // Stops typing, for a program that ended or started anew.
  function stop() {
    if (pending !== null) window.clearTimeout(pending);
    pending = null;
    keys = [];
    state.keysLeft = 0;
  }

  // The program shows a result whose lengths are fragment, or no result
  // when fragment is empty.
  function offer(fragment) {
    state.offered = fragment;
    button.hidden = fragment === '';
  }

  function linkOfCalculation() {
    return window.location.href.replace(/#.*$/, '') + '#' + state.offered;
  }

  async function copyLink() {
    const link = linkOfCalculation();
    // Inside another page's frame the address bar is that page's.
    if (window.self === window.top) {
      try {
        window.history.replaceState(window.history.state, '', link);
      } catch (error) {
        // An address that may not be changed keeps the one it has.
      }
    }
    try {
      await navigator.clipboard.writeText(link);
      show('A hivatkozás a vágólapra került.');
    } catch (error) {
      show('A hivatkozás: ' + link);
    }
  }

  button.addEventListener('click', () => {
    copyLink();
    canvas.focus({ preventScroll: true });
  });

  return { state, read, typeWhileWaiting, typing, stop, offer };
})();
