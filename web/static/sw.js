// Featherfall's service worker: keeps the game's files so it starts without a network after the
// first visit. site_extras.py writes the cache version (a hash of the site's files) and the file list
// in place of the two markers below, so every new build installs into a fresh cache and the old one
// is dropped once the new worker takes over.
'use strict';

const CACHE = 'featherfall-@CACHE_VERSION@';
const FILES = @SITE_FILES@;

self.addEventListener('install', (event) => {
  // 'reload' skips the HTTP cache: a half-updated mix of old and new files must never be stored
  // under the new version.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys
        .filter((k) => k.startsWith('featherfall-') && k !== CACHE)
        .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The site's files take no query; ?seed= and ?autoplay= on the page must still find it.
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
