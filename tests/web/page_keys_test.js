// The page's buttons, keys and loading in headless Chromium: the bar's buttons are reached with
// F1 (and with Tab only while the game takes no keys), pressed with Enter and SPACE, with no key
// reaching the game; on a phone's width they fit on one line above the picture, finger-sized; the
// keypad's 1 with NumLock off opens the menu's first entry as 1 does; F8's mute plays no samples
// through a jump; a refused file's line is shown as written; the loading bar counts the game's
// bytes on a slow link, and the time to the first picture there is printed.
//
//   node page_keys_test.js SITE_DIR NATIVE_HEADLESS
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const {
  CLOCK, check, figure, parseTranscript, pollUntil, pause, serve, launchChromium, finish, failedOutside,
} = require("./page_harness.js");

const [site] = process.argv.slice(2).map((p) => path.resolve(p));

// What the page shows and has logged, read at once.
const look = (page) =>
  page.evaluate(() => ({
    state: framberg.state,
    keyLog: framberg.state === "loading" ? "" : framberg.keyLog(),
    focused: document.activeElement.id || document.activeElement.tagName,
    status: document.getElementById("status").textContent,
  }));

async function openGame(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${url}?clock=${CLOCK}`);
  await pollUntil(async () => (await look(page)).state === "running", "the game to load");
  return { page, errors };
}

const printedRows = async (page) => parseTranscript(await page.evaluate(() => framberg.transcript()));
async function waitForPrint(page, predicate, what, timeoutMs = 30000) {
  await pollUntil(async () => (await printedRows(page)).some(predicate), what, timeoutMs);
}
const printed = (text) => (row) => row.text === text;

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();

  // ---- The keyboard and the bar, on a desktop's page.
  const desk = await browser.newContext({ viewport: { width: 1024, height: 800 }, acceptDownloads: true });
  const { page, errors } = await openGame(desk, url);
  await waitForPrint(page, printed("S O F T W A R E"), "the maker's mark");

  await check("while the game takes keys Tab is the game's, as in the window", async () => {
    await page.keyboard.press("Tab");
    await pollUntil(async () => /^key TAB$/m.test((await look(page)).keyLog), "TAB in the key log");
    assert.strictEqual((await look(page)).focused, "BODY");
  });

  await check("F1 goes to the buttons; Tab, Enter, SPACE and ESC work them and no key reaches the game", async () => {
    const before = (await look(page)).keyLog;
    await page.keyboard.press("F1");
    const order = [(await look(page)).focused];
    const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press("Tab");
      order.push((await look(page)).focused);
    }
    await page.keyboard.press("Shift+Tab");
    order.push((await look(page)).focused);
    assert.deepStrictEqual(order, ["full-screen", "download", "play", "SUMMARY", "play"]);
    assert.strictEqual(ring, "solid", "a visible focus ring");
    // Enter on "Download session" downloads, and gives the keys back to the game.
    await page.keyboard.press("Shift+Tab");
    const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("Enter")]);
    assert.match(download.suggestedFilename(), /\.keys$/);
    assert.strictEqual((await look(page)).focused, "BODY");
    // SPACE on "Play session…" opens the file chooser.
    await page.keyboard.press("F1");
    for (let i = 0; i < 2; i++) await page.keyboard.press("Tab");
    await Promise.all([page.waitForEvent("filechooser"), page.keyboard.press("Space")]);
    // SPACE on "Keys" opens the help, ESC leaves the bar.
    await page.keyboard.press("F1");
    for (let i = 0; i < 3; i++) await page.keyboard.press("Tab");
    await page.keyboard.press("Space");
    assert.strictEqual(await page.evaluate(() => document.getElementById("help").open), true);
    await page.keyboard.press("Escape");
    assert.strictEqual((await look(page)).focused, "BODY");
    await pause(300);
    assert.strictEqual((await look(page)).keyLog, before);
  });

  await check("the open help does not cover the picture, and the picture has a text alternative", async () => {
    const boxes = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      const screen = document.getElementById("screen");
      return { help: box("help"), screen: box("screen"), label: screen.getAttribute("aria-label"), role: screen.getAttribute("role") };
    });
    assert.ok(boxes.help.bottom <= boxes.screen.top, JSON.stringify(boxes));
    assert.ok(boxes.help.height > 0);
    assert.match(boxes.label, /picture/);
    assert.strictEqual(boxes.role, "img");
  });

  await check("a refused file's line is shown as written: € stays €", async () => {
    await page.setInputFiles("#play-file", { name: "euro.keys", mimeType: "text/plain", buffer: Buffer.from("wait 10\nkey €\n") });
    const refused = "euro.keys: line 2: unknown key: €. The session was not played.";
    await pollUntil(async () => (await look(page)).status === refused, `the refusal, not: ${(await look(page)).status}`);
  });

  // ---- Keypad 1 with NumLock off, and the mute through a jump.
  await page.keyboard.press("Space");
  await waitForPrint(page, printed(" FRAMBERG LEAPERS "), "the title");
  await page.keyboard.press("Space");
  await waitForPrint(page, printed("\\xB34 - QUIT               \\xB3"), "the main menu");
  await check("the keypad's 1 with NumLock off (End) opens the menu's first entry, as 1 does", async () => {
    const cdp = await desk.newCDPSession(page);
    for (const type of ["rawKeyDown", "keyUp"]) {
      await cdp.send("Input.dispatchKeyEvent", { type, key: "End", code: "Numpad1", windowsVirtualKeyCode: 35, location: 3 });
    }
    await waitForPrint(page, printed("1 - ONE PLAYER         "), "the game mode");
    assert.match((await look(page)).keyLog, /^place 1$/m);
  });

  await check("muted with F8 the page plays no samples through a jump; unmuted it does", async () => {
    await page.keyboard.press("1");
    await waitForPrint(page, printed("HILL 1 : POLAND"), "the first hill's notice");
    await page.keyboard.press("Space");
    await waitForPrint(page, (r) => r.text === "JUMP:", "the first scene");
    await page.keyboard.press("F8");
    assert.strictEqual((await look(page)).status, "volume 100, muted");
    await pause(300);
    const samples = () => page.evaluate(() => framberg.audioSamplesPlayed());
    const atMute = await samples();
    await page.keyboard.press("Space");
    await pause(830);
    await page.keyboard.press("Space");
    await waitForPrint(page, (r) => r.row === 1 && r.column === 24 && r.text === "m", "player 1's distance");
    await pause(500);
    const afterJump = await samples();
    await page.keyboard.press("F8");
    // The computer's run, heard.
    await page.keyboard.press("Space");
    await pollUntil(async () => (await samples()) > afterJump, "samples once unmuted", 30000);
    assert.strictEqual(afterJump, atMute);
  });
  await check("the desktop page ran without errors", () => assert.deepStrictEqual(errors, []));
  await desk.close();

  // ---- A phone's width.
  for (const width of [320, 390]) {
    await check(`at ${width} px wide the bar's buttons fit on one line, finger-sized, and nothing is above the page`, async () => {
      const phone = await browser.newContext({ viewport: { width, height: 640 }, isMobile: true, hasTouch: true });
      const { page: small } = await openGame(phone, url);
      await waitForPrint(small, printed("S O F T W A R E"), "the maker's mark");
      const layout = await small.evaluate(() => {
        const box = (element) => element.getBoundingClientRect().toJSON();
        const controls = [...document.querySelectorAll("#bar button, #bar summary")].map((element) => ({
          id: element.id || element.tagName,
          ...box(element),
          wraps: element.scrollWidth > element.clientWidth,
        }));
        return { controls, bar: box(document.getElementById("bar")), status: box(document.getElementById("status")),
          screen: box(document.getElementById("screen")), pageWidth: document.documentElement.scrollWidth };
      });
      const say = JSON.stringify(layout);
      const top = layout.controls[0].top;
      for (const control of layout.controls) {
        assert.strictEqual(control.top, top, `${control.id} on the first line: ${say}`);
        assert.ok(control.right <= width && control.left >= 0, `${control.id} within the width: ${say}`);
        assert.ok(control.height >= 44, `${control.id} finger-sized: ${say}`);
        assert.ok(!control.wraps, `${control.id} unwrapped: ${say}`);
      }
      assert.ok(layout.bar.top >= 0 && layout.status.top >= 0, say);
      assert.ok(layout.status.width >= width - 20, `the status line takes the width: ${say}`);
      assert.ok(layout.screen.top >= layout.bar.bottom && layout.screen.width === width, say);
      assert.ok(layout.pageWidth <= width, say);
      await phone.close();
    });
  }

  await check("once the game has ended Tab goes to the buttons", async () => {
    const ending = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const { page: ended } = await openGame(ending, url);
    await waitForPrint(ended, printed("S O F T W A R E"), "the maker's mark");
    await ended.keyboard.press("Space");
    await waitForPrint(ended, printed(" FRAMBERG LEAPERS "), "the title");
    await ended.keyboard.press("Space");
    await waitForPrint(ended, printed("\\xB34 - QUIT               \\xB3"), "the main menu");
    await ended.keyboard.press("4");
    await pollUntil(async () => (await look(ended)).state === "ended", "the end");
    await ended.keyboard.press("Tab");
    assert.strictEqual((await look(ended)).focused, "full-screen");
    await ending.close();
  });

  // ---- A slow link: the loading bar, then the first picture; from a host that sends the files
  // as they are, and gzipped as the local server sends them to a browser that takes it.
  const wasmBytes = fs.statSync(path.join(site, "framberg.wasm")).size;
  for (const gzipped of [false, true]) {
    const how = gzipped ? ", gzipped" : "";
    await check(`on a 1.6 Mbps/150 ms link${how} the loading bar counts the game's bytes as they come`, async () => {
      const slow = await browser.newContext({ viewport: { width: 800, height: 600 } });
      const slowPage = await slow.newPage();
      const cdp = await slow.newCDPSession(slowPage);
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", {
        offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
      });
      if (!gzipped) await cdp.send("Network.setExtraHTTPHeaders", { headers: { "Accept-Encoding": "identity" } });
      const seen = [];
      const start = Date.now();
      await slowPage.goto(url, { waitUntil: "commit" });
      let done = false;
      while (!done && Date.now() - start < 60000) {
        const now = await slowPage.evaluate(() => {
          const bar = document.getElementById("loading");
          return bar === null ? null : { value: bar.value, max: bar.max, hidden: bar.hidden,
            picture: typeof framberg === "undefined" ? null : framberg.firstPictureMs };
        }).catch(() => null);
        if (now !== null) {
          seen.push(now);
          done = now.picture !== null;
        }
        await pause(50);
      }
      const partway = seen.filter((s) => !s.hidden && s.value > 0 && s.value < wasmBytes);
      assert.ok(partway.length >= 3, `the bar between empty and full: ${JSON.stringify(seen.slice(0, 5))}`);
      assert.ok(seen.every((s) => s.max === wasmBytes), `max ${seen[0].max} is the module's ${wasmBytes} bytes`);
      assert.ok(done && seen[seen.length - 1].hidden, "the bar goes once the game is there");
      figure(`first picture on a 1.6 Mbps/150 ms link${how}`, `${(seen[seen.length - 1].picture / 1000).toFixed(2)} s`);
      await slow.close();
    });
  }

  await browser.close();
  server.close();
  finish();
}

main().catch(failedOutside);
