// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps this build of the page for use without the network: the service
// worker (service_worker.js) caches the page's own files, and is asked for a
// new build at every visit, however short. A new build the worker has
// fetched whole is offered in the toolbar; it is taken at the next load, or
// at once when the user asks, never under a calculation in progress.
// Browsers allow a worker only on https and on this computer's own
// addresses; where one cannot register (a frame whose storage is blocked, a
// private window, a page opened from a disk) the page runs as it is. The
// single file, for a disk, leaves this script out.
'use strict';

(function () {
  const offerButton = document.getElementById('update-button');

  // The switch is made when no other window runs this build, and the page
  // loads again into the new one; otherwise, the page's choice.
  function askToSwitch(otherwise) {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => {
      if (event.data) {
        navigator.serviceWorker.addEventListener('controllerchange', () => window.location.reload());
      } else {
        otherwise();
      }
    };
    navigator.serviceWorker.controller.postMessage('switch', [channel.port2]);
  }

  function offer() {
    if (offerButton === null) return;
    offerButton.hidden = false;
    offerButton.onclick = () => askToSwitch(() => window.location.reload());
  }

  // A new build is one this page did not come from: a worker installed
  // while an older one answers the page.
  function watch(registration) {
    if (navigator.serviceWorker.controller === null) return;
    // One waiting from an earlier visit is taken as the page opens, before
    // anyone has typed (a browser may keep a left page, which holds it).
    if (registration.waiting !== null) askToSwitch(offer);
    // The browser may have begun one before this page asked.
    const follow = (worker) => worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') offer();
    });
    if (registration.installing !== null) follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
  }

  function register() {
    try {
      navigator.serviceWorker.register('service_worker.js').then((registration) => {
        watch(registration);
        return registration.update();
      }).catch(() => {});
    } catch (error) {
      // A frame without storage may not even ask.
    }
  }

  if (!window.isSecureContext || !/^https?:$/.test(window.location.protocol)) return;
  if (!('serviceWorker' in navigator)) return;
  // A page from the cache asks at once; a first visit leaves the network to
  // the page until it has loaded.
  if (navigator.serviceWorker.controller !== null || document.readyState === 'complete') {
    register();
  } else {
    window.addEventListener('load', register, { once: true });
  }
})();
