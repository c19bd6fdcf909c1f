#!/usr/bin/env bash
# Checks the layering of the source (docs/architecture.md): every include of a project header
# names the file's own layer or a lower one, the command-line runner includes only the platform,
# and every header compiles on its own.
#
#   check_layers.sh [CXX]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cxx=${1:-${CXX:-c++}}

# Lowest first.
layers=(platform game scene jump cup shell app)
rank_of() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# The highest layer a file may include.
limit_of() {
  case "$1" in
    src/app/headless/*) rank_of platform ;;  # the runner takes the game as a callback
    src/* | tests/platform/* | tests/scene/* | tests/jump/* | tests/cup/* | tests/shell/*)
      rank_of "$(cut -d/ -f2 <<<"$1")" ;;
    *) rank_of app ;;
  esac
}

while IFS= read -r file; do
  limit=$(limit_of "$file")
  while IFS=: read -r line included; do
    top=${included%%/*}
    rank=$(rank_of "$top")
    [ "$rank" -ge 0 ] || continue
    if [[ $file == src/app/headless/* && $included == app/headless/* ]]; then
      continue
    fi
    if [ "$rank" -gt "$limit" ]; then
      fail "$file:$line: includes \"$included\", which lies above the file's layer"
    fi
    # Only the window host, the window game (app/framberg_*) and their benchmarks see SDL.
    if [[ $included == platform/sdl/* && $file != src/platform/sdl/* &&
      $file != src/app/framberg_* && $file != bench/sdl_* && $file != tests/* ]]; then
      fail "$file:$line: includes \"$included\" outside the window host"
    fi
  done < <(grep -n '^#include "' "$file" | sed 's/^\([0-9]*\):#include "\([^"]*\)".*/\1:\2/')
done < <(find src tests bench fuzz tools -name '*.h' -o -name '*.cpp' | LC_ALL=C sort)

# The system interfaces stay in their hosts: SDL in the window host, emscripten in the page's.
while IFS=: read -r file line included; do
  case "$included" in
    SDL*) [[ $file == src/platform/sdl/* || $file == bench/sdl_* || $file == tests/* ]] && continue ;;
    emscripten*) [[ $file == src/platform/web/* || $file == src/app/web_main.cpp ]] && continue ;;
  esac
  fail "$file:$line: includes <$included> outside its host"
done < <(grep -n -E '^#include <(SDL|emscripten)' -r src bench tests tools fuzz --include='*.h' --include='*.cpp' |
  sed 's/^\([^:]*\):\([0-9]*\):#include <\([^>]*\)>.*/\1:\2:\3/')

# Each header compiles alone: it includes what it uses.
sdl_flags=$(pkg-config --cflags sdl2 2>/dev/null || true)
check_header() {
  local header=$1 cxx=$2 flags=$3
  local includes=(-Isrc -Itests)
  # shellcheck disable=SC2086
  if ! echo "#include \"${header#src/}\"" |
    "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra "${includes[@]}" $flags -x c++ - 2>/tmp/check_layers.$$.$BASHPID; then
    echo "$header does not compile on its own:" >&2
    head -n 5 /tmp/check_layers.$$.$BASHPID >&2
    rm -f /tmp/check_layers.$$.$BASHPID
    return 1
  fi
  rm -f /tmp/check_layers.$$.$BASHPID
}
export -f check_header
if ! find src -name '*.h' | LC_ALL=C sort |
  xargs -P "$(nproc)" -I{} bash -c 'check_header "$1" "$2" "$3"' _ {} "$cxx" "$sdl_flags"; then
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "layer check: $failures problem(s)" >&2
  exit 1
fi
echo "layer check: every include runs downward and every header compiles alone"
