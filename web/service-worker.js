// The page without a network: this worker keeps one build's files (cmake/site_worker.cmake
// writes their names and SHA-256 sums below, and the cache's name from them) and serves the page
// from them. A new build is a new worker with a new cache; it waits until no page of the old
// build is open, so that a page never mixes the files of two builds, and then deletes the old.
// Every other request (a ?play= file, the icons) is the network's, as if there were no worker.
const cacheName = "framberg-@FRAMBERG_SITE_HASH@";
const files = new Map(
  "@FRAMBERG_SITE_FILES@"
    .split(" ")
    .filter(Boolean)
    .map((entry) => entry.split("=")),
);
const scope = new URL(self.registration.scope).pathname;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// A file is kept only as this build made it: one a server sends from another build (a site
// being updated) fails the install, which the browser tries again later.
async function keep(cache, name, sum) {
  const response = await fetch(name, { cache: "no-cache" });
  const bytes = await response.clone().arrayBuffer();
  if (!response.ok || (await sha256(bytes)) !== sum) {
    throw new Error(`framberg: ${name} on the site is not the file of this build`);
  }
  await cache.put(name, response);
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(cacheName).then((cache) =>
      Promise.all([...files].map((file) => keep(cache, file[0], file[1]))).catch(async (error) => {
        await caches.delete(cacheName);
        throw error;
      }),
    ),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith("framberg-") && name !== cacheName)
            .map((name) => caches.delete(name)),
        ),
      ),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin) return;
  if (!url.pathname.startsWith(scope)) return;
  let name = url.pathname.slice(scope.length);
  // The page's address takes ?clock= and ?play=: each is the same page.
  if (name === "" && request.mode === "navigate") name = "index.html";
  if (!files.has(name)) return;
  event.respondWith(
    caches
      .open(cacheName)
      .then((cache) => cache.match(name))
      .then((kept) => kept || fetch(request)),
  );
});
