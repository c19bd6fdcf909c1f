// A plain static server for the web game's site: the files as they are (gzipped for a browser
// that takes it, 304 for one that holds the file already), to GET and HEAD only, nothing else.
// Used by tools/web.sh to serve the page on 127.0.0.1 and by the browser test.
//
//   node web_server.js SITE_DIR [PORT]     serves until stopped, printing the page's address
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const http = require("http");
const path = require("path");
const util = require("util");
const zlib = require("zlib");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};
// A site of files is only read.
const methods = ["GET", "HEAD"];
const gzip = util.promisify(zlib.gzip);

// The file a request's path names under root, or null for a path that is no file's name: one
// that does not decode, or holds a null byte.
function fileOf(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, "http://localhost").pathname);
  } catch {
    return null;
  }
  return name.includes("\0") ? null : path.join(root, name);
}

// Whether the browser takes gzip: named in Accept-Encoding, and not with q=0.
function takesGzip(request) {
  return (request.headers["accept-encoding"] || "").split(",").some((coding) => {
    const [name, ...parameters] = coding.split(";").map((part) => part.trim());
    const weight = parameters.find((parameter) => parameter.startsWith("q="));
    return name.toLowerCase() === "gzip" && (weight === undefined || Number(weight.slice(2)) > 0);
  });
}

// Whether the browser holds the file already: If-None-Match names its tag (or is *), compared
// weakly, as the tag is the file's and not its gzipped form's.
function unchanged(request, tag) {
  const weak = (value) => value.trim().replace(/^W\//, "");
  return (request.headers["if-none-match"] || "")
    .split(",")
    .some((value) => value.trim() === "*" || weak(value) === weak(tag));
}

function end(response, status, headers = {}) {
  response.writeHead(status, headers);
  response.end();
}

async function answer(root, request, response) {
  // No file is taken for another type than it is served as.
  response.setHeader("X-Content-Type-Options", "nosniff");
  if (!methods.includes(request.method)) return end(response, 405, { Allow: methods.join(", ") });
  let file = fileOf(root, request.url);
  if (file === null) return end(response, 400);
  if (file !== root && !file.startsWith(root + path.sep)) return end(response, 403);
  let data;
  try {
    if ((await fs.promises.stat(file)).isDirectory()) file = path.join(file, "index.html");
    data = await fs.promises.readFile(file);
  } catch {
    return end(response, 404);
  }
  // A browser, or the page's worker keeping the site, asks again with the tag and gets the file
  // only if it changed.
  const tag = `W/"${crypto.createHash("sha256").update(data).digest("hex").slice(0, 32)}"`;
  if (unchanged(request, tag)) return end(response, 304, { ETag: tag, Vary: "Accept-Encoding" });
  const headers = {
    "Content-Type": types[path.extname(file)] || "application/octet-stream",
    ETag: tag,
    Vary: "Accept-Encoding",
  };
  if (takesGzip(request)) {
    data = await gzip(data);
    headers["Content-Encoding"] = "gzip";
  }
  headers["Content-Length"] = data.length;
  response.writeHead(200, headers);
  // A HEAD request gets the headers alone: node leaves the body out.
  response.end(data);
}

// Resolves with the listening server; port 0 takes any free one.
function serve(root, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    answer(root, request, response).catch(() => {
      if (!response.headersSent) end(response, 500);
      else response.destroy();
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [site, port] = process.argv.slice(2);
  serve(site, Number(port || 8000)).then(
    (server) => console.log(`FRAMBERG LEAPERS is at http://127.0.0.1:${server.address().port}/`),
    (error) => {
      console.error(`framberg: cannot serve on 127.0.0.1:${port || 8000}: ${error.message}`);
      process.exit(1);
    },
  );
}
