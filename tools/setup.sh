#!/usr/bin/env bash
# What the scripts share: installing the Debian packages they need (those missing only), and
# configuring and building. Sourced by play.sh, package.sh, web.sh and test.sh; safe to run again
# and again.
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

# The game alone, and what the tests and benchmarks add.
game_packages=(build-essential cmake pkg-config libsdl2-dev)
build_packages=("${game_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev)

# The hall of fame's server (framberg-server) and what its tests start: a PostgreSQL of their own.
server_packages=(libcpp-httplib-dev libsqlite3-dev libpq-dev libssl-dev nlohmann-json3-dev)
server_test_packages=("${server_packages[@]}" postgresql)

# The Debian package (cpack -G DEB): dpkg-shlibdeps finds its dependencies, file its programs.
package_packages=(dpkg-dev file)

configure_and_build() {
  local build_dir="$1"
  shift
  cmake -S "$repo_root" -B "$build_dir" "$@" >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}

# Builds only the given targets, quietly: one line for the stage, and the whole log only when a
# step fails.
#   build_quietly BUILD_DIR "TARGET ..." CMAKE_OPTION ...
build_quietly() {
  local build_dir="$1" targets="$2"
  shift 2
  local log="$build_dir/build.log"
  mkdir -p "$build_dir"
  echo "Building ${targets} in ${build_dir#"$repo_root"/}"
  # shellcheck disable=SC2086
  if ! { cmake -S "$repo_root" -B "$build_dir" "$@" &&
    cmake --build "$build_dir" -j "$(nproc)" --target $targets; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "The build failed; its log is $log" >&2
    return 1
  fi
}

# A real sound server for measuring the window's sound (tools/measure_sound_idle.sh).
sound_server_packages=(pulseaudio)

# The web build: Debian's emscripten (its node scripts run on the machine's node).
web_packages=(emscripten)

build_web() {
  local build_dir="$1"
  emcmake cmake -S "$repo_root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir" -j "$(nproc)"
}
