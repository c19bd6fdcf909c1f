// What the page's tests read: window.framberg.
/* exported frambergTestHooks */
function frambergTestHooks(parts) {
  "use strict";

  const game = parts.game;
  window.framberg = {
    get state() {
      return parts.bar.state();
    },
    get message() {
      return parts.bar.message();
    },
    get firstPictureMs() {
      return parts.picture.firstPictureMs();
    },
    get saves() {
      return parts.storage.saves();
    },
    get playing() {
      return parts.sessions.playing();
    },
    get playMessage() {
      return parts.sessions.playMessage();
    },
    screen: () => parts.picture.screen(),
    transcript: () => game.framberg_transcript(),
    keyLog: () => game.framberg_key_log(),
    sessionFile: () => game.framberg_session_file(),
    clockLog: () => game.framberg_clock_log(),
    gameMs: () => game.framberg_game_ms(),
    clockMs: () => parts.clock.clockMs(),
    waitStats: () => parts.clock.waitStats(),
    audioSamplesPlayed: () => parts.sound.samplesPlayed(),
    audioSampleRate: () => parts.sound.sampleRate(),
    keyDelays: () => parts.keys.delays(),
  };
}
