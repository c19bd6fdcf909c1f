// The bar above the picture: what the page says of the game (loading, running, stopped, ended)
// and of the session played, and for a moment what a host key changed; after it, what the page's
// address asked for in vain, and what became of the profiles' storage.
/* exported frambergBar */
function frambergBar() {
  "use strict";

  const status = document.getElementById("status");
  // A host key's notice: long enough to read, short enough not to linger, as in the window's title.
  const noticeMs = 1500;
  let said = "";
  let remarked = "";
  let storage = "";
  let noticeTimer = null;
  let state = "loading";
  let message = "";

  const standing = () => [said, remarked, storage].filter(Boolean).join(" ");

  function say(text) {
    clearTimeout(noticeTimer);
    noticeTimer = null;
    said = text;
    status.textContent = standing();
  }

  // Stays for the page's life, whatever is said before or after it.
  function remark(text) {
    remarked = text;
    status.textContent = standing();
  }

  // Stays until the storage says otherwise ("" for nothing to say).
  function storageSays(text) {
    storage = text;
    status.textContent = standing();
  }

  function notice(text) {
    clearTimeout(noticeTimer);
    status.textContent = text;
    noticeTimer = setTimeout(() => {
      noticeTimer = null;
      status.textContent = standing();
    }, noticeMs);
  }

  return {
    say,
    notice,
    remark,
    storage: storageSays,
    state: () => state,
    message: () => message,
    running() {
      state = "running";
    },
    stopped(stopMessage) {
      state = "stopped";
      message = stopMessage;
      say(stopMessage);
    },
    ended() {
      state = "ended";
      say("The game has ended. Reload the page to play again.");
    },
  };
}
