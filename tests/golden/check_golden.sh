#!/usr/bin/env bash
# A golden run: plays one key script through framberg-headless on a fixed clock and compares the
# digest of everything the run leaves behind (standard output, exit status, transcript, sound log,
# WAV, shots and profile files) with the digests committed beside the script.
#
#   check_golden.sh HEADLESS_BIN SCRIPT.keys            compare with SCRIPT.sha256
#   check_golden.sh HEADLESS_BIN SCRIPT.keys --update   write SCRIPT.sha256 anew
#
# A change that is not meant to change what the game does leaves every digest equal; one that is
# updates them in the same commit and says why.
set -euo pipefail

bin=$(realpath "$1")
script=$(realpath "$2")
mode=${3:-check}
digests=${script%.keys}.sha256
# Fixed, so that the random seed of every cup in the run is the same each time.
clock=12:34:56.78

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
"$bin" --script "$script" --out out --clock "$clock" --wav out/sound.wav >stdout.txt 2>stderr.txt \
  || status=$?
echo "$status" >status.txt
if [ -s stderr.txt ]; then
  echo "framberg-headless wrote to standard error:" >&2
  cat stderr.txt >&2
  exit 1
fi
rm stderr.txt

actual=$(find . -type f | LC_ALL=C sort | sed 's|^\./||' | xargs -d '\n' sha256sum)
if [ "$mode" = --update ]; then
  printf '%s\n' "$actual" >"$digests"
  echo "wrote $digests"
  exit 0
fi
if ! diff -u "$digests" <(printf '%s\n' "$actual"); then
  echo "The run of $(basename "$script") differs from its committed digests (see above)." >&2
  echo "The transcript of this run:" >&2
  tail -n 20 out/transcript.tsv >&2
  exit 1
fi
echo "$(basename "$script"): every output as committed"
