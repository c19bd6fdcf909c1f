// The page's side of the web host (src/hosts/web/web_host.cpp): the page's clock, the keys,
// the picture, the sound and the storage of the profiles. Module.page is what the host calls;
// window.framberg is what the page's tests read.
Module.page = (function () {
  "use strict";

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const image = context.createImageData(320, 200);
  const status = document.getElementById("status");

  // ---- The clock: it stops while the page is hidden, so the game sees no time pass.
  let hiddenSince = document.hidden ? performance.now() : null;
  let hiddenTotal = 0;
  const clockMs = () => (hiddenSince === null ? performance.now() : hiddenSince) - hiddenTotal;

  // Whoever waits for a key or for the page to be shown again.
  let wakers = [];
  const wake = () => {
    const waiting = wakers;
    wakers = [];
    waiting.forEach((resolve) => resolve());
  };
  const nextWake = () => new Promise((resolve) => wakers.push(resolve));

  // Browsers clamp chained timers to 4 ms and end them late, and those late ends would add up
  // over a run: a timer only for the bulk of a wait, message-channel tasks for the last few
  // milliseconds, and a spin through the last one and a half.
  const channel = new MessageChannel();
  let tasks = [];
  channel.port1.onmessage = () => {
    const due = tasks;
    tasks = [];
    due.forEach((resolve) => resolve());
  };
  const nextTask = () =>
    new Promise((resolve) => {
      tasks.push(resolve);
      channel.port2.postMessage(0);
    });
  const timeout = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const waitStats = { count: 0, overshootMs: [] };

  // The end of the wait in progress: the picture is not drawn in its last few milliseconds, so
  // that drawing never makes a wait end late.
  let sleepingUntil = -Infinity;

  async function sleepUntil(targetMs) {
    sleepingUntil = targetMs;
    for (;;) {
      if (hiddenSince !== null) {
        await nextWake();
        continue;
      }
      const left = targetMs - clockMs();
      if (left <= 0) break;
      if (left > 6) {
        await timeout(left - 5);
      } else if (left > 1.5) {
        await nextTask();
      } else {
        while (clockMs() < targetMs && hiddenSince === null) {}
        if (hiddenSince === null) break;
      }
    }
    sleepingUntil = -Infinity;
    waitStats.count++;
    if (waitStats.overshootMs.length < 100000) waitStats.overshootMs.push(clockMs() - targetMs);
  }

  async function idle(ms) {
    while (hiddenSince !== null) await nextWake();
    await Promise.race([timeout(ms), nextWake()]);
  }

  // ---- The keys, mapped as the window game maps them: typed characters as text (the host
  // turns them into code page 437), the other keys by their names in the key scripts.
  const namedKeys = {
    Enter: "ENTER",
    Backspace: "BACKSPACE",
    Escape: "ESC",
    Tab: "TAB",
    ArrowUp: "UP",
    ArrowDown: "DOWN",
    ArrowLeft: "LEFT",
    ArrowRight: "RIGHT",
    F1: "F1",
    F2: "F2",
    F3: "F3",
    F4: "F4",
    F5: "F5",
    F6: "F6",
    F7: "F7",
    F8: "F8",
    F9: "F9",
    F10: "F10",
    F12: "F12",
  };
  const keys = [];

  function keyEntry(event) {
    if (event.ctrlKey && !event.altKey && (event.key === "c" || event.key === "C")) {
      return "KCTRL-C";
    }
    if (namedKeys[event.key]) return "K" + namedKeys[event.key];
    // One character, typed as text; Ctrl with Alt is AltGr on some keyboards.
    const typed = [...event.key].length === 1 && !event.metaKey && (!event.ctrlKey || event.altKey);
    return typed ? "T" + event.key : null;
  }

  document.addEventListener("keydown", (event) => {
    audio.start();
    // As in the window: F11 and Alt+Enter switch full screen and never reach the game.
    if (event.key === "F11" || (event.altKey && event.key === "Enter")) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    const entry = keyEntry(event);
    if (entry === null) return;
    event.preventDefault();
    keys.push(entry);
    wake();
  });
  document.addEventListener("pointerdown", () => audio.start());

  function takeKey(buffer, size) {
    if (keys.length === 0) return 0;
    const entry = keys.shift();
    stringToUTF8(entry, buffer, size);
    return lengthBytesUTF8(entry);
  }

  // ---- The picture: drawn when the host hands over a changed one, at the next frame.
  let pixels = 0;
  let palette = 0;
  let frameRequested = false;

  function present(pixelsAt, paletteAt) {
    if (framberg.firstPictureMs === null) framberg.firstPictureMs = performance.now();
    pixels = pixelsAt;
    palette = paletteAt;
    if (!frameRequested) {
      frameRequested = true;
      requestAnimationFrame(draw);
    }
  }

  const out = new Uint32Array(image.data.buffer);
  const colours = new Uint32Array(256);
  const littleEndian = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

  function draw() {
    const untilWake = sleepingUntil - clockMs();
    if (untilWake > -1 && untilWake < 4) {
      requestAnimationFrame(draw);
      return;
    }
    frameRequested = false;
    const rgb = HEAPU8.subarray(palette, palette + 768);
    for (let c = 0; c < 256; c++) {
      const [r, g, b] = [rgb[3 * c], rgb[3 * c + 1], rgb[3 * c + 2]];
      colours[c] = littleEndian ? (0xff000000 | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
    }
    const indices = HEAPU8.subarray(pixels, pixels + 64000);
    for (let i = 0; i < 64000; i++) out[i] = colours[indices[i]];
    context.putImageData(image, 0, 0);
  }

  // The 320x200 picture at 4:3, as large as the window allows below the bar.
  function fit() {
    const bar = document.getElementById("bar").offsetHeight;
    const width = window.innerWidth;
    const height = window.innerHeight - bar;
    const scale = Math.min(width / 4, height / 3);
    canvas.style.width = Math.floor(scale * 4) + "px";
    canvas.style.height = Math.floor(scale * 3) + "px";
  }
  window.addEventListener("resize", fit);

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  document.getElementById("full-screen").addEventListener("click", (event) => {
    event.currentTarget.blur();
    toggleFullScreen();
  });

  // ---- Sessions: the one played so far saved as a key script, and a saved one played from the
  // start. A picked file is checked first, then played by a fresh start of the page.
  const playKey = "framberg-play";
  let playName = "";

  document.getElementById("download").addEventListener("click", (event) => {
    event.currentTarget.blur();
    const text = UTF8ToString(Module._framberg_session_file());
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
    framberg.playMessage = `${name}: ${message}. The session was not played.`;
    status.textContent = framberg.playMessage;
  };

  const picker = document.getElementById("play-file");
  picker.addEventListener("change", async () => {
    const file = picker.files[0];
    picker.blur();
    if (!file) return;
    const text = await file.text();
    picker.value = "";
    if (!Module._framberg_check_script) return refuse(file.name, "the game has not loaded yet");
    Module.page.script = text;
    const message = UTF8ToString(Module._framberg_check_script());
    Module.page.script = null;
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
      const { name, text } = JSON.parse(picked);
      playName = name;
      Module.page.script = text;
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
        Module.page.script = text;
      })
      .catch((error) => refuse(playName, `cannot be read (${error.message})`))
      .finally(() => removeRunDependency("play"));
  }

  // ---- The sound: square waves from the game's own tone renderer, in an audio worklet. The
  // browser keeps audio off until the player's first key or click; without an audio device the
  // game plays on silently.
  const audio = (function () {
    let started = false;
    let audioContext = null;
    let node = null;
    let samplesPlayed = 0;
    const send = (message) => {
      if (node) node.port.postMessage(message);
    };
    return {
      async start() {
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
          send({ type: "sync", now: clockMs() * 1e6 });
          if (hiddenSince !== null) audioContext.suspend();
        } catch (error) {
          console.warn("framberg: no sound:", error);
          node = null;
        }
      },
      tone(startMs, endMs, frequency) {
        send({ type: "tone", start: startMs * 1e6, end: endMs * 1e6, frequency, now: clockMs() * 1e6 });
      },
      silence() {
        send({ type: "silence", now: clockMs() * 1e6 });
      },
      // A suspended context stops the worklet where it is, tones and all, until it resumes.
      pause() {
        if (audioContext) audioContext.suspend();
      },
      resume() {
        if (audioContext) audioContext.resume();
        send({ type: "sync", now: clockMs() * 1e6 });
      },
      samplesPlayed: () => samplesPlayed,
      sampleRate: () => (audioContext ? audioContext.sampleRate : 0),
    };
  })();

  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      if (hiddenSince === null) hiddenSince = performance.now();
      audio.pause();
    } else if (hiddenSince !== null) {
      hiddenTotal += performance.now() - hiddenSince;
      hiddenSince = null;
      audio.resume();
      wake();
    }
  });

  // ---- The profiles: in IndexedDB, read before the game starts; the game writes them back
  // after each save (src/hosts/web/indexed_db_flush.cpp).
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    findSession();
    addRunDependency("profiles");
    FS.syncfs(true, (error) => {
      if (error) console.warn("framberg: the stored profiles could not be read:", error);
      removeRunDependency("profiles");
    });
  });

  // ---- What the page's tests read.
  const framberg = {
    state: "loading",
    message: "",
    firstPictureMs: null,
    saves: 0,
    playing: false,
    playMessage: "",
    screen() {
      const out = { pixels: new Uint8Array(64000), palette: new Uint8Array(768) };
      if (pixels) {
        out.pixels.set(HEAPU8.subarray(pixels, pixels + 64000));
        out.palette.set(HEAPU8.subarray(palette, palette + 768));
      }
      return out;
    },
    transcript: () => UTF8ToString(Module._framberg_transcript()),
    keyLog: () => UTF8ToString(Module._framberg_key_log()),
    sessionFile: () => UTF8ToString(Module._framberg_session_file()),
    clockLog: () => UTF8ToString(Module._framberg_clock_log()),
    gameMs: () => Module._framberg_game_ms(),
    clockMs,
    waitStats: () => waitStats,
    audioSamplesPlayed: () => audio.samplesPlayed(),
    audioSampleRate: () => audio.sampleRate(),
  };
  window.framberg = framberg;

  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);
  Module.onRuntimeInitialized = () => {
    framberg.state = "running";
  };

  fit();

  return {
    clockMs,
    sleepUntil,
    idle,
    takeKey,
    present,
    openDisplay() {
      canvas.hidden = false;
      fit();
    },
    queueTone: (startMs, endMs, frequency) => audio.tone(startMs, endMs, frequency),
    silence: () => audio.silence(),
    // The text of a session to play or to check, for the game to read.
    script: null,
    playStarted() {
      Module.page.script = null;
      framberg.playing = true;
      status.textContent = `Playing ${playName}: your keys wait until it ends.`;
    },
    playRefused(message) {
      Module.page.script = null;
      refuse(playName, message);
    },
    playEnded() {
      framberg.playing = false;
      framberg.playMessage = `${playName} has ended: your turn.`;
      status.textContent = framberg.playMessage;
    },
    stopped(message) {
      framberg.state = "stopped";
      framberg.message = message;
      status.textContent = message;
    },
    ended() {
      framberg.state = "ended";
      status.textContent = "The game has ended. Reload the page to play again.";
    },
  };
})();
