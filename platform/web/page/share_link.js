// SPDX-License-Identifier: GPL-2.0-or-later
// A calculation shared by link: an address whose fragment holds the six
// lengths, such as index.html#3;4;10;5;5;5, starts the page typing them as a
// person would, one key whenever the program waits for one with none
// waiting; keys the user presses meanwhile are dropped. The program reads
// the fragment as the browser gives it, escapes and all (lokatrix_link_keys)
// and, once a result is shown, offers the link of that calculation
// (Module.page.showCalculationLink), which the "Hivatkozás" button copies.
// Opened from a disk, the page has no address another computer could open:
// the button gives the school's address of the page if the build was given
// one (the meta tag lokatrix-address), and else says why there is no link.
// page.js calls the functions returned here.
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
  // The fragment the next start reads: the one the page was opened at, then
  // only one that a new link brought (page.js); a restart types nothing.
  let toRead = window.location.hash.replace(/^#/, '');
  // The addresses the page has written or read itself, whose fragments start
  // nothing when the history comes back to them.
  const known = new Set([window.location.href]);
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

  // Reads the fragment of the address the page was opened at, or of the new
  // link, once.
  function read(program) {
    const fragment = toRead;
    toRead = '';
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

  // The fragment of an address the history has just come to, or null where
  // it holds none or the page wrote or read it itself.
  function newFragment() {
    const address = window.location.href;
    const fragment = window.location.hash.replace(/^#/, '');
    if (known.has(address) || fragment === '') return null;
    known.add(address);
    return fragment;
  }

  function readNext(fragment) {
    toRead = fragment;
  }

  function wrote(address) {
    known.add(address);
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

  // The address of the page on its web server, '' where there is none.
  function pageAddress() {
    if (/^https?:$/.test(window.location.protocol)) return window.location.href;
    const meta = document.querySelector('meta[name="lokatrix-address"]');
    const given = meta === null ? '' : meta.content;
    return /^https?:\/\//.test(given) ? given : '';
  }

  async function copyLink() {
    const address = pageAddress();
    if (address === '') {
      show('Hivatkozás csak webszerverről megnyitott oldalról készülhet: ' +
          'ezt a fájlt más nem tudja megnyitni.');
      return;
    }
    const link = address.replace(/#.*$/, '') + '#' + state.offered;
    // Inside another page's frame the address bar is that page's; from a
    // disk it stays the file's own.
    if (window.self === window.top && link.startsWith(window.location.origin + '/')) {
      try {
        window.history.replaceState(window.history.state, '', link);
        known.add(window.location.href);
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

  return { state, read, typeWhileWaiting, typing, stop, offer, newFragment, readNext, wrote };
})();
