#!/usr/bin/env bash
# Sets up and builds the game, then starts it in the player's data folder, where the profiles live.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages "${build_packages[@]}"
configure_and_build "$repo_root/build" -DCMAKE_BUILD_TYPE=Release

data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/framberg-leapers"
mkdir -p "$data_dir"
cd "$data_dir"
exec "$repo_root/build/framberg"
