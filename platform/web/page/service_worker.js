// SPDX-License-Identifier: GPL-2.0-or-later
// The page's service worker: keeps one whole build of the page's own files
// in a cache named for the worker's scope and the build, and answers the
// page from it, so that the page opens at once with or without the network,
// its script and its WebAssembly always of one build. The build writes its
// name and (the first 96 bits of) every file's SHA-256 in, so that any
// changed file changes the worker: the browser then installs the new worker,
// which fetches the new build into a cache of its own and keeps it only if
// every file is whole and the build's. A new worker waits until no page runs
// the old build, or until the page asks for the switch (offline_cache.js),
// and then deletes its scope's older caches; a failed fetch leaves the old
// build in place, and the next visit tries again.
'use strict';

const kBuild = '@LOKATRIX_BUILD@';
const kFiles = {@LOKATRIX_FILES@};
const kPage = 'index.html';
const kScope = self.registration.scope;
// Two copies of the page on one site have caches of their own.
const kCachePrefix = 'lokatrix ' + kScope + ' ';
const kCache = kCachePrefix + kBuild;

function hexOf(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A file of this build from the server, checked against its hash. The copy
// kept is a new response, so that a file a redirect led to is stored as the
// file itself (a browser refuses a redirected answer to a navigation).
async function checkedFile(name) {
  const response = await fetch(new Request(name, { cache: 'reload' }));
  if (!response.ok) throw new Error(name + ' ' + response.status);
  const body = await response.arrayBuffer();
  if (!hexOf(await crypto.subtle.digest('SHA-256', body)).startsWith(kFiles[name])) {
    throw new Error(name + ' is not of build ' + kBuild);
  }
  const type = response.headers.get('Content-Type');
  return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
}

// The cache is written only once every file has passed, and removed again
// if writing fails, so that no cache of this name holds part of a build.
async function cacheThisBuild() {
  const names = Object.keys(kFiles);
  const files = await Promise.all(names.map(checkedFile));
  await caches.delete(kCache);
  const cache = await caches.open(kCache);
  try {
    await Promise.all(names.map((name, at) => cache.put(new URL(name, kScope).href, files[at])));
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(cacheThisBuild());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
      .filter((name) => name.startsWith(kCachePrefix) && name !== kCache)
      .map((name) => caches.delete(name)))));
});

// The file of this build an address inside the scope names: the page for
// its folder and index.html (whatever their query), a file of the build
// for a request of the page; anything else is null.
function fileOf(request) {
  const url = new URL(request.url);
  const scope = new URL(kScope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate') return name === '' || name === kPage ? kPage : null;
  return kFiles.hasOwnProperty(name) ? name : null;
}

// From the cache; should the browser have dropped it, from the network, as
// without a worker.
async function answer(request, name) {
  return (await caches.match(new URL(name, kScope).href, { cacheName: kCache })) || fetch(request);
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileOf(event.request);
  if (name !== null) event.respondWith(answer(event.request, name));
});

// Whether a window shows this copy of the page.
function showsThePage(client) {
  const url = new URL(client.url);
  return [kScope, kScope + kPage].includes(url.origin + url.pathname);
}

// A page asks the worker that answers it for the waiting build. The switch is
// made only when no other window of the page is answered from this build,
// since one would fetch the new build's WebAssembly for its own script at its
// next restart. The answer says whether the next load is of the new build.
async function switchFor(asker, port) {
  const windows = await self.clients.matchAll({ type: 'window' });
  const waiting = self.registration.waiting;
  const alone = waiting !== null &&
      windows.every((client) => client.id === asker.id || !showsThePage(client));
  if (alone) waiting.postMessage('take over');
  port.postMessage(alone);
}

self.addEventListener('message', (event) => {
  if (event.data === 'take over') {
    self.skipWaiting();
  } else if (event.data === 'switch' && event.ports[0]) {
    event.waitUntil(switchFor(event.source, event.ports[0]));
  }
});
