// Featherfall's service worker: keeps the game's files so it starts without a network after the
// first visit. site_extras.py writes the cache version (a hash of the site's files) and the file list
// in place of the two markers below, so every new build installs into a fresh cache and the old one
// is dropped once the new worker takes over. The page registers it once the game is up: the files
// under content-hashed names are then in the browser's cache and are taken from there, not
// downloaded again; the others (the page, icons, manifest) are revalidated, so a new version is
// never filled with old files.
'use strict';

const CACHE = 'featherfall-@CACHE_VERSION@';
const FILES = @SITE_FILES@;

// featherfall.<hex>.wasm and the like: their bytes never change under that name.
const HASHED = /\.[0-9a-f]{8,}\.[A-Za-z0-9]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: HASHED.test(f) ? 'default' : 'no-cache' }))))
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
  // The site's files take no query; ?seed= and ?autoplay= on the page must still find it. The page
  // is kept once, as ./, whichever of its two addresses asked.
  const url = new URL(request.url);
  const key = url.pathname.endsWith('/index.html') ? new Request(new URL('./', url).href) : request;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(key, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
