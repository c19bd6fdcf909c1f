#!/usr/bin/env bash
# Sets up and builds the hall of fame's server with the runner that verifies sessions and the
# page it serves, then starts it on 127.0.0.1:8080 with its SQLite database in
# framberg-server-data/. Its options follow (framberg-server --help lists them):
#   bash tools/hall.sh --listen 127.0.0.1:9000 --database postgresql:///hall
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages "${game_packages[@]}" "${server_packages[@]}" "${web_packages[@]}"
build_quietly "$repo_root/build" "framberg-server framberg-headless" -DCMAKE_BUILD_TYPE=Release \
  -DFRAMBERG_BUILD_SERVER=ON
build_web "$repo_root/build-web"
exec "$repo_root/build/framberg-server" --site "$repo_root/build-web/site" "$@"
