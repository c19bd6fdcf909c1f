// The picture: drawn when the game hands over a changed one, at the next frame, at 4:3 as large
// as its room allows, its pixels square-edged or smoothed; and full screen.
/* exported frambergPicture */
function frambergPicture(parts) {
  "use strict";

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  // The picture's pixels as the canvas takes them, and the palette's colours in the same form.
  let image = null;
  let out = null;
  let colours = null;
  let pixels = 0;
  let palette = 0;
  let frameRequested = false;
  let firstPictureMs = null;

  // The sizes come from the game with each picture.
  function present(pixelsAt, paletteAt, width, height, colourCount) {
    if (firstPictureMs === null) firstPictureMs = performance.now();
    if (image === null || image.width !== width || image.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      out = new Uint32Array(image.data.buffer);
    }
    if (colours === null || colours.length !== colourCount) colours = new Uint32Array(colourCount);
    pixels = pixelsAt;
    palette = paletteAt;
    if (!frameRequested) {
      frameRequested = true;
      requestAnimationFrame(draw);
    }
  }

  const littleEndian = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

  function draw() {
    const untilWake = parts.clock.sleepingUntil() - parts.clock.clockMs();
    if (untilWake > -1 && untilWake < 4) {
      requestAnimationFrame(draw);
      return;
    }
    frameRequested = false;
    const rgb = HEAPU8.subarray(palette, palette + 3 * colours.length);
    for (let c = 0; c < colours.length; c++) {
      const r = rgb[3 * c];
      const g = rgb[3 * c + 1];
      const b = rgb[3 * c + 2];
      colours[c] = littleEndian
        ? (0xff000000 | (b << 16) | (g << 8) | r) >>> 0
        : ((r << 24) | (g << 16) | (b << 8) | 0xff) >>> 0;
    }
    const indices = HEAPU8.subarray(pixels, pixels + out.length);
    for (let i = 0; i < out.length; i++) out[i] = colours[indices[i]];
    context.putImageData(image, 0, 0);
  }

  // The picture as the shots write it: the colour indices and the palette's bytes; nothing before
  // the first.
  function screen() {
    if (image === null) return { pixels: new Uint8Array(0), palette: new Uint8Array(0) };
    return {
      pixels: HEAPU8.slice(pixels, pixels + out.length),
      palette: HEAPU8.slice(palette, palette + 3 * colours.length),
    };
  }

  // The picture at 4:3, as large as its room allows: the window below the bar, less the touch
  // pad when it shows.
  const room = document.getElementById("room");
  function fit() {
    const scale = Math.min(room.clientWidth / 4, room.clientHeight / 3);
    canvas.style.width = Math.floor(scale * 4) + "px";
    canvas.style.height = Math.floor(scale * 3) + "px";
  }
  new ResizeObserver(fit).observe(room);

  // F7: the pixels drawn square-edged, as the page starts, or smoothed. What the window's title
  // would say of it.
  let smooth = false;
  function nextScale() {
    smooth = !smooth;
    canvas.style.imageRendering = smooth ? "auto" : "";
    return `scale ${smooth ? "smooth" : "nearest"}`;
  }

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
    nextScale,
    screen,
    firstPictureMs: () => firstPictureMs,
  };
}
