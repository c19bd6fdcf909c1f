// Sessions: the one played so far saved as a key script, and a saved one played from the start.
// A picked file is checked first, then played by a fresh start of the page.
/* exported frambergSessions */
function frambergSessions(parts) {
  "use strict";

  const playKey = "framberg-play";
  let playName = "";
  // The text of a session to play or to check, for the game to read.
  let script = null;
  let playing = false;
  let playMessage = "";

  document.getElementById("download").addEventListener("click", (event) => {
    event.currentTarget.blur();
    const text = parts.game.framberg_session_file();
    const link = document.createElement("a");
    const stamp = new Date().toISOString().slice(0, 19).replace(/[-:]/g, "").replace("T", "-");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
    link.download = `framberg-${stamp}.keys`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  const refuse = (name, message) => {
    playMessage = `${name}: ${message}. The session was not played.`;
    parts.bar.say(playMessage);
  };

  const picker = document.getElementById("play-file");
  picker.addEventListener("change", async () => {
    const file = picker.files[0];
    picker.blur();
    if (!file) return;
    const text = await file.text();
    picker.value = "";
    if (!parts.game.loaded()) return refuse(file.name, "the game has not loaded yet");
    script = text;
    const message = parts.game.framberg_check_script();
    script = null;
    if (message) return refuse(file.name, message);
    sessionStorage.setItem(playKey, JSON.stringify({ name: file.name, text }));
    location.reload();
  });

  // The session to play from the start: a file picked before this start, or ?play=URL on this
  // page's own site.
  function findSession() {
    const picked = sessionStorage.getItem(playKey);
    if (picked !== null) {
      sessionStorage.removeItem(playKey);
      const session = JSON.parse(picked);
      playName = session.name;
      script = session.text;
      return;
    }
    const wanted = new URLSearchParams(location.search).get("play");
    if (!wanted) return;
    const address = new URL(wanted, location.href);
    playName = decodeURIComponent(address.pathname.split("/").pop()) || wanted;
    if (address.origin !== location.origin) {
      refuse(playName, "?play= takes a file of this page's own site");
      return;
    }
    addRunDependency("play");
    fetch(address)
      .then((response) => {
        if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
        return response.text();
      })
      .then((text) => {
        script = text;
      })
      .catch((error) => refuse(playName, `cannot be read (${error.message})`))
      .finally(() => removeRunDependency("play"));
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(findSession);

  return {
    scriptText: () => script || "",
    playStarted() {
      script = null;
      playing = true;
      parts.bar.say(`Playing ${playName}: your keys wait until it ends.`);
    },
    playRefused(message) {
      script = null;
      refuse(playName, message);
    },
    playEnded() {
      playing = false;
      playMessage = `${playName} has ended: your turn.`;
      parts.bar.say(playMessage);
    },
    playing: () => playing,
    playMessage: () => playMessage,
  };
}
