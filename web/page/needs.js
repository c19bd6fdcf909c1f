// What the page needs of the browser, said in the bar before anything else runs: WebAssembly
// (index.html's <noscript> says it needs JavaScript). Without it the page stops here, its buttons
// off, rather than show a black picture.
(function () {
  "use strict";

  if (typeof WebAssembly === "object") return;
  document.getElementById("status").textContent =
    "FRAMBERG LEAPERS needs WebAssembly, which this browser does not offer or has turned off.";
  for (const button of document.querySelectorAll("#bar button, #bar input")) button.disabled = true;
  throw new Error("framberg: no WebAssembly");
})();
