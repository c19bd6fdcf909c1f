#!/usr/bin/env bash
# The layer check refuses what it is there to refuse: in a copy of the source, one host's file
# including another host's, a session file including the game's shell and the runtime including
# a host each fail it, naming the file and line; without them the copy passes.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$repo/src" "$repo/tests" "$repo/bench" "$repo/fuzz" "$repo/tools" "$copy/"

check() { bash "$copy/tools/check_layers.sh" --includes-only 2>&1; }
if ! out=$(check); then
  echo "the untouched copy fails the layer check:" >&2
  echo "$out" >&2
  exit 1
fi

declare -A plants=(
  [src/hosts/web/web_host.cpp]=hosts/sdl/sdl_host.h
  [src/hosts/sdl/sdl_audio.cpp]=hosts/headless/headless_host.h
  [src/session/game_clock.cpp]=shell/program.h
  [src/runtime/text.cpp]=hosts/common/real_clock_host.h
)
for file in "${!plants[@]}"; do
  echo "#include \"${plants[$file]}\"" >>"$copy/$file"
done
if out=$(check); then
  echo "the layer check passed planted includes" >&2
  exit 1
fi
failed=0
for file in "${!plants[@]}"; do
  if ! grep -q "^$file:[0-9]*: includes \"${plants[$file]}\"" <<<"$out"; then
    echo "not named: $file including ${plants[$file]}" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || { echo "$out" >&2; exit 1; }
echo "the layer check refused all ${#plants[@]} planted includes"
