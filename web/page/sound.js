// The sound: square waves from the game's own tone renderer, in an audio worklet. The browser
// keeps audio off until the player's first key or click; without an audio device the game plays
// on silently.
/* exported frambergSound */
function frambergSound(parts) {
  "use strict";

  const clockNs = () => parts.clock.clockMs() * 1e6;
  let started = false;
  let audioContext = null;
  let node = null;
  let samplesPlayed = 0;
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
        processorOptions: { wasm },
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

  return {
    start,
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
