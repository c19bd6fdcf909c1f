// The page installed and played without a network, in headless Chromium on a copy of the site:
// its manifest and icons; Chromium's own installability check; the worker keeping this build's
// files under the cache named after them and serving the page from the next load on; the page
// loading and playing with the network cut off; a ?play= file read anew from the site each time;
// the build step's naming of the cache; a new build taking over only once the old page is gone,
// and deleting the old cache. Prints the first load's bytes gzipped.
//
//   node page_offline_test.js SITE_DIR NATIVE_HEADLESS
"use strict";
const assert = require("assert");
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {
  CLOCK, check, figure, parseTranscript, readPng, pollUntil, serve, finish, failedOutside,
  firstLoadFiles, firstLoadGzipped, launchChromiumProfile,
} = require("./page_harness.js");

const [site] = process.argv.slice(2).map((p) => path.resolve(p));
const repo = path.resolve(__dirname, "../..");
const cmake = process.env.CMAKE || "cmake";
const workerTemplate = path.join(repo, "web", "service-worker.js");

// The build step that writes the worker into a site: its cache's name, or its error.
function nameCache(folder, files) {
  const result = childProcess.spawnSync(cmake, [`-DSITE=${folder}`, `-DFILES=${files.join(";")}`,
    `-DWORKER=${workerTemplate}`, "-P", path.join(repo, "cmake", "site_worker.cmake")], { encoding: "utf8" });
  if (result.status !== 0) return { error: result.stderr };
  return { name: /const cacheName = "([^"]+)"/.exec(fs.readFileSync(path.join(folder, "service-worker.js"), "utf8"))[1] };
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "framberg-offline-"));
  const served = path.join(work, "site");
  fs.cpSync(site, served, { recursive: true });
  const kept = firstLoadFiles(served).filter((name) => name !== "service-worker.js");
  const server = await serve(served);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // The bytes the server sends, the icons apart (fetched for installing only).
  const sent = { bytes: 0, unchanged: 0 };
  server.on("request", (request, response) =>
    response.on("finish", () => {
      if (response.statusCode === 304) sent.unchanged++;
      if (!request.url.startsWith("/icons/")) sent.bytes += Number(response.getHeader("content-length") || 0);
    }));
  const context = await launchChromiumProfile(path.join(work, "profile"), { viewport: { width: 800, height: 600 } });
  const page = context.pages()[0] || (await context.newPage());
  const pageErrors = [];
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  const evaluate = (fn, ...args) => page.evaluate(fn, ...args);
  const printed = async (text) => parseTranscript(await evaluate(() => framberg.transcript())).some((r) => r.text === text);
  const status = () => evaluate(() => document.getElementById("status").textContent);
  const running = () => pollUntil(async () => (await evaluate(() => typeof framberg !== "undefined" && framberg.state)) === "running",
    "the game to load");
  // The mark's word, then a key that reaches the game: the title.
  async function plays() {
    await running();
    await pollUntil(() => printed("S O F T W A R E"), "the maker's mark's word");
    await page.keyboard.press("Space");
    await pollUntil(() => printed(" FRAMBERG LEAPERS "), "the title after SPACE");
  }
  const cacheNames = () => evaluate(() => caches.keys());
  const workerCache = (folder) =>
    /const cacheName = "([^"]+)"/.exec(fs.readFileSync(path.join(folder, "service-worker.js"), "utf8"))[1];

  await page.goto(`${url}?clock=${CLOCK}`);
  await running();

  await check("the manifest names the game, full screen and landscape, with icons that are PNGs of their sizes", async () => {
    const address = await evaluate(() => document.querySelector('link[rel="manifest"]').href);
    const response = await page.request.get(address);
    assert.strictEqual(response.headers()["content-type"], "application/manifest+json");
    const manifest = JSON.parse(await response.text());
    assert.strictEqual(manifest.name, "FRAMBERG LEAPERS");
    assert.ok(manifest.short_name.length > 0 && manifest.short_name.length <= 12, manifest.short_name);
    assert.strictEqual(new URL(manifest.start_url, address).href, url);
    assert.strictEqual(manifest.display, "fullscreen");
    assert.strictEqual(manifest.orientation, "landscape");
    const themeColour = await evaluate(() => document.querySelector('meta[name="theme-color"]').content);
    assert.strictEqual(manifest.theme_color, themeColour);
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    assert.ok(manifest.icons.some((icon) => parseInt(icon.sizes, 10) >= 192), "an icon of 192 pixels or more");
    for (const icon of manifest.icons) {
      const got = await page.request.get(new URL(icon.src, address).href);
      assert.strictEqual(got.status(), 200, icon.src);
      assert.strictEqual(icon.type, "image/png");
      assert.strictEqual(got.headers()["content-type"], "image/png", icon.src);
      const png = readPng(await got.body());
      assert.strictEqual(`${png.width}x${png.height}`, icon.sizes, icon.src);
      const colours = new Set();
      for (let i = 0; i < png.rgb.length; i += 3) colours.add(png.rgb.readUIntBE(i, 3));
      assert.ok(colours.size >= 3, `${icon.src} is a picture, not ${colours.size} colour(s)`);
    }
  });

  await pollUntil(() => evaluate(() => navigator.serviceWorker.ready.then(() => true)), "the worker to be ready");
  figure("first visit over the network, gzipped, the worker keeping the site included (the icons apart)",
    `${(sent.bytes / 1024).toFixed(1)} KiB, ${sent.unchanged} files asked again answered 304`);
  await check("Chromium finds the page installable", async () => {
    const cdp = await context.newCDPSession(page);
    let answer;
    try {
      answer = await cdp.send("Page.getInstallabilityErrors");
    } catch (error) {
      console.log(`note: Page.getInstallabilityErrors is not answered here: ${error.message}`);
      return;
    }
    assert.deepStrictEqual(answer.installabilityErrors, []);
  });

  await check("the worker controls the page after a reload, serving this build's files from its cache", async () => {
    assert.strictEqual(await evaluate(() => navigator.serviceWorker.controller), null, "the first load is the network's");
    await page.reload();
    await running();
    assert.match(await evaluate(() => navigator.serviceWorker.controller.scriptURL), /\/service-worker\.js$/);
    assert.deepStrictEqual(await cacheNames(), [workerCache(served)]);
    const cachedFiles = await evaluate(async () =>
      (await (await caches.open((await caches.keys())[0])).keys()).map((request) => new URL(request.url).pathname.slice(1)));
    assert.deepStrictEqual(cachedFiles.sort(), kept.slice().sort());
  });

  await check("with the network cut off the page loads and plays", async () => {
    await context.setOffline(true);
    try {
      await page.reload();
      await plays();
      assert.deepStrictEqual(pageErrors, []);
    } finally {
      await context.setOffline(false);
    }
  });

  await check("a ?play= file is read from the site each time, not kept", async () => {
    const refusal = (line) => `session.keys: line ${line}: unknown key: NOSUCHKEY. The session was not played.`;
    for (const [text, line] of [["wait 10\n\nkey NOSUCHKEY\n", 3], ["key NOSUCHKEY\n", 1]]) {
      fs.writeFileSync(path.join(served, "session.keys"), text);
      await page.goto(`${url}?play=session.keys`);
      await running();
      await pollUntil(async () => (await status()) === refusal(line), `the refusal naming line ${line}`);
    }
  });

  await check("the build step names the cache after the files: a changed file gives a new name", () => {
    const folder = path.join(work, "naming");
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, "a.html"), "a");
    fs.writeFileSync(path.join(folder, "b.wasm"), "b");
    const files = ["a.html", "b.wasm"];
    const first = nameCache(folder, files);
    assert.match(first.name || first.error, /^framberg-[0-9a-f]{16}$/);
    assert.strictEqual(nameCache(folder, files).name, first.name, "the same files, the same name");
    fs.writeFileSync(path.join(folder, "b.wasm"), "c");
    const changed = nameCache(folder, files).name;
    assert.notStrictEqual(changed, first.name, "a changed file");
    assert.notStrictEqual(nameCache(folder, ["a.html"]).name, changed, "a file fewer");
    assert.match(nameCache(folder, [...files, "c.js"]).error, /the site has no c\.js/);
  });

  await check("a new build waits for the old page to go, then serves its own files and deletes the old cache", async () => {
    const oldCache = workerCache(served);
    const oldPage = fs.readFileSync(path.join(served, "index.html"), "utf8");
    const newPage = `${oldPage}<!-- the next build -->\n`;
    fs.writeFileSync(path.join(served, "index.html"), newPage);
    const pageServed = () => evaluate(() => fetch("index.html").then((response) => response.text()));
    const renamed = nameCache(served, kept);
    assert.notStrictEqual(renamed.name, oldCache, renamed.error);
    await page.goto(`${url}?clock=${CLOCK}`);
    await running();
    await evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
    await pollUntil(() => evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null)),
      "the new build's worker to wait");
    // The open page still gets the files of its own build.
    assert.strictEqual(await pageServed(), oldPage);
    assert.deepStrictEqual((await cacheNames()).sort(), [oldCache, renamed.name].sort());
    // The old page gone, the new worker takes over: the old cache is deleted as it does.
    await page.goto("about:blank");
    const workerCaches = async () => {
      for (const worker of context.serviceWorkers()) {
        try {
          return await worker.evaluate(() => caches.keys());
        } catch {
          // A worker that has ended.
        }
      }
      return [];
    };
    await pollUntil(async () => JSON.stringify(await workerCaches()) === JSON.stringify([renamed.name]),
      "the new build's worker to delete the old cache");
    await page.goto(`${url}?clock=${CLOCK}`);
    await running();
    assert.strictEqual(await pageServed(), newPage);
  });

  figure("first load, gzipped (the page, the game, the sound, the manifest and the worker)",
    `${(firstLoadGzipped(site) / 1024).toFixed(1)} KiB`);

  await context.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
  finish();
}

main().catch(failedOutside);
