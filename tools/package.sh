#!/usr/bin/env bash
# Builds the Debian package: installs what building it needs (the game's packages, dpkg-dev and
# file), builds only what the package holds into build-package/, in parallel, and prints the
# package's path.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages "${game_packages[@]}" "${package_packages[@]}"
build_dir="$repo_root/build-package"
build_quietly "$build_dir" "framberg framberg-headless framberg-icons" -DCMAKE_BUILD_TYPE=Release \
  -DFRAMBERG_BUILD_TESTS=OFF -DFRAMBERG_BUILD_BENCH=OFF
echo "Packing"
(cd "$build_dir" && cpack -G DEB >"$build_dir/cpack.log" 2>&1) || {
  cat "$build_dir/cpack.log" >&2
  exit 1
}
ls "$build_dir"/framberg-leapers_*.deb
