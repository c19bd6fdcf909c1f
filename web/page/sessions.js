// Sessions: the one played so far saved as a key script, and a saved one played from the start.
// A picked file is checked first, then played by a fresh start of the page: it waits for that
// start in IndexedDB, which holds a file as large as the game takes, and this tab's
// sessionStorage says that one waits.
/* exported frambergSessions */
function frambergSessions(parts) {
  "use strict";

  const playKey = "framberg-play";
  const keeping = { database: "framberg-play", store: "picked" };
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

  // The picked file's store, handed to `use` in one transaction; resolves with the result of the
  // request `use` makes once the transaction is complete, and rejects if any of it fails.
  function withPicked(mode, use) {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open(keeping.database, 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore(keeping.store);
      opening.onerror = () => reject(opening.error);
      opening.onsuccess = () => {
        const database = opening.result;
        const fail = (error) => {
          database.close();
          reject(error);
        };
        try {
          const transaction = database.transaction(keeping.store, mode);
          const request = use(transaction.objectStore(keeping.store));
          transaction.oncomplete = () => {
            database.close();
            resolve(request.result);
          };
          transaction.onabort = () => fail(transaction.error || request.error);
        } catch (error) {
          fail(error);
        }
      };
    });
  }

  const picker = document.getElementById("play-file");
  document.getElementById("play").addEventListener("click", (event) => {
    event.currentTarget.blur();
    picker.click();
  });
  picker.addEventListener("change", async () => {
    const file = picker.files[0];
    picker.blur();
    if (!file) return;
    picker.value = "";
    if (!parts.game.loaded()) return refuse(file.name, "the game has not loaded yet");
    // One byte past what the game takes is enough for it to refuse a larger file.
    let text;
    try {
      text = await file.slice(0, parts.game.framberg_script_limit() + 1).text();
    } catch (error) {
      return refuse(file.name, `cannot be read (${error.message})`);
    }
    script = text;
    const message = parts.game.framberg_check_script();
    script = null;
    if (message) return refuse(file.name, message);
    try {
      await withPicked("readwrite", (store) => store.put({ name: file.name, text }, playKey));
      sessionStorage.setItem(playKey, file.name);
    } catch (error) {
      return refuse(file.name, `cannot be kept for the fresh start (${error})`);
    }
    location.reload();
  });

  // The last part of an address's path, as the file's name; as it is if it does not decode.
  function nameOf(address) {
    const last = address.pathname.split("/").pop();
    try {
      return decodeURIComponent(last);
    } catch {
      return last;
    }
  }

  // The session to play from the start: a file picked before this start, or ?play=URL on this
  // page's own site.
  async function findSession() {
    // A browser that keeps no site data has no sessionStorage, and no picked file waits.
    let picked;
    try {
      picked = sessionStorage.getItem(playKey);
    } catch {
      picked = null;
    }
    if (picked !== null) {
      sessionStorage.removeItem(playKey);
      playName = picked;
      try {
        const session = await withPicked("readwrite", (store) => {
          const reading = store.get(playKey);
          store.delete(playKey);
          return reading;
        });
        if (session === undefined) throw new Error("it is no longer there");
        playName = session.name;
        script = session.text;
      } catch (error) {
        refuse(playName, `cannot be read back for the fresh start (${error})`);
      }
      return;
    }
    const wanted = new URLSearchParams(location.search).get("play");
    if (!wanted) return;
    const notOwn = "?play= takes a file of this page's own site";
    let address;
    try {
      address = new URL(wanted, location.href);
    } catch {
      return refuse(wanted, notOwn);
    }
    playName = nameOf(address) || wanted;
    if (address.origin !== location.origin) return refuse(playName, notOwn);
    try {
      const response = await fetch(address);
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
      script = await response.text();
    } catch (error) {
      refuse(playName, `cannot be read (${error.message})`);
    }
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    addRunDependency("play");
    findSession().finally(() => removeRunDependency("play"));
  });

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
