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
  // A browser that blocks the page's storage may refuse even to say.
  let workers = null;
  try {
    workers = window.isSecureContext && /^https?:$/.test(window.location.protocol) &&
        navigator.serviceWorker;
  } catch (error) {
    return;
  }
  const reload = () => window.location.reload();

  // The switch is made when no other window runs this build, and the page
  // loads again into the new one as soon as that answers it (which may be
  // before the answer comes); otherwise, the page's choice.
  function askToSwitch(otherwise) {
    const channel = new MessageChannel();
    workers.addEventListener('controllerchange', reload);
    channel.port1.onmessage = (event) => {
      if (event.data) return;
      workers.removeEventListener('controllerchange', reload);
      otherwise();
    };
    workers.controller.postMessage('switch', [channel.port2]);
  }

  function offer() {
    if (offerButton === null) return;
    offerButton.hidden = false;
    offerButton.onclick = () => askToSwitch(reload);
  }

  // A new build is one this page did not come from: a worker installed
  // while an older one answers the page. It is offered.
  function watch(registration) {
    if (workers.controller === null) return;
    if (registration.waiting !== null) offer();
    // The browser may have begun one before this page asked.
    const follow = (worker) => worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') offer();
    });
    if (registration.installing !== null) follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
  }

  function checkForNewBuild() {
    workers.register('service_worker.js').then((registration) => {
      watch(registration);
      return registration.update();
    }).catch(() => {});
  }

  // A build that waited from an earlier visit is taken as the page opens,
  // before anyone has typed (a browser may keep a left page, which holds
  // it). What waits is asked before registering, which may wait for the
  // browser's own check, however long that takes.
  function register() {
    workers.getRegistration().then((known) => {
      if (known !== undefined && known.waiting !== null && workers.controller !== null) {
        // Until the answer comes, the page may already get the new build's
        // files while it starts from the old one's: a start that fails then
        // is of no account when the page loads again, and is told only if
        // the switch is refused.
        const switching = { failed: null };
        window.lokatrixSwitching = switching;
        askToSwitch(() => {
          window.lokatrixSwitching = null;
          if (switching.failed !== null) switching.failed();
          offer();
          checkForNewBuild();
        });
      } else {
        checkForNewBuild();
      }
    }).catch(() => {});
  }

  if (!workers) return;
  // A page from the cache asks at once; a first visit leaves the network to
  // the page until it has loaded.
  if (workers.controller !== null || document.readyState === 'complete') {
    register();
  } else {
    window.addEventListener('load', register, { once: true });
  }
})();
