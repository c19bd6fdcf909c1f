#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each one for a
# bounded time from its seed corpus in fuzz/corpus/<name>/. Exits non-zero if any target finds
# a crash, a hang, a sanitizer report or a broken invariant; the input is kept in
# build-fuzz/findings/.
#
#   tools/run_fuzzers.sh [name ...]      names as in fuzz/<name>_fuzz.cpp; all when none given
#   FRAMBERG_FUZZ_SECONDS=60             run time of each target (default 20)
#   FRAMBERG_FUZZ_BUILD_JOBS=6           parallel compile jobs (default: all cores)
#   FRAMBERG_FUZZ_BUILD_DIR=/tmp/fuzz    build folder (default build-fuzz/ in the repository)
set -euo pipefail
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages build-essential cmake clang-14 libclang-rt-14-dev llvm-14

seconds="${FRAMBERG_FUZZ_SECONDS:-20}"
build_dir="${FRAMBERG_FUZZ_BUILD_DIR:-$repo_root/build-fuzz}"
fuzz_dir="$repo_root/fuzz"

CC=clang-14 CXX=clang++-14 cmake -S "$repo_root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFRAMBERG_FUZZ=ON -DFRAMBERG_BUILD_SDL=OFF -DFRAMBERG_BUILD_TESTS=OFF \
  -DFRAMBERG_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target framberg_fuzzers -j "${FRAMBERG_FUZZ_BUILD_JOBS:-$(nproc)}"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in "$fuzz_dir"/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    names+=("$name")
  done
fi

if symbolizer="$(command -v llvm-symbolizer-14)"; then
  export ASAN_SYMBOLIZER_PATH="$symbolizer"
fi
# Leaks count as findings too; UBSan reports stop the run (the targets are built without
# recovery) and come with a stack.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

mkdir -p "$build_dir/findings"
failed=()
for name in "${names[@]}"; do
  seeds="$fuzz_dir/corpus/$name"
  # New inputs go to the first corpus folder, so the committed seeds stay as they are.
  work_corpus="$build_dir/corpus/$name"
  mkdir -p "$work_corpus"
  [ -d "$seeds" ] || seeds=""
  echo "== fuzzing $name for $seconds s"
  if "$build_dir/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$build_dir/findings/$name-" \
    "$work_corpus" ${seeds:+"$seeds"} >"$build_dir/findings/$name.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done ' "$build_dir/findings/$name.log" || true
  else
    echo "!! $name found a problem; log: $build_dir/findings/$name.log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|invariant broken|.*runtime error)|Test unit written' \
      "$build_dir/findings/$name.log" || tail -n 30 "$build_dir/findings/$name.log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "All fuzz targets ran clean."
