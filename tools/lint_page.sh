#!/usr/bin/env bash
# Checks the page's JavaScript (web/) as clang-format checks the C++: its formatting with
# Prettier and its lint with ESLint, both pinned in tests/web/package-lock.json (npm ci there
# first). With --fix, formats and fixes what they can instead.
#
#   lint_page.sh [--fix]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools=tests/web/node_modules/.bin
scripts=(web/*.js web/page/*.js)
if [ "${1:-}" = --fix ]; then
  "$tools/prettier" --config tests/web/.prettierrc.json --log-level warn --write "${scripts[@]}"
  "$tools/eslint" --config tests/web/eslint.config.js --fix "${scripts[@]}"
else
  "$tools/prettier" --config tests/web/.prettierrc.json --log-level warn --check "${scripts[@]}"
  "$tools/eslint" --config tests/web/eslint.config.js "${scripts[@]}"
fi
echo "page lint: the page's scripts are formatted and lint-free"
