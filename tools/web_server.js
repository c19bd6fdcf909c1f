// A plain static server for the web game's site: the files as they are, nothing else. Used by
// tools/web.sh to serve the page on 127.0.0.1 and by the browser test.
//
//   node web_server.js SITE_DIR [PORT]     serves until stopped, printing the page's address
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
};

// Resolves with the listening server; port 0 takes any free one.
function serve(root, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    let file = path.join(root, decodeURIComponent(new URL(request.url, "http://localhost").pathname));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403);
      response.end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      response.end(data);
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
    });
}
