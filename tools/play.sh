#!/usr/bin/env bash
# Sets up and builds the game, then starts it; the game finds the player's data folder itself.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages "${build_packages[@]}"
configure_and_build "$repo_root/build" -DCMAKE_BUILD_TYPE=Release

exec "$repo_root/build/framberg" "$@"
