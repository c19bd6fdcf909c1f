// What the page's browser tests share: checks and figures, reading the page's and the native
// runner's outputs, running the native runner, and Chromium on the project's own static server.
"use strict";

const assert = require("assert");
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");

// The site is served on 127.0.0.1 by the project's own static server, stopped at the end.
const { serve } = require("../../tools/web_server.js");

const CLOCK = "12:34:56.78";

let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok: ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAILED: ${name}\n${error.stack || error}`);
  }
}
const figure = (name, value) => console.log(`figure: ${name}: ${value}`);
// Past the maker's mark to the title.
const kToTheTitle = "wait 5000\nkey SPACE\n";

// ---- Reading what the page and the native runner write.
const parseTranscript = (text) =>
  text
    .split("\n")
    .filter((line) => line.length > 0)
    .map((line) => {
      const [ms, row, column, colour, ...rest] = line.split("\t");
      return { ms: Number(ms), row: Number(row), column: Number(column), colour: Number(colour), text: rest.join("\t"), line };
    });
const distances = (rows) => rows.filter((r) => r.row === 1 && r.column === 20).map((r) => r.text);

function readBmp(file) {
  const bytes = fs.readFileSync(file);
  const palette = new Uint8Array(768);
  for (let i = 0; i < 256; i++) {
    palette[3 * i] = bytes[54 + 4 * i + 2];
    palette[3 * i + 1] = bytes[54 + 4 * i + 1];
    palette[3 * i + 2] = bytes[54 + 4 * i];
  }
  const pixels = new Uint8Array(64000);
  for (let y = 0; y < 200; y++) {
    pixels.set(bytes.subarray(1078 + (199 - y) * 320, 1078 + (200 - y) * 320), y * 320);
  }
  return { pixels, palette };
}

// A PNG as Playwright writes it: 8-bit RGB or RGBA, not interlaced.
function readPng(buffer) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.strictEqual(body[8], 8, "8-bit PNG");
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; x++) line.copy(out, (y * width + x) * 3, x * channels, x * channels + 3);
    previous = line;
  }
  return { width, height, rgb: out };
}

function sameScreen(page, native, name) {
  assert.ok(Buffer.from(page.palette).equals(Buffer.from(native.palette)), `${name}: palette`);
  let differing = 0;
  for (let i = 0; i < 64000; i++) if (page.pixels[i] !== native.pixels[i]) differing++;
  assert.strictEqual(differing, 0, `${name}: ${differing} pixels differ from the native shot`);
}

function runNative(nativeHeadless, script, folder, untilMs) {
  return runNativeWith(nativeHeadless, script, folder, ["--clock", CLOCK, "--until", String(untilMs)]);
}

function runNativeWith(nativeHeadless, script, folder, options) {
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(folder, "run.keys"), script);
  const result = childProcess.spawnSync(nativeHeadless, ["--script", "run.keys", "--out", "out", ...options],
    { cwd: folder, encoding: "utf8" });
  const transcript = path.join(folder, "out", "transcript.tsv");
  const rows = fs.existsSync(transcript) ? parseTranscript(fs.readFileSync(transcript, "utf8")) : [];
  return { status: result.status, stdout: result.stdout, stderr: result.stderr, rows };
}

// The rows of a native run up to the last one the page has printed.
const upToPage = (nativeRows, pageRows) =>
  nativeRows.filter((r) => r.ms <= pageRows[pageRows.length - 1].ms).map((r) => r.line);

// A key script with shots put in at the given game times.
function withShots(keyLog, shots) {
  const events = [];
  let at = 0;
  for (const line of keyLog.split("\n")) {
    if (line.startsWith("wait ")) at += Number(line.slice(5));
    else if (line.length > 0) events.push({ at, line });
  }
  for (const [name, shotAt] of Object.entries(shots)) events.push({ at: shotAt, line: `shot ${name}` });
  events.sort((a, b) => a.at - b.at);
  let now = 0;
  const lines = [];
  for (const event of events) {
    if (event.at > now) lines.push(`wait ${(event.at - now).toFixed(6)}`);
    now = Math.max(now, event.at);
    lines.push(event.line);
  }
  return lines.join("\n") + "\n";
}

async function pollUntil(condition, what, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const chromiumOptions = { executablePath: process.env.FRAMBERG_CHROMIUM || "/usr/bin/chromium", args: ["--no-sandbox"] };
const launchChromium = () => chromium.launch(chromiumOptions);
// A browser with a profile of its own in the folder, not an incognito one: what an installed page needs.
const launchChromiumProfile = (folder, options) => chromium.launchPersistentContext(folder, { ...chromiumOptions, ...options });

// The files of the page's first load: those its worker keeps, named in it at build time, and the
// worker itself.
function firstLoadFiles(site) {
  const worker = fs.readFileSync(path.join(site, "service-worker.js"), "utf8");
  const kept = /"((?:[^\s="]+=[0-9a-f]{64} ?)+)"/.exec(worker);
  assert.ok(kept, "the worker names the files it keeps");
  return [...kept[1].trim().split(" ").map((entry) => entry.split("=")[0]), "service-worker.js"];
}

// The bytes of the first load, each file gzipped as a server would.
const firstLoadGzipped = (site) =>
  firstLoadFiles(site).reduce((sum, file) => sum + zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length, 0);

// The summary line and the exit status; a failure outside the checks counts as one more.
function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
function failedOutside(error) {
  console.log(`FAILED: ${error.stack || error}`);
  failed++;
  finish();
}

module.exports = {
  CLOCK, check, figure, kToTheTitle, parseTranscript, distances, readBmp, readPng, sameScreen,
  runNative, runNativeWith, upToPage, withShots, pollUntil, pause, serve, launchChromium, finish, failedOutside,
  firstLoadFiles, firstLoadGzipped, launchChromiumProfile,
};
