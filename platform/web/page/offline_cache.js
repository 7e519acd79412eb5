// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps this build of the page for use without the network: the service
// worker (service_worker.js) caches the page's own files once the page has
// loaded. Browsers allow a worker only on https and on this computer's own
// addresses; where one cannot register (a frame whose storage is blocked, a
// private window, a page opened from a disk) the page runs as it is. The
// single file, for a disk, leaves this script out.
'use strict';

(function () {
  function register() {
    try {
      navigator.serviceWorker.register('service_worker.js').catch(() => {});
    } catch (error) {
      // A frame without storage may not even ask.
    }
  }

  if (!window.isSecureContext || !/^https?:$/.test(window.location.protocol)) return;
  if (!('serviceWorker' in navigator)) return;
  if (document.readyState === 'complete') {
    register();
  } else {
    window.addEventListener('load', register, { once: true });
  }
})();
