#!/usr/bin/env bash
# Sets up and builds the game, checks the formatting, and runs the whole test suite twice:
# in the release build and in a build with AddressSanitizer and UndefinedBehaviorSanitizer;
# then runs each fuzz target for a bounded time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

test_packages=(clang-format xvfb xauth xdotool imagemagick x11-apps)
install_packages "${build_packages[@]}" "${test_packages[@]}"

echo "== formatting"
mapfile -t sources < <(cd "$repo_root" && find src tests bench tools fuzz -name '*.cpp' -o -name '*.h')
(cd "$repo_root" && clang-format --dry-run --Werror "${sources[@]}")

export SDL_AUDIODRIVER=dummy

echo "== release build and tests"
configure_and_build "$repo_root/build" -DCMAKE_BUILD_TYPE=Release
ctest --test-dir "$repo_root/build" --output-on-failure -j "$(nproc)"

echo "== sanitizer build and tests"
configure_and_build "$repo_root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFRAMBERG_SANITIZE=ON -DFRAMBERG_BUILD_BENCH=OFF
ctest --test-dir "$repo_root/build-sanitize" --output-on-failure -j "$(nproc)"

echo "== fuzzing (${FRAMBERG_FUZZ_SECONDS:=10} s a target)"
FRAMBERG_FUZZ_SECONDS="$FRAMBERG_FUZZ_SECONDS" bash "$repo_root/tools/run_fuzzers.sh"
