#!/usr/bin/env bash
# The WebAssembly framberg-headless under node against the native one: the golden sessions, a set
# of seeded random sessions, clock and place lines, a stop, the time limit, a bad script, paths
# they cannot use and names that are not UTF-8, each run by both in a fresh folder of its own;
# standard output, standard error, exit status and every file they leave (transcript, sound log,
# WAV, shots, profiles) must be byte for byte the same.
#
#   compare_node_runner.sh NATIVE_HEADLESS WEB_HEADLESS_JS [RANDOM_SESSIONS]
set -euo pipefail
native=$(realpath "$1")
web=$(realpath "$2")
sessions=${3:-12}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compared=0
# run NAME SETUP ARGS...: SETUP is a shell snippet run first in each folder.
run() {
  local name=$1 setup=$2
  shift 2
  local side
  for side in native web; do
    local dir="$work/$name/$side"
    mkdir -p "$dir"
    (
      cd "$dir"
      eval "$setup"
      status=0
      if [ "$side" = native ]; then
        "$native" "$@" >stdout.txt 2>stderr.txt || status=$?
      else
        node "$web" "$@" >stdout.txt 2>stderr.txt || status=$?
      fi
      echo "$status" >status.txt
    )
  done
  # Links are compared as links: a case may leave a loop.
  if ! diff -r --no-dereference "$work/$name/native" "$work/$name/web" >"$work/$name.diff"; then
    echo "$name: the node runner differs from the native one:" >&2
    head -n 20 "$work/$name.diff" >&2
    exit 1
  fi
  compared=$((compared + 1))
  rm -rf "${work:?}/$name"
}

for script in "$here"/../golden/*.keys; do
  run "golden-$(basename "$script" .keys)" : --script "$script" --out out --clock 12:34:56.78 \
    --wav out/sound.wav --results out/results.json
done
for seed in $(seq 1 "$sessions"); do
  node "$here/random_script.js" "$seed" >"$work/random-$seed.keys"
  run "random-$seed" : --script "$work/random-$seed.keys" --out out \
    --clock "$(printf '%02d:%02d:%02d.%02d' $((seed % 24)) $((seed * 7 % 60)) $((seed * 13 % 60)) $((seed % 100)))" \
    --wav out/sound.wav
done
# Two cups seeded by clock lines, their menus chosen by place lines.
cup='place 1 &\nwait 300\nplace 1\nwait 300\nkey SPACE\nwait 1000\nkey SPACE\nwait 300\nkey ESC\nwait 1000\n'
printf "wait 5000\nkey SPACE\nwait 5000\nkey SPACE\nwait 500\nclock 01:02:03.04\n${cup}clock 21:22:23.24\n${cup}key 4\n" \
  >"$work/clocks.keys"
run clock-lines : --script "$work/clocks.keys" --out out
printf 'wait 5000\nkey SPACE\n' >"$work/short.keys"
run stop 'mkdir player1' --script "$work/short.keys" --out out
run time-limit : --script "$work/short.keys" --out out --until 3000
# A read-only --out is tried as both find it before the run: refused by both, or (for root,
# whom permissions do not hold back) written by both.
run read-only-out 'mkdir out && chmod 555 out' --script "$work/short.keys" --out out
printf 'wait 10\nkey NOSUCHKEY\n' >"$work/bad.keys"
run bad-script : --script "$work/bad.keys" --out out
# Paths the runners cannot use, each message from the one table both builds print, and names
# that are not UTF-8, which node cannot carry to the file system: refused alike.
run data-dir-a-file ': >plain' --script "$work/short.keys" --data-dir plain
run out-a-link-loop 'ln -s loop loop' --script "$work/short.keys" --out loop/out
run data-dir-too-long : --script "$work/short.keys" --data-dir "$(printf 'n%.0s' $(seq 300))"
run out-not-utf8 : --script "$work/short.keys" --out $'o\xfe'
printf 'wait 5000\nkey SPACE\nshot raw\xff\xfe\n' >"$work/raw-shot.keys"
run shot-not-utf8 : --script "$work/raw-shot.keys" --out out
# A name in UTF-8 goes to the file system byte for byte.
printf 'wait 5000\nkey SPACE\nshot spr\xc3\xbcng\n' >"$work/utf8-shot.keys"
run shot-utf8 : --script "$work/utf8-shot.keys" --out out --until 6000
echo "$compared passed, 0 failed: the node runner's outputs equal the native runner's byte for byte"
