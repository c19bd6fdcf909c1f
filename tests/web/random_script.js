// Writes a seeded random key script for framberg-headless: through the menus, cups in both modes
// with takeoffs early, late and missed, replays, abandoned cups, renames with odd characters,
// suit colours and both codes. The same seed always gives the same script.
//
//   node random_script.js SEED > FILE
"use strict";

function generator(seed) {
  // mulberry32: small and the same everywhere.
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    below: (n) => Math.floor(next() * n),
    between: (low, high) => low + Math.floor(next() * (high - low + 1)),
    chance: (p) => next() < p,
    pick: (items) => items[Math.floor(next() * items.length)],
  };
}

function script(seed) {
  const random = generator(seed);
  const lines = [`# random session ${seed}`];
  const wait = (ms) => lines.push(`wait ${ms}`);
  const key = (name) => lines.push(`key ${name}`);
  const typed = () => {
    const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,\"'-.\u00e9\u00c4\u00f6\u00df";
    let text = "";
    for (let i = random.between(0, 14); i > 0; i--) text += random.pick([...letters]);
    return text;
  };

  wait(random.between(100, 5000));
  key("SPACE");
  wait(random.between(4000, 6000));
  key("SPACE");
  wait(random.between(300, 800));

  for (let visit = random.between(2, 5); visit > 0; visit--) {
    const choice = random.below(10);
    if (choice < 5) {
      // A cup: some turns, each a run with its result, the standings and hill notices between.
      key("1");
      wait(300);
      key(random.chance(0.5) ? "1" : "2");
      wait(300);
      key("SPACE");
      wait(1000);
      for (let turn = random.between(2, 14); turn > 0; turn--) {
        key("SPACE");
        const kind = random.below(10);
        if (kind === 0) {
          wait(random.between(50, 500));  // too early: disqualified
          key("SPACE");
          wait(1000);
        } else if (kind === 1) {
          wait(8000);  // no takeoff at all
        } else if (kind === 2 && turn < 3) {
          wait(random.between(200, 3000));
          key("ESC");  // the cup is abandoned
          wait(1000);
          break;
        } else {
          wait(random.between(700, 1000));
          key("SPACE");
          wait(8000);
          if (random.chance(0.2)) {
            key("r");
            wait(15000);
          }
        }
        key("SPACE");
        wait(random.between(800, 2000));
        // Standings and notices wait for SPACE; a computer's run is over by now.
        if (random.chance(0.5)) {
          key("SPACE");
          wait(random.between(800, 1500));
        }
      }
      key("SPACE");
      wait(1000);
      key("ESC");
      wait(500);
      key("SPACE");
      wait(500);
      key("ESC");
      wait(1000);
    } else if (choice < 8) {
      // A settings screen: a new name, a suit colour, back.
      key(random.chance(0.5) ? "2" : "3");
      wait(300);
      key("1");
      wait(300);
      lines.push(`type ${typed()}`);
      if (random.chance(0.3)) key("BACKSPACE");
      key("ENTER");
      wait(300);
      if (random.chance(0.3)) {
        lines.push(`type ${typed()}`);
        key("ENTER");
        wait(300);
      }
      key("2");
      wait(300);
      for (let step = random.between(0, 8); step > 0; step--) {
        key(random.chance(0.5) ? "," : ".");
        wait(random.between(20, 200));
      }
      key("SPACE");
      wait(300);
      key("3");
      wait(500);
    } else {
      // The hidden prompt: a code, right or wrong.
      key("CTRL-C");
      wait(300);
      lines.push(
        `type ${random.pick(["LeTtHeGaLeBlOwStRoNg", "PuTmYrIvAlSoUnDaSlEePnOw", typed()])}`);
      key("ENTER");
      wait(500);
      key("SPACE");
      wait(500);
    }
  }
  key("4");
  return lines.join("\n") + "\n";
}

process.stdout.write(script(Number(process.argv[2] || 1)));
