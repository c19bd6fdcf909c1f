// The keys, mapped as the window game maps them: typed characters as text (the game turns them
// into code page 437), the other keys by their names in the key scripts.
/* exported frambergKeys */
function frambergKeys(parts) {
  "use strict";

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
    parts.sound.start();
    // As in the window: F11 and Alt+Enter switch full screen and never reach the game.
    if (event.key === "F11" || (event.altKey && event.key === "Enter")) {
      event.preventDefault();
      if (!event.repeat) parts.picture.toggleFullScreen();
      return;
    }
    const entry = keyEntry(event);
    if (entry === null) return;
    event.preventDefault();
    keys.push(entry);
    parts.clock.wake();
  });
  document.addEventListener("pointerdown", () => parts.sound.start());

  function takeKey(buffer, size) {
    if (keys.length === 0) return 0;
    const entry = keys.shift();
    stringToUTF8(entry, buffer, size);
    return lengthBytesUTF8(entry);
  }

  return { takeKey };
}
