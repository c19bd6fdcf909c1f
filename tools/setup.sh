#!/usr/bin/env bash
# Installs the Debian packages the game needs (those missing only), then configures and builds
# into build/. Sourced by play.sh and test.sh; safe to run again and again.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local run_as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    run_as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${run_as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

build_packages=(build-essential cmake pkg-config libsdl2-dev libgtest-dev libgmock-dev
  libbenchmark-dev)

# The Debian package (cpack -G DEB): dpkg-shlibdeps finds its dependencies, file its programs.
package_packages=(dpkg-dev file)

configure_and_build() {
  local build_dir="$1"
  shift
  cmake -S "$repo_root" -B "$build_dir" "$@" >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}

# The web build: Debian's emscripten (its node scripts run on the machine's node).
web_packages=(emscripten)

build_web() {
  local build_dir="$1"
  emcmake cmake -S "$repo_root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}
