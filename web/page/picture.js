// The picture: drawn when the game hands over a changed one, at the next frame, at 4:3 as large
// as the window allows below the bar; and full screen.
/* exported frambergPicture */
function frambergPicture(parts) {
  "use strict";

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const image = context.createImageData(320, 200);
  let pixels = 0;
  let palette = 0;
  let frameRequested = false;
  let firstPictureMs = null;

  function present(pixelsAt, paletteAt) {
    if (firstPictureMs === null) firstPictureMs = performance.now();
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
    const untilWake = parts.clock.sleepingUntil() - parts.clock.clockMs();
    if (untilWake > -1 && untilWake < 4) {
      requestAnimationFrame(draw);
      return;
    }
    frameRequested = false;
    const rgb = HEAPU8.subarray(palette, palette + 768);
    for (let c = 0; c < 256; c++) {
      const r = rgb[3 * c];
      const g = rgb[3 * c + 1];
      const b = rgb[3 * c + 2];
      colours[c] = littleEndian
        ? (0xff000000 | (b << 16) | (g << 8) | r) >>> 0
        : ((r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
    }
    const indices = HEAPU8.subarray(pixels, pixels + 64000);
    for (let i = 0; i < 64000; i++) out[i] = colours[indices[i]];
    context.putImageData(image, 0, 0);
  }

  // The picture as the shots write it: the colour indices and the palette's bytes.
  function screen() {
    const shown = { pixels: new Uint8Array(64000), palette: new Uint8Array(768) };
    if (pixels) {
      shown.pixels.set(HEAPU8.subarray(pixels, pixels + 64000));
      shown.palette.set(HEAPU8.subarray(palette, palette + 768));
    }
    return shown;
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

  fit();

  return {
    present,
    openDisplay() {
      canvas.hidden = false;
      fit();
    },
    toggleFullScreen,
    screen,
    firstPictureMs: () => firstPictureMs,
  };
}
