#!/usr/bin/env bash
# Sets up and builds the game alone (no tests, no benchmarks), quietly, then starts it; the game
# finds the player's data folder itself.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages "${game_packages[@]}"
build_quietly "$repo_root/build" framberg -DCMAKE_BUILD_TYPE=Release

exec "$repo_root/build/framberg" "$@"
