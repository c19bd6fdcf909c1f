// The page's storage of the profiles in headless Chromium: a browser that keeps no site data (a
// quota of one byte, site data blocked in the browser's settings, no IndexedDB at all) or whose
// storage does not answer still starts a game that takes keys and says in the bar that the names
// last only until the tab is closed; a page without WebAssembly or without JavaScript says what it needs; a save that fails
// later says so in the bar, and the next one that works keeps the name; two tabs renaming
// different players keep both names, and each tab reads the other's.
//
//   node page_storage_test.js SITE_DIR NATIVE_HEADLESS
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { CLOCK, check, figure, parseTranscript, pollUntil, pause, serve, launchChromium, finish, failedOutside } =
  require("./page_harness.js");

const [site] = process.argv.slice(2).map((p) => path.resolve(p));
const lasting = /names and colours last until you close the tab/;
// A browser that keeps nothing, or does not answer, must not leave the player waiting.
const kStartMs = 5000;

const statusOf = (page) => page.evaluate(() => document.getElementById("status").textContent);
// Nothing is printed before the game has loaded.
const rowsOf = async (page) =>
  parseTranscript(await page.evaluate(() => (window.framberg && framberg.state !== "loading" ? framberg.transcript() : "")));
const printedOn = (page, text, what, timeoutMs) =>
  pollUntil(async () => (await rowsOf(page)).some((r) => r.text === text), what, timeoutMs);
const nameOn = (page, player) =>
  page.evaluate((p) => {
    const file = `/data/player${p}/name${p}.dat`;
    return FS.analyzePath(file).exists ? FS.readFile(file, { encoding: "utf8" }).trim() : null;
  }, player);

// From the page's start to the main menu, past the maker's mark and the title; how long the page
// took to its first picture.
async function toTheMenu(page, startMs = 30000) {
  await pollUntil(async () => (await page.evaluate(() => window.framberg && framberg.firstPictureMs)) !== null,
    "the first picture", startMs);
  const firstPictureMs = await page.evaluate(() => framberg.firstPictureMs);
  await printedOn(page, "S O F T W A R E", "the maker's mark");
  await page.keyboard.press("Space");
  await printedOn(page, " FRAMBERG LEAPERS ", "the title after a key");
  await page.keyboard.press("Space");
  await printedOn(page, "\\xB34 - QUIT               \\xB3", "the main menu");
  return firstPictureMs;
}

// Types a player's name from the main menu and comes back to it once the page has tried to keep it.
async function rename(page, player, name) {
  const saves = await page.evaluate(() => framberg.saves);
  const menus = (await rowsOf(page)).filter((r) => r.text.includes("4 - QUIT")).length;
  await page.keyboard.press(String(player + 1));
  await printedOn(page, player === 1 ? "\\xB3  PLAYER ONE SETTINGS: \\xB3" : "\\xB3  PLAYER TWO SETTINGS: \\xB3", "the player's settings");
  await page.keyboard.press("1");
  await pollUntil(async () => (await rowsOf(page)).some((r) => r.text.startsWith("ENTER ")), "the name's prompt");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  await pollUntil(async () => (await page.evaluate(() => framberg.saves)) > saves, "the save");
  await page.keyboard.press("3");
  await pollUntil(async () => (await rowsOf(page)).filter((r) => r.text.includes("4 - QUIT")).length > menus, "the menu again");
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/?clock=${CLOCK}`;
  const origin = new URL(url).origin;
  const browser = await launchChromium();
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "framberg-storage-"));

  // ---- Browsers that keep no site data: each a context of its own, and how it is made so.
  const keepingNothing = [
    {
      name: "a quota of one byte",
      says: /^A save failed: the browser's storage for this page is full; /,
      open: async () => {
        const context = await browser.newContext();
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
        return { context, page };
      },
    },
    {
      name: "site data blocked in the browser's settings",
      says: /^Your browser keeps no site data here: /,
      open: async () => {
        const profile = path.join(home, "blocked");
        fs.mkdirSync(path.join(profile, "Default"), { recursive: true });
        fs.writeFileSync(path.join(profile, "Default", "Preferences"),
          JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
        const context = await chromium.launchPersistentContext(profile, {
          executablePath: process.env.FRAMBERG_CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"],
        });
        return { context, page: context.pages()[0] || (await context.newPage()) };
      },
    },
    {
      name: "no IndexedDB",
      says: /^Your browser keeps no site data here: /,
      open: async () => {
        const context = await browser.newContext();
        await context.addInitScript(() => delete window.indexedDB);
        return { context, page: await context.newPage() };
      },
    },
    {
      name: "a storage that does not answer",
      says: /^Your browser's storage does not answer: /,
      open: async () => {
        // An older version of the database held open, never giving way to the page's.
        const context = await browser.newContext();
        await context.addInitScript(() => {
          const opening = indexedDB.open("/data", 1);
          opening.onsuccess = () => (window.heldOpen = opening.result);
        });
        return { context, page: await context.newPage() };
      },
    },
  ];
  for (const way of keepingNothing) {
    await check(`${way.name}: the game starts, takes keys and says the names last until the tab is closed`, async () => {
      const { context, page } = await way.open();
      const errors = [];
      page.on("pageerror", (error) => errors.push(String(error)));
      try {
        await page.goto(url);
        const firstPictureMs = await toTheMenu(page, kStartMs);
        figure(`${way.name}: first picture (ms after the page's start)`, firstPictureMs.toFixed(0));
        assert.match(await statusOf(page), way.says);
        assert.match(await statusOf(page), lasting);
        // The names work for the tab's life.
        await rename(page, 1, "KEPT");
        assert.strictEqual(await nameOn(page, 1), "KEPT");
        assert.match(await statusOf(page), lasting);
        assert.deepStrictEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }

  // ---- What the page needs.
  const needing = [
    {
      name: "WebAssembly",
      options: {},
      prepare: (context) => context.addInitScript(() => delete window.WebAssembly),
    },
    { name: "JavaScript", options: { javaScriptEnabled: false }, prepare: async () => {} },
  ];
  for (const need of needing) {
    await check(`without ${need.name} the page says it needs it, and shows no buttons that do nothing`, async () => {
      const context = await browser.newContext(need.options);
      await need.prepare(context);
      const page = await context.newPage();
      try {
        await page.goto(url);
        await pollUntil(async () => (await page.innerText("#bar")).includes(`needs ${need.name}`), `the page to say it needs ${need.name}`, kStartMs);
        for (const control of ["#download", "#full-screen"]) {
          const usable = await page.locator(control).evaluate((button) => button.offsetParent !== null && !button.disabled);
          assert.strictEqual(usable, false, `${control} is usable`);
        }
      } finally {
        await context.close();
      }
    });
  }

  // ---- A save that fails later, then one that works.
  await check("a save that fails says so in the bar each time; the next that works keeps the name", async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    try {
      await page.goto(url);
      await toTheMenu(page);
      assert.doesNotMatch(await statusOf(page), lasting);
      // The browser's storage fills once its site data is cleared under a quota of one byte.
      await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
      await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
      await rename(page, 1, "LOST");
      // Full, or on a loaded machine no answer within the page's bound first: either is said.
      assert.match(await statusOf(page), /^A save failed: .*(full|did not answer); names and colours last/);
      await rename(page, 2, "LOST TOO");
      assert.match(await statusOf(page), /^2 saves failed: /);
      await cdp.send("Storage.overrideQuotaForOrigin", { origin });
      await rename(page, 2, "FOUND");
      assert.doesNotMatch(await statusOf(page), lasting);
      const fresh = await context.newPage();
      await fresh.goto(url);
      await pollUntil(async () => (await fresh.evaluate(() => window.framberg && framberg.state)) === "running", "a fresh tab");
      // Not saved at the time, the first name was kept with the save that worked.
      assert.deepStrictEqual([await nameOn(fresh, 1), await nameOn(fresh, 2)], ["LOST", "FOUND"]);
    } finally {
      await context.close();
    }
  });

  // ---- Two tabs, each renaming its player.
  await check("two tabs renaming different players keep both names, and each reads the other's", async () => {
    const context = await browser.newContext();
    const [first, second] = [await context.newPage(), await context.newPage()];
    try {
      for (const page of [first, second]) await page.goto(url);
      for (const page of [first, second]) await toTheMenu(page);
      await rename(first, 1, "ALPHA");
      await pollUntil(async () => (await nameOn(second, 1)) === "ALPHA", "the second tab to read the first's name");
      await rename(second, 2, "BRAVO");
      await pollUntil(async () => (await nameOn(first, 2)) === "BRAVO", "the first tab to read the second's name");
      // The first tab's next save keeps what the second one changed.
      await rename(first, 1, "ALPHA TWO");
      const fresh = await context.newPage();
      await fresh.goto(url);
      await pollUntil(async () => (await fresh.evaluate(() => window.framberg && framberg.state)) === "running", "a fresh tab");
      assert.deepStrictEqual([await nameOn(fresh, 1), await nameOn(fresh, 2)], ["ALPHA TWO", "BRAVO"]);
      // A cup started in the second tab reads the first's latest name, its first jumper's.
      await pollUntil(async () => (await nameOn(second, 1)) === "ALPHA TWO", "the second tab to read the new name");
      await second.keyboard.press("1");
      await printedOn(second, "2 - TWO PLAYERS        ", "the game mode");
      await second.keyboard.press("2");
      await printedOn(second, "HILL 1 : POLAND", "the first hill");
      await second.keyboard.press("Space");
      await printedOn(second, "ALPHA TWO", "the first player's name in the cup");
    } finally {
      await context.close();
    }
  });

  await browser.close();
  server.close();
  fs.rmSync(home, { recursive: true, force: true });
  finish();
}

main().catch(failedOutside);
