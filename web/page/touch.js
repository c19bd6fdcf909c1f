// The touch pad: the game's keys for a player with no keyboard, beside the picture (below it in
// portrait), shown from the first touch and hidden again by a key typed on a keyboard. A tap on
// the picture is SPACE. A press counts the moment the finger lands, once however long it stays.
// The "ABC" button brings up the device's own keyboard through a text field, whose text becomes
// the keys typed. Every press goes to the game through the page's keys (keys.js), as a keyboard's.
/* exported frambergTouch */
function frambergTouch(parts) {
  "use strict";

  const pad = document.getElementById("pad");
  const room = document.getElementById("room");
  // The pad's keys: what each shows, its place in the pad (index.html), and the key and code a
  // keyboard's event would give.
  const padKeys = [
    ["SPACE", "sp", " ", "Space"],
    ["1", "k1", "1", "Digit1"],
    ["2", "k2", "2", "Digit2"],
    ["3", "k3", "3", "Digit3"],
    ["4", "k4", "4", "Digit4"],
    ["ESC", "esc", "Escape", "Escape"],
    ["r", "r", "r", "KeyR"],
    ["<", "lt", "<", ""],
    [">", "gt", ">", ""],
    ["ABC", "kb"],
  ];
  let typingButton = null;
  for (const padKey of padKeys) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = padKey[0];
    button.style.gridArea = padKey[1];
    if (padKey.length > 2) {
      button.dataset.key = padKey[2];
      button.dataset.code = padKey[3];
    } else {
      typingButton = button;
    }
    pad.appendChild(button);
  }
  typingButton.title = "Type with the device's keyboard";
  const field = document.createElement("input");
  field.id = "typing";
  field.setAttribute("aria-label", "Type a name or a code");
  for (const name of ["autocomplete", "autocorrect", "autocapitalize"]) {
    field.setAttribute(name, "off");
  }
  field.spellcheck = false;
  field.enterKeyHint = "enter";
  pad.appendChild(field);

  // What the field holds between presses: a Backspace needs something to delete, or a device's
  // keyboard sends nothing for it.
  const rest = " ";
  let held = rest;
  field.value = rest;
  // The field's change since the last look, as the Backspaces and the characters typed.
  function take(pressedMs, settled) {
    const was = Array.from(held);
    const now = Array.from(field.value);
    let same = 0;
    while (same < was.length && same < now.length && was[same] === now[same]) same++;
    for (let i = same; i < was.length; i++) parts.keys.press("Backspace", "Backspace", pressedMs);
    for (const character of now.slice(same)) parts.keys.press(character, "", pressedMs);
    held = field.value;
    // A word still being composed stays in the field until it is done.
    if (settled) {
      field.value = rest;
      held = rest;
    }
  }
  field.addEventListener("input", (event) => take(event.timeStamp, !event.isComposing));
  field.addEventListener("compositionend", (event) => take(event.timeStamp, true));

  let typingWanted = false;
  function typing(wanted) {
    typingWanted = wanted;
    if (wanted) field.focus();
    else field.blur();
  }
  field.addEventListener("blur", () => (typingWanted = false));

  function show(shown) {
    if (pad.hidden !== shown) return;
    pad.hidden = !shown;
    if (!shown) typing(false);
  }

  // A touch shows the pad, wherever it lands; a key typed on a keyboard, not in the field, hides it.
  document.addEventListener(
    "pointerdown",
    (event) => {
      if (event.pointerType === "touch") show(true);
    },
    true,
  );
  document.addEventListener(
    "keydown",
    (event) => {
      if (event.isTrusted && event.target !== field) show(false);
    },
    true,
  );

  // The default actions would move the focus away from the field, zoom, select or open a menu.
  const keep = (event) => event.preventDefault();
  pad.addEventListener("pointerdown", (event) => {
    keep(event);
    const button = event.target.closest("button");
    if (button === null) return;
    button.classList.add("down");
    if (button === typingButton) typing(!typingWanted);
    else parts.keys.press(button.dataset.key, button.dataset.code, event.timeStamp);
  });
  // Some browsers bring up their keyboard only for a focus at the end of a touch.
  typingButton.addEventListener("touchend", () => {
    if (typingWanted && document.activeElement !== field) field.focus();
  });
  for (const name of ["pointerup", "pointercancel", "pointerout"]) {
    pad.addEventListener(name, (event) => {
      const button = event.target.closest("button");
      if (button !== null) button.classList.remove("down");
    });
  }
  room.addEventListener("pointerdown", (event) => {
    if (event.pointerType === "mouse") return;
    keep(event);
    parts.keys.press(" ", "Space", event.timeStamp);
  });
  for (const surface of [pad, room]) surface.addEventListener("contextmenu", keep);

  return {};
}
