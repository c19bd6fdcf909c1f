#!/usr/bin/env bash
# Measures one finished computer jump of the window game on a Wayland desktop without a GPU, as
# tools/measure_performance.sh does under Xvfb: sway's headless output at 1920x1080 drawn with
# pixman, the game as an ordinary user (nobody when run as root), no X display. Prints the rows
# of the README's performance table: the game's own drawing, sharp and nearest, and for
# comparison SDL's opengl renderer (Mesa's software GL), which is what forcing a renderer gives.
# Each figure is the median of RUNS runs. Needs a build with the benchmarks (default build/)
# and sway.
#
#   bash tools/measure_wayland.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
chmod 755 "$work"
sway_pid=
cleanup() {
  [[ -n "$sway_pid" ]] && kill "$sway_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

as_user=()
if [[ $(id -u) -eq 0 ]]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
runtime="$work/runtime"
mkdir -m 0700 "$runtime"
[[ ${#as_user[@]} -gt 0 ]] && chown 65534:65534 "$runtime"
printf 'output HEADLESS-1 resolution 1920x1080\nxwayland disable\n' > "$work/sway.config"

env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  "${as_user[@]}" sway -c "$work/sway.config" > "$work/sway.log" 2>&1 &
sway_pid=$!
socket=
for _ in $(seq 200); do
  socket=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -1)
  [[ -n "$socket" ]] && break
  sleep 0.1
done
[[ -n "$socket" ]] || { cat "$work/sway.log" >&2; echo "sway did not start" >&2; exit 1; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

jump() {
  local name=$1 renderer=$2 scale=$3 before after out
  for _ in $(seq "$runs"); do
    before=$(ticks "$sway_pid")
    out=$(cd "$runtime" && env -u DISPLAY -u SDL_VIDEODRIVER -u SDL_FRAMEBUFFER_ACCELERATION \
      XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" SDL_AUDIODRIVER=dummy \
      ${renderer:+SDL_RENDER_DRIVER=$renderer} \
      "${as_user[@]}" "$build/bench/framberg_sdl_jump_probe" "$scale")
    after=$(ticks "$sway_pid")
    echo "$out"
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
      '$1 == "wall_ms" { printf "sway_percent %.1f\n", 100 * t / hz / ($2 / 1000) }' <<< "$out"
  done > "$work/jump_$name.txt"
}
field() { awk -v n="$2" '$1 == n { print $2 }' "$work/jump_$1.txt" | median; }
figures() {
  printf '%s %% / %s MB / %s (sway meanwhile: %s %%)' "$(field "$1" cpu_percent)" \
    "$(awk -v kb="$(field "$1" vmhwm_kb)" 'BEGIN { printf "%.1f", kb / 1000 }')" \
    "$(field "$1" threads)" "$(field "$1" sway_percent)"
}
row() { printf '| %s | %s | `%s` |\n' "$1" "$2" "$3"; }

jump own_sharp "" sharp
jump own_nearest "" nearest
jump opengl_nearest opengl nearest
echo "| figure | value | measured by |"
echo "|---|---|---|"
row "a computer jump full screen at 1920x1080 on Wayland without a GPU (sway headless, pixman), the game's own scaling into the compositor's shared memory, sharp: CPU of one core / peak memory (VmHWM) / threads" \
  "$(figures own_sharp)" "framberg_sdl_jump_probe sharp"
row "the same, nearest" "$(figures own_nearest)" "framberg_sdl_jump_probe nearest"
row "the same through SDL's opengl renderer (Mesa's software GL), nearest" \
  "$(figures opengl_nearest)" "SDL_RENDER_DRIVER=opengl framberg_sdl_jump_probe nearest"
