// sw.js -- the page's service worker: the site cached by its content, so the page opens
// with no network; a new build (a new version here) is taken on the next visit.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const LATER = @LATER@; // cached when the page first fetches them
const CACHE = 'tilka-' + VERSION;

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (cache) {
    // Asked again of the server, which answers "not modified" for what the browser has
    // just fetched, so the first visit does not load the site twice.
    return cache.addAll(FILES.map(function (f) {
      return new Request(f, {cache: 'no-cache'});
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.startsWith('tilka-') && k !== CACHE;
    }).map(function (k) {
      return caches.delete(k);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The site's own files from the cache (the address's query, such as "?home=", aside);
// anything else from the network.
self.addEventListener('fetch', function (e) {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  const later = LATER.some(function (f) {
    return new URL(f, self.registration.scope).pathname === url.pathname;
  });
  e.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(e.request, {ignoreSearch: true}).then(function (found) {
      if (found) return found;
      return fetch(e.request).then(function (response) {
        if (later && response.ok) cache.put(e.request, response.clone()).catch(function () {});
        return response;
      });
    });
  }));
});
