// The sound of the web game: the game's own tone renderer (framberg-tones.wasm), run in the
// browser's audio thread. The page sends the tones with times on its clock, and with each message
// its clock's time, from which the worklet follows the page's clock between messages.
class FrambergTones extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.wasm);
    // The module needs nothing from outside; whatever it names is given a harmless stand-in.
    const imports = {};
    for (const { module: from, name } of WebAssembly.Module.imports(module)) {
      (imports[from] = imports[from] || {})[name] = () => 0;
    }
    this.tones = new WebAssembly.Instance(module, imports).exports;
    if (this.tones._initialize) this.tones._initialize();
    this.tones.tones_start(sampleRate);
    this.syncNs = 0;
    this.syncFrame = currentFrame;
    this.samplesPlayed = 0;
    // The volume, 0 to 1: muted or at 0, the tones go on and nothing sounds.
    this.level = options.processorOptions.level;
    this.port.onmessage = (event) => {
      const message = event.data;
      this.syncNs = message.now;
      this.syncFrame = currentFrame;
      if (message.type === "tone") {
        this.tones.tones_add(message.start, message.end, message.frequency);
      }
      if (message.type === "silence") this.tones.tones_silence();
      if (message.type === "level") this.level = message.level;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    const now = this.syncNs + ((currentFrame - this.syncFrame) / sampleRate) * 1e9;
    const at = this.tones.tones_render(now);
    const samples = new Int16Array(this.tones.memory.buffer, at, out.length);
    let sounding = 0;
    for (let i = 0; i < out.length; i++) {
      out[i] = (samples[i] / 32768) * this.level;
      if (out[i] !== 0) sounding++;
    }
    if (sounding > 0) {
      this.samplesPlayed += sounding;
      this.port.postMessage({ samplesPlayed: this.samplesPlayed });
    }
    return true;
  }
}

registerProcessor("framberg-tones", FrambergTones);
