// The page kept for play without a network: once it has loaded, the worker (service-worker.js)
// keeps this build's files, and it serves the page from its next load on. A browser that has no
// workers here (a page not on https or on this machine) plays from the network as before.
(function () {
  "use strict";

  if (!("serviceWorker" in navigator)) return;
  addEventListener("load", () => {
    navigator.serviceWorker
      .register("service-worker.js")
      .catch((error) => console.warn("framberg: the page cannot be kept for offline play:", error));
  });
})();
