// The contract with the game, the page's side (src/hosts/web/page_contract.h lists the game's,
// and a native test holds the two equal): what the game calls on Module.page, each answered by
// one part of the page, and what the page calls in the game. It puts the parts together and
// checks at start that the page answers every call, and once the game has loaded, that the game
// has every call the page makes.
/* global frambergBar, frambergClock, frambergKeys, frambergPicture, frambergSound */
/* global frambergLoading */
/* global frambergStorage, frambergSessions, frambergTouch, frambergHall, frambergTestHooks */
Module.page = (function () {
  "use strict";

  // What the game calls on Module.page, and the part of the page that answers.
  const gameCalls = {
    clockMs: "clock",
    sleepUntil: "clock",
    idle: "clock",
    takeKey: "keys",
    openDisplay: "picture",
    present: "picture",
    queueTone: "sound",
    silence: "sound",
    timeOfDay: "clock",
    clockParameter: "clock",
    clockRefused: "clock",
    scriptText: "sessions",
    playStarted: "sessions",
    playRefused: "sessions",
    playEnded: "sessions",
    stopped: "bar",
    ended: "bar",
    storeFiles: "storage",
    cupFinished: "hall",
  };
  // What the page calls in the game, as Module._NAME, and what each gives back.
  const pageCalls = {
    framberg_transcript: "text",
    framberg_key_log: "text",
    framberg_clock_log: "text",
    framberg_game_ms: "number",
    framberg_session_file: "text",
    framberg_check_script: "text",
    framberg_script_limit: "number",
    framberg_daily_clock: "text",
  };

  // The game's side as the parts call it, by the same names, text as strings.
  let loaded = false;
  const game = { loaded: () => loaded };
  for (const name of Object.keys(pageCalls)) {
    game[name] = (...args) => {
      const value = Module["_" + name](...args);
      return pageCalls[name] === "text" ? UTF8ToString(value) : value;
    };
  }

  const parts = { game };
  parts.bar = frambergBar(parts);
  parts.loading = frambergLoading(parts);
  parts.clock = frambergClock(parts);
  parts.keys = frambergKeys(parts);
  parts.picture = frambergPicture(parts);
  parts.sound = frambergSound(parts);
  parts.storage = frambergStorage(parts);
  parts.sessions = frambergSessions(parts);
  parts.touch = frambergTouch(parts);
  parts.hall = frambergHall(parts);
  frambergTestHooks(parts);

  const page = {};
  for (const name of Object.keys(gameCalls)) {
    const part = gameCalls[name];
    if (typeof parts[part][name] !== "function") {
      throw new Error(`framberg: the page's ${part} does not answer the game's ${name}`);
    }
    page[name] = parts[part][name];
  }

  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
  Module.onRuntimeInitialized = () => {
    const missing = Object.keys(pageCalls).filter(
      (name) => typeof Module["_" + name] !== "function",
    );
    if (missing.length > 0) throw new Error(`framberg: the game lacks ${missing.join(", ")}`);
    loaded = true;
    parts.bar.running();
  };

  return page;
})();
