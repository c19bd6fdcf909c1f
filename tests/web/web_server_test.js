// The local web server (tools/web_server.js) on a site of a few files: a request it cannot serve
// gets its status and the server goes on; only GET and HEAD are answered; every answer says
// nosniff; a browser that holds the file gets 304; a browser that takes gzip gets the file gzipped.
//
//   node --test tests/web/web_server_test.js
"use strict";

const assert = require("assert");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const test = require("node:test");
const zlib = require("zlib");
const { serve } = require("../../tools/web_server.js");

const page = "<!DOCTYPE html><title>page</title>\n";
const script = "console.log('the game');\n".repeat(100);

// Each kind of file the site holds, with the type it is served as.
const typed = {
  "game.wasm": "application/wasm",
  "manifest.webmanifest": "application/manifest+json",
  "icon.png": "image/png",
  "notes.keys": "application/octet-stream",
};

let server;
let site;
test.before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), "framberg-site-"));
  fs.writeFileSync(path.join(site, "index.html"), page);
  fs.writeFileSync(path.join(site, "game.js"), script);
  for (const name of Object.keys(typed)) fs.writeFileSync(path.join(site, name), "x");
  server = await serve(site);
});
test.after(() => {
  server.close();
  fs.rmSync(site, { recursive: true, force: true });
});

// The path is sent as it is written, not as a URL would make it.
function request(method, address, headers = {}) {
  return new Promise((resolve, reject) => {
    const sent = http.request(
      { host: "127.0.0.1", port: server.address().port, method, path: address, headers },
      (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () =>
          resolve({
            status: response.statusCode,
            headers: response.headers,
            body: Buffer.concat(chunks),
          }),
        );
      },
    );
    sent.on("error", reject);
    sent.end();
  });
}

async function answered(method, address, status) {
  const response = await request(method, address);
  assert.strictEqual(response.status, status, `${method} ${address}`);
  assert.strictEqual(response.headers["x-content-type-options"], "nosniff", `${method} ${address}`);
  const after = await request("GET", "/");
  assert.strictEqual(after.status, 200, `the server after ${method} ${address}`);
  return response;
}

test("a path that is no file's name gets 400, one outside the site 403, and the server goes on", async () => {
  const cases = [
    ["/%", 400],
    ["/a%00", 400],
    ["/%zz", 400],
    ["/%E0%A4%A", 400],
    ["/..%2f..%2fetc%2fpasswd", 403],
    ["/missing.js", 404],
  ];
  for (const [address, status] of cases) await answered("GET", address, status);
});

test("a method other than GET and HEAD gets 405 naming the two", async () => {
  for (const method of ["POST", "PUT", "DELETE", "TRACE", "PATCH", "OPTIONS"]) {
    const response = await answered(method, "/index.html", 405);
    assert.strictEqual(response.headers.allow, "GET, HEAD", method);
    assert.strictEqual(response.body.length, 0, method);
  }
});

test("GET gives the file and its type, HEAD the same headers alone", async () => {
  const got = await answered("GET", "/", 200);
  assert.strictEqual(got.body.toString(), page);
  assert.strictEqual(got.headers["content-type"], "text/html; charset=utf-8");
  const head = await answered("HEAD", "/", 200);
  assert.strictEqual(head.body.length, 0);
  assert.strictEqual(head.headers["content-length"], got.headers["content-length"]);
});

test("each kind of file is served as its type", async () => {
  for (const [name, type] of Object.entries(typed)) {
    const got = await answered("GET", `/${name}`, 200);
    assert.strictEqual(got.headers["content-type"], type, name);
  }
});

test("a browser that holds the file gets 304 and no body, one with another tag the file", async () => {
  const got = await answered("GET", "/game.js", 200);
  const tag = got.headers.etag;
  assert.match(tag, /^W\/"[0-9a-f]+"$/);
  const asks = [
    [tag, 304],
    [`"x", ${tag.slice(2)}`, 304],
    ["*", 304],
    ['W/"another"', 200],
  ];
  for (const [ifNoneMatch, status] of asks) {
    const again = await request("GET", "/game.js", { "If-None-Match": ifNoneMatch });
    assert.strictEqual(again.status, status, ifNoneMatch);
    assert.strictEqual(again.body.length, status === 304 ? 0 : script.length, ifNoneMatch);
    assert.strictEqual(again.headers.etag, tag, ifNoneMatch);
  }
});

test("a browser that takes gzip gets the file gzipped, another the file as it is", async () => {
  const cases = [
    ["gzip, deflate, br", "gzip"],
    ["br;q=1.0, GZIP;q=0.5", "gzip"],
    ["gzip;q=0", undefined],
    ["deflate", undefined],
    [undefined, undefined],
  ];
  for (const [takes, coding] of cases) {
    const response = await request(
      "GET",
      "/game.js",
      takes === undefined ? {} : { "Accept-Encoding": takes },
    );
    assert.strictEqual(response.status, 200, takes);
    assert.strictEqual(response.headers["content-encoding"], coding, takes);
    assert.strictEqual(response.headers.vary, "Accept-Encoding", takes);
    const body = coding === "gzip" ? zlib.gunzipSync(response.body) : response.body;
    assert.strictEqual(body.toString(), script, takes);
  }
  const gzipped = await request("GET", "/game.js", { "Accept-Encoding": "gzip" });
  assert.ok(gzipped.body.length < script.length / 4, `${gzipped.body.length} bytes`);
});
