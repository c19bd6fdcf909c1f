// The hall of fame in the page, served by framberg-server: a daily cup played through the page (a
// recorded one, with ?play=), submitted with the page's own button under a handle typed once, its
// row then in the panel beside the picture, marked as the player's, with a Watch link that plays
// the verified session; and the "Daily cup" button seeding the game with the server's own clock.
//
//   node page_hall_test.js SITE_DIR NATIVE_HEADLESS     (framberg-server beside the runner)
"use strict";

const assert = require("assert");
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { check, pollUntil, launchChromium, finish, failedOutside } = require("./page_harness.js");

const [site, nativeHeadless] = process.argv.slice(2).map((p) => path.resolve(p));
const serverProgram = path.join(path.dirname(nativeHeadless), "framberg-server");

// A whole one-player cup: SPACE to start each run and in the middle of its takeoff window, SPACE
// for each result, the standings, the hill notices and the winner.
function wholeCup(clock) {
  const lines = [`clock ${clock}`];
  let now = 0;
  const key = (at, name) => {
    if (at > now) lines.push(`wait ${(at - now).toFixed(6)}`);
    now = Math.max(now, at);
    lines.push(`key ${name}`);
  };
  const frame = (12 * 2048000) / 1193182 + 0.01;
  key(5000, "SPACE");
  key(10000, "SPACE");
  key(10500, "1");
  key(10600, "1");
  key(10700, "SPACE");
  let t = 10700;
  for (let round = 1; round <= 30; round++) {
    const start = t + 300;
    key(start, "SPACE");
    key(start + 40.5 * frame, "SPACE");
    key((t = start + 7000), "SPACE");
    key((t += 8000), "SPACE");
    key((t += 300), "SPACE");
    if (round % 2 === 0 && round < 30) key((t += 300), "SPACE");
  }
  key((t += 300), "SPACE");
  return lines.join("\n") + "\nwait 1000\n";
}

function startServer(data) {
  const server = childProcess.spawn(
    serverProgram,
    ["--listen", "127.0.0.1:0", "--data-dir", data, "--site", site, "--runner", nativeHeadless],
    { stdio: ["ignore", "pipe", "inherit"] },
  );
  return new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
      if (found) resolve({ server, url: found[1] });
    });
    server.on("exit", (code) => reject(new Error(`framberg-server ended (${code})`)));
  });
}

async function main() {
  if (!fs.existsSync(serverProgram)) {
    console.log(`skipped: no ${serverProgram} (built with -DFRAMBERG_BUILD_SERVER=ON)`);
    return finish();
  }
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "framberg-hall-"));
  const { server, url } = await startServer(data);
  const browser = await launchChromium();
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("dialog", (dialog) => dialog.accept("Page Tester"));
  const daily = await (await fetch(`${url}api/daily`)).json();
  await page.route("**/daily.keys", (route) =>
    route.fulfill({ contentType: "text/plain", body: wholeCup(daily.clock) }),
  );

  await page.goto(`${url}?play=daily.keys`);
  await check("the panel of the hall of fame is beside the picture, never over it", async () => {
    await pollUntil(() => page.evaluate(() => !document.getElementById("hall").hidden), "the panel");
    await pollUntil(() => page.evaluate(() => !document.getElementById("screen").hidden), "the picture");
    const panel = await page.locator("#hall").boundingBox();
    const picture = await page.locator("#screen").boundingBox();
    assert.ok(panel.x >= picture.x + picture.width || panel.y >= picture.y + picture.height,
      `${JSON.stringify(panel)} against ${JSON.stringify(picture)}`);
  });
  await check("a daily cup played through the page is submitted and its row shows in the panel", async () => {
    // The cup takes its own time: eight minutes of game.
    await pollUntil(() => page.isVisible("#hall-submit"), "the submit button", 900000);
    await page.click("#hall-submit");
    await pollUntil(async () => /Verified/.test(await page.textContent("#hall-said")), "the verdict", 120000);
    const mine = await page.locator("#hall-tables tr.mine").first().textContent();
    assert.match(mine, /Page Tester/);
    const hall = await (await fetch(`${url}api/halls/daily/${daily.date}`)).json();
    assert.strictEqual(hall.rows[0].handle, "Page Tester");
    assert.ok(mine.includes(String(hall.rows[0].points)), mine);
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem("framberg-hall")));
    assert.strictEqual(kept.handle, "Page Tester");
    assert.match(kept.tokens["Page Tester"], /^[0-9a-f]{64}$/);
  });
  await check("Watch plays the verified session in the page", async () => {
    await page.click("#hall-tables tr.mine a");
    await pollUntil(
      () => page.evaluate(() => typeof framberg !== "undefined" && framberg.playing === true).catch(() => false),
      "the verified session playing",
    );
    assert.match(await page.textContent("#status"), /^Playing file/);
  });
  await check("the Daily cup button seeds the game with the server's clock of the day", async () => {
    await page.goto(url);
    await pollUntil(() => page.evaluate(() => !document.getElementById("hall").hidden), "the panel");
    await page.click("#hall-daily");
    await pollUntil(() => page.url().includes("clock="), "the daily address");
    assert.strictEqual(new URL(page.url()).searchParams.get("clock"), daily.clock);
  });
  await check("the page ran without errors", () => assert.deepStrictEqual(errors, []));

  await browser.close();
  server.kill();
  fs.rmSync(data, { recursive: true, force: true });
  finish();
}

main().catch(failedOutside);
