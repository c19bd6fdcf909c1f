#!/usr/bin/env bash
# Checks the layering of the source (docs/architecture.md): every include of a project header
# names a folder that the including file's folder may see (its own or one below it, never a
# sideways one such as another host), SDL and emscripten stay in their hosts, and every header
# compiles on its own.
#
#   check_layers.sh [CXX]
#   check_layers.sh --includes-only    the includes alone, no header compiled
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
includes_only=false
if [ "${1:-}" = --includes-only ]; then
  includes_only=true
  shift
fi
cxx=${1:-${CXX:-c++}}

# What each folder of src/ may include, itself always among them. The game's layers stand on
# the runtime; the session rules stand beside them on the runtime too; each host stands on the
# host kit and the session rules, and no host sees another.
declare -A allowed=(
  [runtime]="runtime"
  [game]="game runtime"
  [scene]="scene game runtime"
  [jump]="jump scene game runtime"
  [cup]="cup jump scene game runtime"
  [shell]="shell cup jump scene game runtime"
  [session]="session runtime"
  [hosts/common]="hosts/common session runtime"
  [hosts/headless]="hosts/headless session runtime"
  [hosts/sdl]="hosts/sdl hosts/common session runtime"
  [hosts/web]="hosts/web hosts/common session runtime"
  [app/headless]="app/headless hosts/headless hosts/common session runtime"
  [server]="server session runtime"
)
all_folders="${!allowed[*]} app"

# The folder of src/ that a path below src/ (or an include) names: hosts/X and app/headless are
# folders of their own, everything else is named by its first part.
folder_of() {
  case "$1" in
    hosts/*/* | app/headless/*) cut -d/ -f1-2 <<<"$1" ;;
    */*) cut -d/ -f1 <<<"$1" ;;
    *) echo "" ;;
  esac
}

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# What a file may include: a folder of src/ by its own row; a test of a folder by that row and
# the virtual clock it runs on; the programs, the tests of the programs and of the window host,
# the shared test helpers, the benchmarks, the fuzz targets and the tools, anything.
allowed_for() {
  local file=$1 folder
  case "$file" in
    src/*) folder=$(folder_of "${file#src/}") ;;
    tests/hosts/sdl/* | tests/app/* | tests/support/*) folder=app ;;
    tests/hosts/web/*) folder=hosts/web ;;
    tests/hosts/*) folder=hosts/common ;;
    tests/*) folder=$(folder_of "${file#tests/}") ;;
    *) folder=app ;;
  esac
  if [ "$folder" = app ] || [ -z "${allowed[$folder]+set}" ]; then
    echo "$all_folders"
  elif [[ $file == tests/* ]]; then
    echo "${allowed[$folder]} hosts/headless hosts/common"
  else
    echo "${allowed[$folder]}"
  fi
}

while IFS= read -r file; do
  may=" $(allowed_for "$file") "
  while IFS=: read -r line included; do
    target=$(folder_of "$included")
    [[ " $all_folders " == *" $target "* ]] || continue
    if [[ $may != *" $target "* ]]; then
      fail "$file:$line: includes \"$included\", which its folder may not see"
    fi
    # Only the window host, the window game (app/framberg_*), their tests and benchmarks see SDL.
    if [[ $target == hosts/sdl && $file != src/hosts/sdl/* && $file != src/app/framberg_* &&
      $file != bench/sdl_* && $file != tests/* ]]; then
      fail "$file:$line: includes \"$included\" outside the window host"
    fi
  done < <(grep -n '^#include "' "$file" | sed 's/^\([0-9]*\):#include "\([^"]*\)".*/\1:\2/')
done < <(find src tests bench fuzz tools -name '*.h' -o -name '*.cpp' | LC_ALL=C sort)

# The system interfaces stay in their hosts: SDL in the window host, emscripten in the page's,
# the server's libraries in the server.
while IFS=: read -r file line included; do
  case "$included" in
    SDL*) [[ $file == src/hosts/sdl/* || $file == bench/sdl_* || $file == tests/* ]] && continue ;;
    emscripten*) [[ $file == src/hosts/web/* || $file == src/app/web_main.cpp ]] && continue ;;
    httplib* | sqlite3* | libpq* | openssl*)
      [[ $file == src/server/* || $file == src/app/server_main.cpp || $file == src/app/submit_main.cpp ||
        $file == bench/hall_* || $file == tests/* ]] && continue
      ;;
  esac
  fail "$file:$line: includes <$included> outside its host"
done < <(grep -n -E '^#include <(SDL|emscripten|httplib|sqlite3|libpq|openssl)' -r src bench tests tools fuzz --include='*.h' --include='*.cpp' |
  sed 's/^\([^:]*\):\([0-9]*\):#include <\([^>]*\)>.*/\1:\2:\3/')

if ! $includes_only; then
  # Each header compiles alone: it includes what it uses.
  sdl_flags=$(pkg-config --cflags sdl2 2>/dev/null || true)
  check_header() {
    local header=$1 cxx=$2 flags=$3
    local includes=(-Isrc -Itests)
    # Named once: the compiler's side of the pipe runs in a subshell of its own.
    local log
    log=$(mktemp)
    # shellcheck disable=SC2086
    if ! echo "#include \"${header#src/}\"" |
      "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra "${includes[@]}" $flags -x c++ - 2>"$log"; then
      echo "$header does not compile on its own:" >&2
      head -n 5 "$log" >&2
      rm -f "$log"
      return 1
    fi
    rm -f "$log"
  }
  export -f check_header
  if ! find src -name '*.h' | LC_ALL=C sort |
    xargs -P "$(nproc)" -I{} bash -c 'check_header "$1" "$2" "$3"' _ {} "$cxx" "$sdl_flags"; then
    failures=$((failures + 1))
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "layer check: $failures problem(s)" >&2
  exit 1
fi
echo "layer check: every include runs downward, none sideways, and every header compiles alone"
