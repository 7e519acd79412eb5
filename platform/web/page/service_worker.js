// SPDX-License-Identifier: GPL-2.0-or-later
// The page's service worker: keeps one build of the page's own files, in a
// cache named for the build, so that the page opens without the network.
// Each file is fetched from the network first, so that a new build shows on
// the first visit after it is served, and the HTTP cache is told to
// revalidate, so that the program's script and WebAssembly come from the
// build the page came from; without the network all three come from the one
// cached build. A new build's cache is filled whole before the old one is
// removed. The build writes the cache's name and the list of files in.
'use strict';

const kCache = '@LOKATRIX_CACHE@';
const kFiles = [@LOKATRIX_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
      .then((cache) => cache.addAll(kFiles.map((name) => new Request(name, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names
          .filter((name) => name.startsWith('lokatrix-') && name !== kCache)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The cached copy of a request; the page's folder itself is its index.html.
async function cachedCopy(request) {
  const cache = await caches.open(kCache);
  const copy = await cache.match(request, { ignoreSearch: true });
  if (copy !== undefined || request.mode !== 'navigate') return copy;
  return cache.match('index.html');
}

async function fromNetworkElseCache(request) {
  let response;
  try {
    response = await fetch(request, { cache: 'no-cache' });
    if (response.ok) return response;
  } catch (error) {
    response = Response.error();
  }
  const copy = await cachedCopy(request);
  return copy !== undefined ? copy : response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromNetworkElseCache(request));
});
