#!/usr/bin/env bash
# Sets up and builds the game, checks the formatting (and the lint of the page's JavaScript), and
# runs the whole test suite twice:
# in the release build (whose suite also builds its Debian package and checks it, ctest package)
# and in a build with AddressSanitizer and UndefinedBehaviorSanitizer;
# then builds the web game and checks it against the native one, under node and in headless
# Chromium; then runs each fuzz target for a bounded time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

test_packages=(clang-format xvfb xauth xdotool imagemagick x11-apps x11-utils openbox sway grim
  desktop-file-utils chromium lintian appstream)
install_packages "${build_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" \
  "${web_packages[@]}" "${server_test_packages[@]}"

echo "== formatting"
mapfile -t sources < <(cd "$repo_root" && find src tests bench tools fuzz -name '*.cpp' -o -name '*.h')
(cd "$repo_root" && clang-format --dry-run --Werror "${sources[@]}")

echo "== formatting and linting of the page"
(cd "$repo_root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
bash "$repo_root/tools/lint_page.sh"

export SDL_AUDIODRIVER=dummy

echo "== release build and tests"
configure_and_build "$repo_root/build" -DCMAKE_BUILD_TYPE=Release -DFRAMBERG_BUILD_TESTS=ON \
  -DFRAMBERG_BUILD_BENCH=ON -DFRAMBERG_BUILD_SERVER=ON
ctest --test-dir "$repo_root/build" --output-on-failure -j "$(nproc)"

echo "== sanitizer build and tests"
configure_and_build "$repo_root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFRAMBERG_SANITIZE=ON -DFRAMBERG_BUILD_TESTS=ON -DFRAMBERG_BUILD_BENCH=OFF
ctest --test-dir "$repo_root/build-sanitize" --output-on-failure -j "$(nproc)"

echo "== web build"
build_web "$repo_root/build-web"

echo "== web: the node runner against the native one"
bash "$repo_root/tests/web/compare_node_runner.sh" "$repo_root/build/framberg-headless" \
  "$repo_root/build-web/framberg-headless.js"

echo "== web: the local web server"
node --test "$repo_root/tests/web/web_server_test.js"

echo "== web: the page in headless Chromium"
(cd "$repo_root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
# Each page test file is one concern of the page (page_test.js the whole first round). The hall
# of fame's plays a whole cup in real time, eight minutes, beside the others.
hall_log="$repo_root/build-web/page_hall_test.log"
node "$repo_root/tests/web/page_hall_test.js" "$repo_root/build-web/site" \
  "$repo_root/build/framberg-headless" >"$hall_log" 2>&1 &
hall_test=$!
for page_test in "$repo_root"/tests/web/page_test.js "$repo_root"/tests/web/page_*_test.js; do
  [ -e "$page_test" ] || continue
  [ "$(basename "$page_test")" = page_hall_test.js ] && continue
  echo "-- $(basename "$page_test")"
  node "$page_test" "$repo_root/build-web/site" "$repo_root/build/framberg-headless"
done
echo "-- page_hall_test.js"
if ! wait "$hall_test"; then
  cat "$hall_log"
  exit 1
fi
cat "$hall_log"

echo "== fuzzing (${FRAMBERG_FUZZ_SECONDS:=10} s a target)"
FRAMBERG_FUZZ_SECONDS="$FRAMBERG_FUZZ_SECONDS" bash "$repo_root/tools/run_fuzzers.sh"
