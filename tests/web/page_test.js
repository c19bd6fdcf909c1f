// The web game in headless Chromium, played with real key presses, against the native
// framberg-headless: from the maker's mark through a first round and its standings into the
// second, where the tab is hidden during a run. Checks that the window's host keys never reach
// the game and that a French layout's 1 works the menu by its place digit; that the static
// screens equal the native shots, that the page's key log played natively gives the same
// transcript and distances, that a page screenshot is the native picture scaled up, that the
// profiles survive a reload; that the session downloaded from the page replays natively, and
// that a fresh page plays it as the native runner does while the player's keys are kept from the
// game, then hands over; that a file with a bad line is refused naming it; that a picked file far
// larger than sessionStorage holds plays, and one past the game's limit or one the browser has no
// room to keep is refused in the bar; that a page address whose ?play= or ?clock= the page cannot
// follow says so in the bar and starts the game; prints the figures of the page (run length, wait
// overshoot, sound, CPU, load, playing a session).
//
//   node page_test.js SITE_DIR NATIVE_HEADLESS
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  CLOCK, check, figure, kToTheTitle, parseTranscript, distances, readBmp, readPng, sameScreen,
  runNative, runNativeWith, upToPage, withShots, pollUntil, pause, serve, launchChromium, finish, failedOutside,
  firstLoadGzipped,
} = require("./page_harness.js");

const [site, nativeHeadless] = process.argv.slice(2).map((p) => path.resolve(p));
// A picture of 1600x1200 is the 320x200 one with each pixel 5 wide and 6 tall.
const VIEW = { width: 1600, height: 1200 };

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium();
  const context = await browser.newContext({ viewport: { width: VIEW.width, height: VIEW.height + 28 }, acceptDownloads: true });
  const page = await context.newPage();
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  const taskSeconds = async () =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;

  const loadStart = Date.now();
  await page.goto(`${url}?clock=${CLOCK}`);
  const evaluate = (fn, ...args) => page.evaluate(fn, ...args);
  const transcript = async () => parseTranscript(await evaluate(() => framberg.transcript()));
  async function waitForPrint(predicate, what, timeoutMs = 30000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const rows = await transcript();
      const found = rows.filter(predicate);
      if (found.length > 0) return found;
      if (Date.now() > until) throw new Error(`no print of ${what}; last rows:\n${rows.slice(-5).map((r) => r.line).join("\n")}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }
  const printed = (text) => (row) => row.text === text;
  const captured = {};
  const capture = async (name) => {
    captured[name] = await evaluate(() => ({ at: framberg.gameMs(), screen: framberg.screen() }));
    captured[name].screen = {
      pixels: new Uint8Array(Object.values(captured[name].screen.pixels)),
      palette: new Uint8Array(Object.values(captured[name].screen.palette)),
    };
  };
  const press = (key) => page.keyboard.press(key);

  // ---- The session.
  await pollUntil(async () => (await evaluate(() => framberg.state)) !== "loading", "the game to load");
  await waitForPrint(printed("S O F T W A R E"), "the maker's mark's word");
  const firstPictureMs = await evaluate(() => framberg.firstPictureMs);
  await pause(200);
  await capture("mark");
  await press("Space");
  await waitForPrint(printed(" FRAMBERG LEAPERS "), "the title");
  await pause(200);
  await capture("title");
  await press("Space");
  await waitForPrint(printed("\\xB34 - QUIT               \\xB3"), "the main menu");
  await pause(200);
  await capture("menu");
  const idleStart = { task: await taskSeconds(), wall: Date.now() };
  await pause(5000);
  const idleCpu = (await taskSeconds() - idleStart.task) / ((Date.now() - idleStart.wall) / 1000);
  // The window's host keys, which the game must never see, each with the bar's notice after it.
  const hostKeys = [
    ["F7", "scale smooth"],
    ["F8", "volume 100, muted"],
    ["F9", "volume 90"],
    ["F10", "volume 100"],
    ["F7", "scale nearest"],
  ];
  const hostKeyNotices = [];
  for (const [key] of hostKeys) {
    await press(key);
    hostKeyNotices.push(await evaluate(() => document.getElementById("status").textContent));
  }
  // The menu's 1 on a French layout, which types & on that key: its place digit opens the cup.
  for (const type of ["keyDown", "keyUp"]) {
    await cdp.send("Input.dispatchKeyEvent", { type, key: "&", code: "Digit1", text: type === "keyDown" ? "&" : undefined, windowsVirtualKeyCode: 49 });
  }
  await waitForPrint(printed("1 - ONE PLAYER         "), "the game mode");
  await press("1");
  await waitForPrint(printed("HILL 1 : POLAND"), "the first hill's notice");
  await pause(200);
  await capture("notice");
  await press("Space");
  await waitForPrint((r) => r.text === "JUMP:", "the first scene");
  await pause(300);
  await capture("scene");

  // Player 1's run: SPACE to start, SPACE in the takeoff window.
  const runStart = { task: await taskSeconds(), wall: Date.now() };
  await press("Space");
  await pause(830);
  await press("Space");
  await waitForPrint((r) => r.row === 1 && r.column === 24 && r.text === "m", "player 1's distance");
  const runCpu = (await taskSeconds() - runStart.task) / ((Date.now() - runStart.wall) / 1000);
  await press("Space");
  // The computer's run, then the standings.
  await waitForPrint((r) => r.row === 1 && r.column === 24 && r.text === "m" && r.ms > 0, "a distance");
  await pollUntil(async () => distances(await transcript()).length >= 2, "the computer's distance");
  await press("Space");
  await waitForPrint((r) => r.text === "pts", "the standings");
  await pause(300);
  await press("Space");
  await pollUntil(async () => (await transcript()).filter((r) => r.text === "JUMP:").length >= 3, "the second round");
  await pause(300);

  // Player 1 again, with the tab hidden for two seconds in the middle of the flight.
  await press("Space");
  await pause(880);
  await press("Space");
  await pause(1500);
  const hiddenAt = await evaluate(() => framberg.gameMs());
  await evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await pause(2000);
  const stillAt = await evaluate(() => framberg.gameMs());
  await evaluate(() => {
    Object.defineProperty(document, "hidden", { value: false, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await pollUntil(async () => distances(await transcript()).length >= 3, "the distance after the hidden tab");
  await pause(500);
  await capture("result");
  const shot = await page.locator("#screen").screenshot();

  const pageRows = await transcript();
  const keyLog = await evaluate(() => framberg.keyLog());
  const clockLog = await evaluate(() => framberg.clockLog());
  const waitStats = await evaluate(() => framberg.waitStats());
  const samplesPlayed = await evaluate(() => framberg.audioSamplesPlayed());
  const sampleRate = await evaluate(() => framberg.audioSampleRate());
  const endAt = await evaluate(() => framberg.gameMs());

  // The session so far, saved through the page's own link.
  const rowsAtDownload = await transcript();
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  const sessionName = download.suggestedFilename();
  const sessionFile = fs.readFileSync(await download.path(), "utf8");

  // ---- The same keys, natively.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "framberg-page-"));
  const shots = Object.fromEntries(Object.entries(captured).map(([name, c]) => [name, c.at]));
  const native = runNative(nativeHeadless, withShots(keyLog, shots), work, Math.ceil(endAt) + 1);
  const nativeRows = parseTranscript(fs.readFileSync(path.join(work, "out", "transcript.tsv"), "utf8"));

  await check("the page ran without errors", () => assert.deepStrictEqual(pageErrors, []));
  await check("the native runner accepted the page's key log", () => {
    assert.strictEqual(native.status, 0, native.stderr);
    assert.strictEqual(native.stdout.trim().split("\n").pop(), "time limit");
  });
  // With no --clock: the clock lines of the file seed the cups.
  const sessionRun = runNativeWith(nativeHeadless, sessionFile, path.join(work, "session"), []);
  await check("the downloaded session replays natively to the same transcript", () => {
    assert.match(sessionName, /^framberg-.*\.keys$/);
    assert.match(sessionFile, new RegExp(`^clock ${CLOCK.replace(".", "\\.")}$`, "m"));
    assert.strictEqual(sessionRun.status, 0, sessionRun.stderr);
    assert.deepStrictEqual(rowsAtDownload.map((r) => r.line), upToPage(sessionRun.rows, rowsAtDownload));
    assert.strictEqual(distances(sessionRun.rows).length >= 3, true);
  });
  await check("the host keys F7 to F10 never reach the game, and say in the bar what they did", () => {
    assert.doesNotMatch(keyLog, /^key F([7-9]|10)$/m);
    assert.deepStrictEqual(hostKeyNotices, hostKeys.map(([, notice]) => notice));
  });
  await check("a French layout's & on the 1 key opens the menu's first entry by its place", () => {
    assert.match(keyLog, /^place 1 &$/m);
  });
  await check("the hidden tab stopped the game's clock", () => assert.ok(stillAt - hiddenAt < 25, `${hiddenAt} -> ${stillAt}`));
  await check("the page's transcript is the native one, time for time", () => {
    const upTo = nativeRows.filter((r) => r.ms <= pageRows[pageRows.length - 1].ms);
    assert.deepStrictEqual(pageRows.map((r) => r.line), upTo.map((r) => r.line));
  });
  await check("the same distances", () => {
    assert.strictEqual(distances(pageRows).length, 3);
    assert.deepStrictEqual(distances(pageRows), distances(nativeRows).slice(0, 3));
  });
  for (const name of Object.keys(captured)) {
    await check(`the ${name} screen equals the native shot`, () =>
      sameScreen(captured[name].screen, readBmp(path.join(work, "out", `${name}.bmp`)), name));
  }
  await check("a page screenshot is the native picture scaled to 4:3", () => {
    const png = readPng(shot);
    assert.deepStrictEqual([png.width, png.height], [VIEW.width, VIEW.height]);
    const native = readBmp(path.join(work, "out", "result.bmp"));
    let differing = 0;
    for (let y = 0; y < png.height; y++) {
      for (let x = 0; x < png.width; x++) {
        const index = native.pixels[Math.floor((y * 200) / png.height) * 320 + Math.floor((x * 320) / png.width)];
        for (let k = 0; k < 3; k++) {
          if (png.rgb[(y * png.width + x) * 3 + k] !== native.palette[index * 3 + k]) {
            differing++;
            break;
          }
        }
      }
    }
    assert.strictEqual(differing, 0, `${differing} screenshot pixels differ`);
  });

  // ---- The profiles survive a reload.
  await check("a name typed on the page is there after a reload", async () => {
    const saves = await evaluate(() => framberg.saves);
    await press("Escape");
    await pause(300);
    await press("Space");
    await pause(300);
    await press("Escape");
    await pollUntil(async () => (await transcript()).filter((r) => r.text.includes("MAIN MENU")).length >= 2, "the menu again");
    await press("2");
    await pause(300);
    await press("1");
    await pause(300);
    // A letter beyond ASCII comes as a keyboard that has it sends it; the test's own keyboard
    // only types it as inserted text.
    await page.keyboard.type("Zo");
    await evaluate(() => document.dispatchEvent(new KeyboardEvent("keydown", { key: "\u00eb" })));
    await page.keyboard.type(" K");
    await press("Enter");
    await pollUntil(async () => (await evaluate(() => framberg.saves)) > saves, "the save to the browser's storage");
    const before = await evaluate(() => Array.from(FS.readFile("/data/player1/name1.dat")));
    await page.reload();
    await pollUntil(async () => (await evaluate(() => framberg.state)) === "running", "the game after the reload");
    const after = await evaluate(() => Array.from(FS.readFile("/data/player1/name1.dat")));
    assert.deepStrictEqual(after, before);
    assert.deepStrictEqual(after, [0x5a, 0x6f, 0x89, 0x20, 0x4b, 0x0d, 0x0a]);
  });

  // ---- A saved session played in a fresh page on the real time of day, while the player
  // presses keys that would end the cup or the game if they reached it.
  const player = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const playPage = await player.newPage();
  const playErrors = [];
  playPage.on("pageerror", (error) => playErrors.push(String(error)));
  const files = { "session.keys": sessionFile, "bad.keys": "wait 10\n\nkey NOSUCHKEY\n" };
  await playPage.route((address) => address.pathname.endsWith(".keys"), (route) =>
    route.fulfill({ contentType: "text/plain", body: files[new URL(route.request().url()).pathname.slice(1)] }));
  // What the page says of its playing; while it loads again after a pick, that it is loading.
  const played = (page) =>
    page.evaluate(() => (typeof framberg === "undefined" ? { state: "loading", status: "" } : {
      state: framberg.state, playing: framberg.playing, message: framberg.playMessage,
      status: document.getElementById("status").textContent, gameMs: framberg.gameMs() }))
      .catch(() => ({ state: "loading", status: "" }));
  const playTranscript = async () => parseTranscript(await playPage.evaluate(() => framberg.transcript()));
  await playPage.goto(`${url}?play=session.keys`);
  await pollUntil(async () => (await played(playPage)).state !== "loading", "the played page to load");
  const atStart = await played(playPage);
  const playCdp = await player.newCDPSession(playPage);
  await playCdp.send("Performance.enable");
  const playTask = async () =>
    (await playCdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const playTaskStart = await playTask();
  const playStart = Date.now();
  const playUntil = playStart + 120000;
  for (let i = 0; (await played(playPage)).playing && Date.now() < playUntil; i++) {
    await playPage.keyboard.press(["4", "Escape", "Space", "r"][i % 4]);
    await pause(700);
  }
  const afterPlay = await played(playPage);
  const playSeconds = (Date.now() - playStart) / 1000;
  const playCpu = (await playTask() - playTaskStart) / playSeconds;
  const playedRows = await playTranscript();
  await check("a saved session plays in the page as it plays natively, deaf to the player", () => {
    assert.deepStrictEqual(playErrors, []);
    assert.strictEqual(atStart.playing, true, atStart.status);
    assert.match(atStart.status, /^Playing session\.keys/);
    assert.strictEqual(afterPlay.message, "session.keys has ended: your turn.");
    assert.deepStrictEqual(playedRows.map((r) => r.line), upToPage(sessionRun.rows, playedRows));
    assert.strictEqual(distances(playedRows).length, 3);
  });
  await check("when the session has played the player takes over", async () => {
    await playPage.keyboard.press("Space");
    await pollUntil(async () => (await playTranscript()).length > playedRows.length, "a print after the player's key");
  });
  await check("a file with a bad line is refused naming the line", async () => {
    const refused = "bad.keys: line 3: unknown key: NOSUCHKEY. The session was not played.";
    await playPage.setInputFiles("#play-file", { name: "bad.keys", mimeType: "text/plain", buffer: Buffer.from(files["bad.keys"]) });
    await pollUntil(async () => (await played(playPage)).status === refused, "the picked file's refusal");
    assert.ok((await playTranscript()).length > playedRows.length, "the game went on");
    await playPage.goto(`${url}?play=bad.keys`);
    await pollUntil(async () => (await played(playPage)).status === refused, "the ?play= file's refusal");
    assert.strictEqual((await played(playPage)).playing, false);
  });
  // A picked file is passed to the page from disk, as a player's would be.
  const pickable = (name, text) => {
    const file = path.join(work, "picked", name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, text);
    return file;
  };
  // Lines of 1 KiB that the game skips.
  const skipped = (kib) => `# ${"=".repeat(1021)}\n`.repeat(kib);
  // More than the 5 MB sessionStorage holds, and the game's 64 MiB with a KiB over.
  const bigKiB = 6 * 1024;
  const overKiB = 64 * 1024 + 1;
  const picks = [
    ["short.keys", `${kToTheTitle}wait 100\n`],
    ["big.keys", `${kToTheTitle}${skipped(bigKiB)}wait 100\n`],
  ];
  for (const [name, text] of picks) {
    await check(`a picked file plays from the start of a fresh page (${name}, ${text.length} bytes)`, async () => {
      await playPage.setInputFiles("#play-file", pickable(name, text));
      await pollUntil(async () => (await played(playPage)).status.startsWith(`Playing ${name}`), "the picked file to play");
      await pollUntil(async () => (await played(playPage)).message === `${name} has ended: your turn.`, "its end");
      const rows = await playTranscript();
      const native = runNativeWith(nativeHeadless, text, path.join(work, name), []);
      assert.deepStrictEqual(rows.map((r) => r.line), upToPage(native.rows, rows));
      assert.ok(rows.some((r) => r.text === " FRAMBERG LEAPERS "), "the title");
    });
  }
  // A file past the game's limit, and one the browser has no room to keep for the fresh start (as
  // a full disk would have it: the store refuses the file).
  const refusals = [
    ["huge.keys", skipped(overKiB), async () => {}, /^huge\.keys: line 65537: the script is longer than 67108864 bytes\. The session was not played\.$/],
    ["unkept.keys", `${kToTheTitle}${skipped(bigKiB)}`,
      () => playPage.evaluate(() => {
        IDBObjectStore.prototype.put = () => {
          throw new DOMException("no room", "QuotaExceededError");
        };
      }),
      /^unkept\.keys: cannot be kept for the fresh start \(QuotaExceededError: no room\)\. The session was not played\.$/],
  ];
  for (const [name, text, arrange, refused] of refusals) {
    await check(`a picked file the page cannot play is refused in the bar and the game goes on (${name})`, async () => {
      await arrange();
      // Gone if the page started afresh.
      await playPage.evaluate(() => (window.beforeThePick = true));
      await playPage.setInputFiles("#play-file", pickable(name, text));
      await pollUntil(async () => refused.test((await played(playPage)).status), `the refusal of ${name}`, 60000);
      assert.strictEqual(await playPage.evaluate(() => window.beforeThePick), true, "the same page");
      assert.strictEqual((await played(playPage)).state, "running");
    });
  }

  // Page addresses the page cannot follow: said in the bar, and the game starts all the same.
  const addresses = [
    ["?play=/x%25", "x%: cannot be read (400 Bad Request). The session was not played."],
    ["?play=http://%5B", "http://[: ?play= takes a file of this page's own site. The session was not played."],
    ["?clock=25:00:00.00", "?clock= needs HH:MM:SS.hh, not 25:00:00.00; the real time of day seeds the game."],
    ["?clock=noon&play=/x%25",
      "x%: cannot be read (400 Bad Request). The session was not played. ?clock= needs HH:MM:SS.hh, not noon; the real time of day seeds the game."],
  ];
  for (const [query, said] of addresses) {
    await check(`the page at ${query} says why in the bar and starts the game`, async () => {
      const addressPage = await player.newPage();
      const errors = [];
      addressPage.on("pageerror", (error) => errors.push(String(error)));
      await addressPage.goto(url + query);
      await pollUntil(async () => (await played(addressPage)).status === said, "the bar's words");
      await pollUntil(() => addressPage.evaluate(() => !document.getElementById("screen").hidden), "the picture");
      assert.strictEqual((await played(addressPage)).state, "running");
      assert.deepStrictEqual(errors, []);
      await addressPage.close();
    });
  }
  await player.close();

  // ---- The figures.
  const clock = clockLog.split("\n").filter(Boolean).map((line) => {
    const [kind, gameMs, pageMs] = line.split(" ");
    return { kind, gameMs: Number(gameMs), pageMs: Number(pageMs) };
  });
  const keys = clock.filter((c) => c.kind === "key");
  const prints = clock.filter((c) => c.kind === "print");
  // The first run: from the SPACE that started it to the print of its distance.
  const runStartKey = keys.find((k) => k.gameMs > captured.scene.at);
  const firstDistance = pageRows.findIndex((r) => r.row === 1 && r.column === 20);
  const runEnd = prints[firstDistance];
  if (runStartKey && runEnd) {
    const game = runEnd.gameMs - runStartKey.gameMs;
    const real = runEnd.pageMs - runStartKey.pageMs;
    figure("first run on the page / its waits", `${(real / game).toFixed(5)} (${real.toFixed(1)} ms / ${game.toFixed(1)} ms)`);
  }
  const overshoot = waitStats.overshootMs.slice().sort((a, b) => a - b);
  const mean = overshoot.reduce((a, b) => a + b, 0) / overshoot.length;
  figure("the saved session played in the page: real time / its game time", `${playSeconds.toFixed(1)} s / ${(afterPlay.gameMs / 1000).toFixed(1)} s`);
  figure("waits", waitStats.count);
  figure("wait overshoot mean / p99 (us)", `${(mean * 1000).toFixed(1)} / ${(overshoot[Math.floor(overshoot.length * 0.99)] * 1000).toFixed(1)}`);
  figure("main-thread CPU idling in the menu", `${(idleCpu * 100).toFixed(2)} %`);
  figure("main-thread CPU during the first run", `${(runCpu * 100).toFixed(2)} %`);
  figure("main-thread CPU playing the saved session", `${(playCpu * 100).toFixed(2)} %`);
  const toneMs = fs.readFileSync(path.join(work, "out", "sound.tsv"), "utf8").split("\n").filter(Boolean)
    .map((line) => line.split("\t").map(Number)).filter(([s, e, f]) => f > 0 && e <= endAt).reduce((sum, [s, e]) => sum + e - s, 0);
  figure("audio samples played / tone time of the native sound log", `${samplesPlayed} / ${Math.round((toneMs / 1000) * sampleRate)} at ${sampleRate} Hz`);
  figure("page load to the mark's first picture", `${(firstPictureMs).toFixed(0)} ms`);
  figure("first load, gzipped", `${(firstLoadGzipped(site) / 1024).toFixed(1)} KiB`);

  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  finish();
}

main().catch(failedOutside);
