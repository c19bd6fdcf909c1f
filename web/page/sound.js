// The sound: square waves from the game's own tone renderer, in an audio worklet, at the volume
// the host keys set. The browser keeps audio off until the player's first key or click; without
// an audio device the game plays on silently.
/* exported frambergSound */
function frambergSound(parts) {
  "use strict";

  const clockNs = () => parts.clock.clockMs() * 1e6;
  let started = false;
  let audioContext = null;
  let node = null;
  let samplesPlayed = 0;
  // The loudness in per cent of the square waves' own and the steps of F9 and F10, as in the
  // window (hosts/common/window_settings.h; a native test holds them equal).
  const volumeSteps = { full: 100, step: 10 };
  let volume = volumeSteps.full;
  // Muted, the tones go on unheard, so that unmuting comes in where the sound has got to; the
  // worklet scales its samples, so that muted it sends none.
  let mute = false;
  const level = () => (mute ? 0 : volume) / volumeSteps.full;
  const send = (message) => {
    if (node) node.port.postMessage(message);
  };

  async function start() {
    if (started) return;
    started = true;
    try {
      audioContext = new AudioContext({ latencyHint: "interactive" });
      await audioContext.audioWorklet.addModule("tones.worklet.js");
      const wasm = await (await fetch("framberg-tones.wasm")).arrayBuffer();
      node = new AudioWorkletNode(audioContext, "framberg-tones", {
        numberOfInputs: 0,
        outputChannelCount: [1],
        processorOptions: { wasm, level: level() },
      });
      node.port.onmessage = (event) => {
        samplesPlayed = event.data.samplesPlayed;
      };
      node.connect(audioContext.destination);
      send({ type: "sync", now: clockNs() });
      if (parts.clock.hidden()) audioContext.suspend();
    } catch (error) {
      console.warn("framberg: no sound:", error);
      node = null;
    }
  }

  // F8 mutes or unmutes, F9 and F10 step the volume down or up, which also ends a mute: the player
  // wants to hear the change. What the window's title would say of it.
  function hostKey(key) {
    if (key === "mute") {
      mute = !mute;
    } else {
      const step = key === "volume_up" ? volumeSteps.step : -volumeSteps.step;
      volume = Math.min(volumeSteps.full, Math.max(0, volume + step));
      mute = false;
    }
    send({ type: "level", level: level(), now: clockNs() });
    return `volume ${volume}` + (mute ? ", muted" : "");
  }

  return {
    start,
    hostKey,
    queueTone(startMs, endMs, frequency) {
      send({ type: "tone", start: startMs * 1e6, end: endMs * 1e6, frequency, now: clockNs() });
    },
    silence() {
      send({ type: "silence", now: clockNs() });
    },
    // A suspended context stops the worklet where it is, tones and all, until it resumes.
    pause() {
      if (audioContext) audioContext.suspend();
    },
    resume() {
      if (audioContext) audioContext.resume();
      send({ type: "sync", now: clockNs() });
    },
    samplesPlayed: () => samplesPlayed,
    sampleRate: () => (audioContext ? audioContext.sampleRate : 0),
  };
}
