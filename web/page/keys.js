// The keys, mapped as the window game maps them: typed characters as text (the game turns them
// into code page 437), the other keys by their names in the key scripts, and with a press on the
// number row or the keypad the digit printed on its key, which the menus take whatever the
// layout typed. The window's host keys change what is around the game and never reach it. Each
// press waits for the game as one entry of src/hosts/web/page_keys.h. The touch pad's presses and
// the text its field receives come here too, as the keys they stand for. The bar's buttons take
// the keys while one has the focus.
/* exported frambergKeys */
function frambergKeys(parts) {
  "use strict";

  // The keys that type no text, by their names in the key scripts (NamedKeyTable in
  // src/runtime/key_codes.h; a native test holds the two equal).
  const namedKeys = {
    Enter: "ENTER",
    Backspace: "BACKSPACE",
    Escape: "ESC",
    Tab: "TAB",
    ArrowUp: "UP",
    ArrowDown: "DOWN",
    ArrowLeft: "LEFT",
    ArrowRight: "RIGHT",
    F1: "F1", // the bar takes it first (barKey)
    F2: "F2",
    F3: "F3",
    F4: "F4",
    F5: "F5",
    F6: "F6",
    F12: "F12",
  };
  // The window's host keys (src/hosts/sdl/sdl_keys.h; a native test holds the two equal), by what
  // they change; Alt+Enter switches full screen too.
  const hostKeys = {
    F7: "scale",
    F8: "mute",
    F9: "volume_down",
    F10: "volume_up",
    F11: "full_screen",
  };
  // A held volume key goes on stepping; the others switch once a press.
  const repeating = ["volume_down", "volume_up"];
  // The keys whose place is a menu digit, by their codes, which name the place whatever the
  // layout (PlaceKeyTable in src/hosts/common/place_keys.h; a native test holds the two equal).
  const rowPlaces = {
    Digit1: "1",
    Digit2: "2",
    Digit3: "3",
    Digit4: "4",
    Digit5: "5",
    Digit6: "6",
    Digit7: "7",
    Digit8: "8",
    Digit9: "9",
    Digit0: "0",
  };
  const padPlaces = {
    Numpad1: "1",
    Numpad2: "2",
    Numpad3: "3",
    Numpad4: "4",
    Numpad5: "5",
    Numpad6: "6",
    Numpad7: "7",
    Numpad8: "8",
    Numpad9: "9",
    Numpad0: "0",
  };
  const noPlace = "-";
  const keys = [];

  // The digit printed on a number-row key pressed without Shift, Ctrl, Alt, AltGr or the logo
  // key, or on a keypad digit key pressed without Ctrl, Alt or the logo key (NumLock on or off),
  // as the window reads it; the game keeps it only with a press that typed no digit.
  function placeDigit(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return noPlace;
    const row = rowPlaces[event.code];
    if (row) return event.shiftKey || event.getModifierState("AltGraph") ? noPlace : row;
    return padPlaces[event.code] || noPlace;
  }

  function keyEntry(event) {
    const place = placeDigit(event);
    if (event.ctrlKey && !event.altKey && (event.key === "c" || event.key === "C")) {
      return "K" + noPlace + "CTRL-C";
    }
    // A keypad digit key is never a named key, as in the window: with NumLock off it typed nothing
    // but its place.
    const padDigit = event.code in padPlaces;
    if (namedKeys[event.key] && !padDigit) return "K" + noPlace + namedKeys[event.key];
    // One character, typed as text; Ctrl with Alt is AltGr on some keyboards.
    const typed = [...event.key].length === 1 && !event.metaKey && (!event.ctrlKey || event.altKey);
    if (typed) return "T" + place + event.key;
    return place === noPlace ? null : "T" + place;
  }

  function hostKey(event) {
    if (event.altKey && event.key === "Enter") return "full_screen";
    return hostKeys[event.key] || null;
  }

  function change(setting) {
    if (setting === "full_screen") {
      parts.picture.toggleFullScreen();
    } else if (setting === "scale") {
      parts.bar.notice(parts.picture.nextScale());
    } else {
      parts.bar.notice(parts.sound.hostKey(setting));
    }
  }

  // A press waits for the game with the moment it was made, for the delay figures.
  const delays = [];
  function deliver(entry, pressedMs) {
    keys.push({ entry, pressedMs, queuedMs: performance.now() });
    parts.clock.wake();
  }

  // F1, which no screen of the game reads, takes the keys to the bar's first button and back;
  // there Tab and Shift+Tab go from one to the next, Enter and SPACE press one, ESC gives the keys
  // back. While the game takes no keys (loading, stopped, ended) Tab reaches the buttons too.
  const bar = document.getElementById("bar");
  function barKey(event) {
    if (event.key === "F1") {
      event.preventDefault();
      if (event.repeat) return true;
      if (bar.contains(document.activeElement)) document.activeElement.blur();
      else bar.querySelector("button").focus();
      return true;
    }
    if (bar.contains(event.target)) {
      if (event.key === "Escape") event.target.blur();
      return true;
    }
    return event.key === "Tab" && parts.bar.state() !== "running";
  }

  document.addEventListener("keydown", (event) => {
    parts.sound.start();
    const setting = hostKey(event);
    if (setting !== null) {
      event.preventDefault();
      if (!event.repeat || repeating.includes(setting)) change(setting);
      return;
    }
    if (barKey(event)) return;
    const entry = keyEntry(event);
    if (entry === null) return;
    event.preventDefault();
    deliver(entry, event.timeStamp);
  });
  document.addEventListener("pointerdown", () => parts.sound.start());

  // A key pressed other than on a keyboard: its `key` and `code` as a keyboard's event would
  // name them, with no modifier held.
  function press(key, code, pressedMs) {
    parts.sound.start();
    const entry = keyEntry({ key, code, getModifierState: () => false });
    if (entry !== null) deliver(entry, pressedMs);
  }

  function takeKey(buffer, size) {
    if (keys.length === 0) return 0;
    const taken = keys.shift();
    taken.takenMs = performance.now();
    if (delays.length < 10000) delays.push(taken);
    stringToUTF8(taken.entry, buffer, size);
    return lengthBytesUTF8(taken.entry);
  }

  return { takeKey, press, delays: () => delays };
}
