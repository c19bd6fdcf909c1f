#!/usr/bin/env bash
# Sets up and builds the web game into build-web/ (the site is build-web/site/), then serves it
# on 127.0.0.1 and prints its address. PORT sets the port (8000).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages "${web_packages[@]}"
build_web "$repo_root/build-web"
exec node "$repo_root/tools/web_server.js" "$repo_root/build-web/site" "${PORT:-8000}"
