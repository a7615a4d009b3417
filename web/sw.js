// Keeps every file of this version of the page, so that after one visit it opens and works
// with no network. A new version is cached whole beside the old one and takes over when
// no page of the old one is open, or when a page asks it to (its 更新, or a page loading
// anew as the only one left): the page then loads again, so that it never mixes files of
// two versions.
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
    // Never opened, which would make the cache anew once a newer version has deleted it.
    const kept = await caches.match(request, {cacheName, ignoreSearch: true});
    // A printed page, kept by the page that printed it, whatever its version.
    const printed = kept || await caches.match(request, {cacheName: 'printed-inscribed-angle'});
    return printed || fetch(request);
  })());
});

// From a page: 'take-over' (its 更新 pressed), or 'take-over-if-alone' from a page that is
// loading and would otherwise start the old version again; the answer says whether this
// version takes over.
self.addEventListener('message', (event) => {
  const kind = event.data && event.data.type;
  if (kind !== 'take-over' && kind !== 'take-over-if-alone')
    return;
  event.waitUntil((async () => {
    // The program's pages only: a printed page's tab holds no file of a version.
    const windows = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
    const scope = self.registration.scope;
    const pages = windows.filter((client) => {
      const address = client.url.split(/[?#]/)[0];
      return address === scope || address === scope + 'index.html';
    });
    const taking = kind === 'take-over' || pages.length <= 1;
    if (taking)
      await self.skipWaiting();
    if (event.ports[0])
      event.ports[0].postMessage(taking);
  })());
});
