'use strict';
// Plays the page again without a network: the page's files of one build
// (offline.json lists them, keyed by the build's content hash, which the
// page's registration puts in this worker's address) are kept at its
// installation and served from there; anything else (a linked world, a zip)
// comes from the network when there is one and is kept for the next time
// there is none. A new build is picked up on the next visit: the page finds
// the new hash in offline.json, whose worker installs beside the running one
// and takes over once no page of the old build is open.

const build = new URL(self.location).searchParams.get('build') ?? '';
const filesCache = `suite-${build}`, playedCache = 'suite-played';
// Beyond this, a response is not kept (a world's zip is far smaller).
const maxKeptBytes = 64 << 20;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const response = await fetch('offline.json', { cache: 'no-store' });
    if (!response.ok) throw new Error(`offline.json: ${response.status}`);
    const { files } = await response.json();
    const cache = await caches.open(filesCache);
    await cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('suite-') && name !== filesCache && name !== playedCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  const own = url.origin === scope.origin && url.pathname.startsWith(scope.pathname);
  if (own && url.pathname === `${scope.pathname}offline.json`) return;  // always the network's
  event.respondWith((async () => {
    if (own) {
      // The page's own files whatever the address's settings; its folder is its index.html.
      const path = url.pathname.endsWith('/') ? `${url.pathname}index.html` : url.pathname;
      const kept = await caches.open(filesCache).then((cache) => cache.match(new URL(path, url)));
      if (kept) return kept;
    }
    try {
      const response = await fetch(request);
      const length = Number(response.headers.get('Content-Length') ?? 0);
      if (response.ok && (response.type === 'basic' || response.type === 'cors') && length <= maxKeptBytes) {
        const copy = response.clone();
        event.waitUntil(caches.open(playedCache).then((cache) => cache.put(request, copy)));
      }
      return response;
    } catch (error) {
      const kept = await caches.open(playedCache).then((cache) => cache.match(request));
      if (kept) return kept;
      throw error;
    }
  })());
});
