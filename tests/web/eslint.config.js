// The lint of the page's JavaScript (tools/lint_page.sh runs it from the repository's root).
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

// What emscripten's runtime gives the page's scripts, which run ahead of it in framberg.js.
const emscriptenRuntime = {
  Module: "writable",
  FS: "readonly",
  HEAPU8: "readonly",
  HEAP32: "readonly",
  UTF8ToString: "readonly",
  stringToUTF8: "readonly",
  lengthBytesUTF8: "readonly",
  addRunDependency: "readonly",
  removeRunDependency: "readonly",
};

// Emscripten's own tools read the page's scripts, with a parser no newer than this.
const language = { ecmaVersion: 2022, sourceType: "script" };

module.exports = [
  js.configs.recommended,
  {
    rules: {
      // A body that runs over lines is braced, whatever the formatting makes of it.
      curly: ["error", "multi-line"],
    },
  },
  {
    files: ["web/page/*.js"],
    languageOptions: { ...language, globals: { ...globals.browser, ...emscriptenRuntime } },
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector: "VariableDeclarator > :matches(ArrayPattern, ObjectPattern)",
          message: "emscripten's minifier can drop the names a declaration destructures",
        },
      ],
    },
  },
  {
    files: ["web/service-worker.js"],
    languageOptions: { ...language, globals: globals.serviceworker },
  },
  {
    files: ["web/tones.worklet.js"],
    languageOptions: { ...language, globals: globals.audioWorklet },
  },
];
