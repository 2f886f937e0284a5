// The page's service worker: keeps the page's files, so that it opens and works without a
// network after the first visit. Each build names its files and a version of their contents
// (pack_site.py puts them in); a new version fetches them all anew and drops the old ones.
// Requests go to the network first and fall back to the kept copy.
'use strict';

var Version = 'diagedit-@VERSION@';
var Files = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(Version).then(function (cache) {
    return cache.addAll(Files);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('diagedit-') === 0 && name !== Version;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(Version).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }, function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
