// The page played by touch alone, in headless Chromium emulating a phone: the pad shows at the
// first touch, and a first round goes from the maker's mark through a jump, a replay, the
// computer's jump and the standings, a name typed through the device's keyboard and a suit colour
// picked, with touches only; its key log played natively gives the same transcript. A finger
// held gives one press, a tap on the picture is SPACE. On phone and tablet sizes in both
// orientations the pad lies outside the picture, which stays 4:3, and its keys are large and take
// touches. A key typed on a keyboard hides the pad and the next touch shows it; a page never
// touched shows none. Prints the delay from a touch to the game's taking its key.
//
//   node page_touch_test.js SITE_DIR NATIVE_HEADLESS
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  CLOCK, check, figure, parseTranscript, distances, runNative, pollUntil, pause, serve, launchChromium, finish,
  failedOutside,
} = require("./page_harness.js");

const [site, nativeHeadless] = process.argv.slice(2).map((p) => path.resolve(p));
const PHONE = { width: 390, height: 844 };
const VIEWS = [
  ["phone portrait", PHONE],
  ["phone landscape", { width: 844, height: 390 }],
  ["tablet portrait", { width: 768, height: 1024 }],
  ["tablet landscape", { width: 1024, height: 768 }],
];
// The frame a key should reach the game in, at 60 Hz.
const FRAME_MS = 1000 / 60;

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/?clock=${CLOCK}`;
  const browser = await launchChromium();
  const context = await browser.newContext({ viewport: PHONE, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  const cdp = await context.newCDPSession(page);
  const evaluate = (fn, ...args) => page.evaluate(fn, ...args);
  const transcript = async () => parseTranscript(await evaluate(() => framberg.transcript()));
  const printedCount = async (predicate) => (await transcript()).filter(predicate).length;
  const untilPrinted = (predicate, what, count = 1) =>
    pollUntil(async () => (await printedCount(predicate)) >= count, what);
  const text = (wanted) => (row) => row.text === wanted;
  const distanceRow = (row) => row.row === 1 && row.column === 24 && row.text === "m";
  const padShown = () => evaluate(() => !document.getElementById("pad").hidden);
  const keysTaken = async () => (await evaluate(() => framberg.keyDelays())).length;
  const box = (selector) => page.locator(selector).boundingBox();
  const centre = (b) => ({ x: b.x + b.width / 2, y: b.y + b.height / 2 });
  const padKey = (label) => page.locator("#pad button", { hasText: new RegExp(`^${label.replace(/[<>]/g, "\\$&")}$`) });
  // A tap, as a finger lands and lifts at once; a press held is a finger left down, and gives the
  // keys the game has taken before the finger lifts.
  async function tap(target) {
    const at = centre(await (typeof target === "string" ? padKey(target).boundingBox() : target));
    await page.touchscreen.tap(at.x, at.y);
  }
  async function hold(target, ms) {
    const at = centre(await (typeof target === "string" ? padKey(target).boundingBox() : target));
    const touchPoints = [{ x: at.x, y: at.y }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints });
    await pause(ms);
    const taken = await keysTaken();
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    return taken;
  }

  // ---- A first round by touch.
  await page.goto(url);
  await pollUntil(async () => (await evaluate(() => framberg.state)) !== "loading", "the game to load");
  await untilPrinted(text("S O F T W A R E"), "the maker's mark's word");
  const shownBeforeTouch = await padShown();
  await tap(await box("#screen"));
  await untilPrinted(text(" FRAMBERG LEAPERS "), "the title");
  const shownAfterTouch = await padShown();
  await pause(200);
  await tap(await box("#screen"));
  await untilPrinted(text("\\xB34 - QUIT               \\xB3"), "the main menu");
  await tap("1");
  await untilPrinted(text("1 - ONE PLAYER         "), "the game mode");
  await tap("1");
  await untilPrinted(text("HILL 1 : POLAND"), "the first hill's notice");
  await tap("SPACE");
  await untilPrinted(text("JUMP:"), "the first scene");
  await pause(300);
  // The run: SPACE to start, SPACE in the takeoff window.
  await tap("SPACE");
  await pause(830);
  const takeoffFrom = await keysTaken();
  await tap("SPACE");
  await untilPrinted(distanceRow, "player 1's distance");
  await pause(200);
  await tap("r");
  await untilPrinted(distanceRow, "the replay's distance", 2);
  await tap("SPACE");
  await untilPrinted(distanceRow, "the computer's distance", 3);
  await tap("SPACE");
  await untilPrinted(text("pts"), "the standings");
  await pause(300);
  await tap("SPACE");
  await untilPrinted(text("JUMP:"), "the second round", 3);
  await pause(300);
  // Out of the cup by ESC during the run.
  await tap("SPACE");
  await pause(300);
  await tap("ESC");
  await untilPrinted((row) => row.text.includes("MAIN MENU"), "the menu again", 2);

  // A new name through the device's keyboard: text committed, a word composed with a letter taken
  // back, a Backspace with nothing left in the field, a letter beyond ASCII, and Enter.
  const saves = await evaluate(() => framberg.saves);
  await tap("2");
  await pause(200);
  await tap("1");
  await untilPrinted((row) => row.text.startsWith("ENTER PLAYER ONE NAME"), "the name prompt");
  await tap("ABC");
  const typingFocused = await evaluate(() => document.activeElement.id === "typing");
  await cdp.send("Input.insertText", { text: "Jo" });
  for (const composing of ["k", "ki", "k"]) {
    await cdp.send("Input.imeSetComposition", { text: composing, selectionStart: composing.length, selectionEnd: composing.length });
  }
  await cdp.send("Input.insertText", { text: "kë" });
  await evaluate(() => document.execCommand("delete"));
  await cdp.send("Input.insertText", { text: "é" });
  for (const type of ["keyDown", "keyUp"]) {
    await cdp.send("Input.dispatchKeyEvent", { type, key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: type === "keyDown" ? "\r" : undefined });
  }
  await pollUntil(async () => (await evaluate(() => framberg.saves)) > saves, "the name's save");
  const nameFile = await evaluate(() => Array.from(FS.readFile("/data/player1/name1.dat")));
  const padStayed = await padShown();
  // A suit colour picked with the pad's < and >.
  await tap("ABC");
  const typingLeft = await evaluate(() => document.activeElement.id !== "typing");
  await tap("2");
  await untilPrinted(text("SELECT SUIT COLOR:"), "the colour picker");
  for (const key of [">", ">", ">", "<", "SPACE"]) await tap(key);
  await untilPrinted((row) => row.text.includes("PLAYER ONE"), "the settings again", 2);
  await tap("3");
  await untilPrinted((row) => row.text.includes("MAIN MENU"), "the menu after the settings", 3);

  // Presses the menu ignores, counted as the game takes them: a finger held on a key, one held on
  // the picture, and a double tap on the picture.
  await pause(200);
  const beforeHolds = await keysTaken();
  const whileHeldKey = await hold("r", 700);
  await pause(100);
  const afterHeldKey = await keysTaken();
  const whileHeldPicture = await hold(await box("#screen"), 800);
  await pause(100);
  const afterHeldPicture = await keysTaken();
  await tap(await box("#screen"));
  await pause(60);
  await tap(await box("#screen"));
  await pause(200);
  const afterDoubleTap = await keysTaken();
  const delays = await evaluate(() => framberg.keyDelays());
  const keyLog = await evaluate(() => framberg.keyLog());
  const pageRows = await transcript();
  const endAt = await evaluate(() => framberg.gameMs());

  const work = fs.mkdtempSync(path.join(os.tmpdir(), "framberg-touch-"));
  const native = runNative(nativeHeadless, keyLog, work, Math.ceil(endAt) + 1);
  await check("the page shows no pad before the first touch, and shows it from the first", () => {
    assert.strictEqual(shownBeforeTouch, false);
    assert.strictEqual(shownAfterTouch, true);
  });
  await check("a round played by touch alone plays natively to the same transcript", () => {
    assert.deepStrictEqual(pageErrors, []);
    assert.strictEqual(native.status, 0, native.stderr);
    const upTo = native.rows.filter((r) => r.ms <= pageRows[pageRows.length - 1].ms).map((r) => r.line);
    assert.deepStrictEqual(pageRows.map((r) => r.line), upTo);
    assert.strictEqual(distances(pageRows).length, 3);
    assert.deepStrictEqual(distances(pageRows), distances(native.rows).slice(0, 3));
  });
  // The same keys without the takeoff tap (the seventh key: SPACE, SPACE, 1, 1, SPACE, SPACE to
  // start) land elsewhere.
  let keyAt = -1;
  const untapped = keyLog.split("\n").filter((line) => !(line.startsWith("key ") && ++keyAt === 6)).join("\n");
  const missed = runNative(nativeHeadless, untapped, path.join(work, "untapped"), Math.ceil(endAt) + 1);
  await check("the tap in the takeoff window took off", () => {
    assert.strictEqual(missed.status, 0, missed.stderr);
    assert.notStrictEqual(distances(pageRows)[0].trim(), "0", "disqualified");
    assert.notStrictEqual(distances(missed.rows)[0], distances(pageRows)[0]);
  });
  await check("the device's keyboard types the name through the field, in code page 437", () => {
    assert.strictEqual(typingFocused, true, "the field had the focus");
    assert.deepStrictEqual(nameFile, [0x4a, 0x6f, 0x6b, 0x82, 0x0d, 0x0a]);
    assert.strictEqual(padStayed, true);
    assert.strictEqual(typingLeft, true, "ABC again lets the field go");
  });
  await check("the pad's < and > work the colour picker", () => {
    assert.match(keyLog, /^key <$/m);
    assert.match(keyLog, /^key >$/m);
  });
  await check("a finger held gives one press as it lands, on a key and on the picture; a double tap two", () => {
    assert.deepStrictEqual([whileHeldKey - beforeHolds, whileHeldPicture - afterHeldKey], [1, 1], "before the finger lifts");
    assert.deepStrictEqual(
      [afterHeldKey - beforeHolds, afterHeldPicture - afterHeldKey, afterDoubleTap - afterHeldPicture], [1, 1, 2]);
  });

  // ---- The pad beside or below the picture, in each size and orientation.
  const shotFolder = path.join(os.tmpdir(), "framberg-touch-shots");
  fs.mkdirSync(shotFolder, { recursive: true });
  for (const [name, view] of VIEWS) {
    await check(`${name} (${view.width}x${view.height}): the pad lies outside the picture, which is 4:3`, async () => {
      await page.setViewportSize(view);
      await pollUntil(async () => {
        const canvas = await box("#screen");
        const pad = await box("#pad");
        const portrait = view.height >= view.width;
        return portrait ? pad.y >= canvas.y + canvas.height - 1 : pad.x >= canvas.x + canvas.width - 1;
      }, "the layout of the orientation");
      await pause(100);
      await page.screenshot({ path: path.join(shotFolder, `${name.replace(" ", "-")}.png`) });
      const canvas = await box("#screen");
      const pad = await box("#pad");
      const apart = canvas.x + canvas.width <= pad.x || pad.x + pad.width <= canvas.x ||
        canvas.y + canvas.height <= pad.y || pad.y + pad.height <= canvas.y;
      assert.ok(apart, `picture ${JSON.stringify(canvas)} and pad ${JSON.stringify(pad)} overlap`);
      assert.ok(Math.abs(canvas.width * 3 - canvas.height * 4) <= 4, `picture ${canvas.width}x${canvas.height}`);
      for (const b of [canvas, pad]) {
        assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= view.width && b.y + b.height <= view.height, JSON.stringify(b));
      }
      // Nothing lies over the picture.
      const over = await evaluate((c) => [[0.01, 0.01], [0.99, 0.01], [0.01, 0.99], [0.99, 0.99], [0.5, 0.5]]
        .map(([fx, fy]) => document.elementFromPoint(c.x + fx * c.width, c.y + fy * c.height).id), canvas);
      assert.deepStrictEqual(over, ["screen", "screen", "screen", "screen", "screen"]);
      const keys = await page.locator("#pad button").evaluateAll((buttons) =>
        buttons.map((b) => ({ label: b.textContent, width: b.offsetWidth, height: b.offsetHeight })));
      assert.strictEqual(keys.length, 10);
      for (const key of keys) assert.ok(key.width >= 48 && key.height >= 48, JSON.stringify(key));
      const space = keys.find((key) => key.label === "SPACE");
      for (const key of keys) assert.ok(key === space || key.width * key.height < space.width * space.height, key.label);
      // A key and the picture still take touches here (the menu ignores both).
      const before = await keysTaken();
      await tap("r");
      await tap(canvas);
      await pollUntil(async () => (await keysTaken()) === before + 2, "the two touches to reach the game");
    });
  }

  // ---- A keyboard hides the pad; the next touch shows it again; a page never touched has none.
  await check("a key typed on a keyboard hides the pad and the next touch shows it", async () => {
    await page.setViewportSize(PHONE);
    await page.keyboard.press("a");
    await pollUntil(async () => !(await padShown()), "the pad to hide");
    const canvas = await box("#screen");
    assert.ok(Math.abs(canvas.width - PHONE.width) <= 1, "the picture takes the room");
    await tap(await box("#screen"));
    await pollUntil(padShown, "the pad to show again");
  });
  await check("on a page with a mouse and a keyboard the pad never shows and a click is no key", async () => {
    const desktop = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const plain = await desktop.newPage();
    await plain.goto(url);
    await pollUntil(async () => (await plain.evaluate(() => framberg.state)) !== "loading", "the game to load");
    await pollUntil(() => plain.evaluate(() => !document.getElementById("screen").hidden), "the picture");
    await plain.locator("#screen").click();
    await plain.keyboard.press("x");
    // The game takes keys at the mark once its drawing is done.
    const taken = () => plain.evaluate(() => framberg.keyDelays().map((d) => d.entry));
    await pollUntil(async () => (await taken()).length > 0, "the game to take the key");
    assert.strictEqual(await plain.evaluate(() => document.getElementById("pad").hidden), true);
    assert.deepStrictEqual(await taken(), ["T-x"]);
    await desktop.close();
  });

  // ---- The figures: from the touch's own time stamp to the page's queue and to the game.
  const touches = delays.filter((d) => d.entry !== "K-ENTER");
  const sorted = (values) => values.slice().sort((a, b) => a - b);
  const summary = (values) => {
    const s = sorted(values);
    return `median ${s[Math.floor(s.length / 2)].toFixed(1)} / max ${s[s.length - 1].toFixed(1)} ms`;
  };
  figure("touch to the page's key, over the touches", `${summary(touches.map((d) => d.queuedMs - d.pressedMs))} (${touches.length} touches)`);
  figure("touch to the game taking the key", summary(touches.map((d) => d.takenMs - d.pressedMs)));
  const withinFrame = touches.filter((d) => d.takenMs - d.pressedMs <= FRAME_MS).length;
  figure("touches the game took within one 60 Hz frame", `${withinFrame} of ${touches.length}`);
  const takeoff = delays[takeoffFrom];
  figure("the takeoff tap: touch to the page's key / to the game", `${(takeoff.queuedMs - takeoff.pressedMs).toFixed(1)} / ${(takeoff.takenMs - takeoff.pressedMs).toFixed(1)} ms`);
  console.log(`screenshots: ${shotFolder}`);

  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  finish();
}

main().catch(failedOutside);
