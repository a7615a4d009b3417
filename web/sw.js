// Keeps every file of this version of the page, so that after one visit it opens and works
// with no network. A new version is cached whole beside the old one and takes over only
// when no page of the old one is open: a page never mixes files of two versions.
'use strict';

const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'inscribed-angle-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Checked with the server, so that no file of an older version comes from the
    // browser's own cache; one that fails leaves the old version in charge.
    await cache.addAll(files.map((file) => new Request(file, {cache: 'no-cache'})));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('inscribed-angle-') && name !== cacheName)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(request, {ignoreSearch: true});
    return kept || fetch(request);
  })());
});
