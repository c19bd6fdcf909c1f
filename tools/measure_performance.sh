#!/usr/bin/env bash
# Measures the figures of the README's performance table on this machine and prints the table.
# Each figure is the median of RUNS runs. Needs a build with the benchmarks and the window
# program (default build/), and Xvfb, xdotool, ImageMagick and python3; sway for the Wayland rows
# (without it they say so).
#
#   bash tools/measure_performance.sh [BUILD_DIR] [RUNS]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
xvfb_pid=
wide_xvfb_pid=
sway_pid=
game_pid=
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  [[ -n "$wide_xvfb_pid" ]] && kill "$wide_xvfb_pid" 2>/dev/null || true
  [[ -n "$sway_pid" ]] && kill "$sway_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The median of a counter (or of real_time) of one Google Benchmark case, from JSON output.
bench_median() {
  python3 - "$1" "$2" "$3" <<'EOF'
import json, sys
report, case, field = sys.argv[1:]
for b in json.load(open(report))["benchmarks"]:
    if b["run_name"].startswith(case) and b.get("aggregate_name") == "median":
        print(b[field])
EOF
}

row() { printf '| %s | %s | `%s` |\n' "$1" "$2" "$3"; }

# A virtual X server for the window program.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy

# Profiles as a first run writes them.
new_run_dir() {
  local dir
  dir=$(mktemp -d -p "$work")
  mkdir -p "$dir/player1" "$dir/player2"
  printf 'PLAYER 1\r\n' > "$dir/player1/name1.dat"
  printf ' 40\r\n' > "$dir/player1/suit1.dat"
  printf 'PLAYER 2\r\n' > "$dir/player2/name2.dat"
  printf ' 32\r\n' > "$dir/player2/suit2.dat"
  echo "$dir"
}

echo "| figure | value | measured by |"
echo "|---|---|---|"

# 1. A frame's drawing, without its rest.
"$build/bench/framberg_bench" --benchmark_filter=BM_FrameWork --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$work/frame.json" 2>/dev/null
for case in in_flight on_the_inrun; do
  ns=$(bench_median "$work/frame.json" "BM_FrameWork/$case" real_time)
  ppm=$(bench_median "$work/frame.json" "BM_FrameWork/$case" rest_share_ppm)
  row "drawing one frame, $case" "$(printf '%.2f µs, %.4f %% of the 20.6 ms frame' \
    "$(echo "$ns / 1000" | bc -l)" "$(echo "$ppm / 10000" | bc -l)")" \
    "framberg_bench --benchmark_filter=BM_FrameWork"
done

# The window's own scaling into a 1920x1080 window: the whole picture, and a jumper's block.
"$build/bench/framberg_bench" --benchmark_filter=BM_Scale --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$work/scale.json" 2>/dev/null
s() { printf '%.0f' "$(bench_median "$work/scale.json" "$1" real_time)"; }
row "scaling the picture into a 1920x1080 window without a GPU: whole (a new palette, size or uncovering), nearest / sharp; a 32x24 block of it (around the jumper), nearest / sharp" \
  "$(s BM_ScaleWholePicture/sharp:0) / $(s BM_ScaleWholePicture/sharp:1) µs; $(s BM_ScaleJumperBlock/sharp:0) / $(s BM_ScaleJumperBlock/sharp:1) µs" \
  "framberg_bench --benchmark_filter=BM_Scale"

# 2. The SDL host's waits in the open window.
"$build/bench/framberg_sdl_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$work/sdl.json" 2>/dev/null
m() { bench_median "$work/sdl.json" "$1" "$2"; }
row "287 rests through SdlHost::wait_until: wall time, ratio to 287 × 12 periods (5911.35 ms)" \
  "$(printf '%.1f ms, %.5f' "$(m BM_SdlFrameRests wall_ms)" "$(m BM_SdlFrameRests ratio_to_rests)")" \
  "framberg_sdl_bench --benchmark_filter=BM_SdlFrameRests"
row "overshoot of single waits: min / median / max" \
  "$(printf '%.1f / %.1f / %.1f µs' "$(m BM_SdlFrameRests overshoot_min_us)" \
    "$(m BM_SdlFrameRests overshoot_median_us)" "$(m BM_SdlFrameRests overshoot_max_us)")" \
  "framberg_sdl_bench --benchmark_filter=BM_SdlFrameRests"
row "a finished computer run after its pause, 287 frames with drawing: wall time, ratio to 287 rests, ratio to all it waits for (rests, takeoff notes, chirp)" \
  "$(printf '%.1f ms, %.5f, %.5f' "$(m BM_SdlFinishedComputerRun frames_wall_ms)" \
    "$(m BM_SdlFinishedComputerRun ratio_to_rests)" "$(m BM_SdlFinishedComputerRun ratio_to_sound)")" \
  "framberg_sdl_bench --benchmark_filter=BM_SdlFinishedComputerRun"

# 3. Start-up: from just before the program starts to the maker's mark.
probe_dir=$(new_run_dir)
for _ in $(seq "$runs"); do
  (cd "$probe_dir" && "$build/bench/framberg_sdl_startup_probe" "$(date +%s%N)")
done > "$work/startup.txt"
startup() { awk -v n="$1" '$1 == n { print $2 }' "$work/startup.txt" | median; }
row "start to the mark's plate on screen (window open) / to the first \"p64\" / to the first animation frame's \"p64\"" \
  "$(startup plate) / $(startup first_p64) / $(startup frame) ms" \
  'framberg_sdl_startup_probe $(date +%s%N)'

# 4. The window game idling in the main menu, and its peak memory there.
stripe_shown() {
  # The menu's top stripe (colour 235, blue 170) at the picture's first row, below the black bar.
  [[ "$(import -window root -crop 1x1+8+34 -depth 8 txt:- 2>/dev/null | tail -1)" == *"(0,0,170)"* ]]
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
for _ in $(seq "$runs"); do
  dir=$(new_run_dir)
  (cd "$dir" && exec /usr/bin/time -v -o "$dir/time.txt" "$build/framberg" --data-dir "$dir") > /dev/null 2>&1 &
  game_pid=$!
  for _ in $(seq 200); do
    pid=$(pgrep -P "$game_pid" || true)
    [[ -n "$pid" ]] && xdotool search --name '^FRAMBERG LEAPERS$' > /dev/null 2>&1 && break
    sleep 0.1
  done
  for _ in $(seq 300); do stripe_shown && break; xdotool key space; sleep 0.5; done
  sleep 1
  before=$(ticks "$pid")
  sleep 10
  after=$(ticks "$pid")
  echo "$(( after - before )) $(getconf CLK_TCK)" >> "$work/idle.txt"
  xdotool key 4
  wait "$game_pid"
  game_pid=
  awk '/Maximum resident set size/ { print $NF }' "$dir/time.txt" >> "$work/menu_rss.txt"
done
row "CPU of the window game idling in the main menu, over 10 s" \
  "$(awk '{ print 100 * $1 / $2 / 10 }' "$work/idle.txt" | median) % of one core" \
  "utime + stime from /proc/PID/stat, 10 s apart"
row "peak memory of framberg in the main menu" "$(median < "$work/menu_rss.txt") kB" \
  "/usr/bin/time -v framberg (maximum resident set size)"

# 5. One finished computer jump in the full-screen window on a 1920x1080 X server (the window
# game's own code through the real SdlHost): the whole process's CPU over the jump, its peak
# memory and threads, and the X server's CPU meanwhile. Drawn the game's way (its own scaling
# into the window's surface, sharp by default) and, for comparison, through SDL's renderers
# as the game drew before (SDL_RENDER_DRIVER=opengl, scaled nearest).
exec 3> "$work/wide_display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null &
wide_xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s "$work/wide_display" ]] && break; sleep 0.1; done
wide_display=":$(head -1 "$work/wide_display")"
# jump NAME RENDERER SCALE SERVER_PID COMMAND...: the probe RUNS times, started by COMMAND (env
# with the display's variables), and the display server's CPU meanwhile.
jump() {
  local name=$1 renderer=$2 scale=$3 server=$4 before after out
  shift 4
  for _ in $(seq "$runs"); do
    before=$(ticks "$server")
    out=$(env -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION \
      ${renderer:+SDL_RENDER_DRIVER=$renderer} "$@" "$build/bench/framberg_sdl_jump_probe" "$scale")
    after=$(ticks "$server")
    echo "$out"
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
      '$1 == "wall_ms" { printf "server_percent %.1f\n", 100 * t / hz / ($2 / 1000) }' <<< "$out"
  done > "$work/jump_$name.txt"
}
jump_field() { awk -v n="$2" '$1 == n { print $2 }' "$work/jump_$1.txt" | median; }
for way in "own_sharp||sharp" "own_nearest||nearest" "opengl_nearest|opengl|nearest" \
  "software_nearest|software|nearest"; do
  IFS='|' read -r name renderer scale <<< "$way"
  jump "$name" "$renderer" "$scale" "$wide_xvfb_pid" env DISPLAY="$wide_display"
done
# jump_row NAME [SERVER]: CPU / peak memory / threads, and the display server's CPU.
jump_row() {
  printf "%s %% / %s MB / %s (${2:-the X server} meanwhile: %s %%)" "$(jump_field "$1" cpu_percent)" \
    "$(awk -v kb="$(jump_field "$1" vmhwm_kb)" 'BEGIN { printf "%.1f", kb / 1000 }')" \
    "$(jump_field "$1" threads)" "$(jump_field "$1" server_percent)"
}
row "a computer jump full screen at 1920x1080, the game's own scaling, sharp (the default): CPU of one core / peak memory (VmHWM) / threads" \
  "$(jump_row own_sharp)" "framberg_sdl_jump_probe sharp"
row "the same, the game's own scaling, nearest" "$(jump_row own_nearest)" \
  "framberg_sdl_jump_probe nearest"
row "the same through SDL's opengl renderer (Mesa's software GL), nearest: the drawing before" \
  "$(jump_row opengl_nearest)" "SDL_RENDER_DRIVER=opengl framberg_sdl_jump_probe nearest"
row "the same through SDL's software renderer, nearest" "$(jump_row software_nearest)" \
  "SDL_RENDER_DRIVER=software framberg_sdl_jump_probe nearest"

# 5b. The same jump on a Wayland desktop without a GPU: sway's headless output at 1920x1080 drawn
# with pixman, the probe as an ordinary user (nobody when run as root) and no X display.
wayland_rows() {
  local as_user=() runtime="$work/wayland" socket=
  [[ $(id -u) -eq 0 ]] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  mkdir -m 0700 "$runtime"
  [[ ${#as_user[@]} -gt 0 ]] && chown 65534:65534 "$runtime"
  chmod 755 "$work"
  printf 'output HEADLESS-1 resolution 1920x1080\nxwayland disable\n' > "$work/sway.config"
  (cd "$runtime" && exec env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" \
    HOME="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    "${as_user[@]}" sway -c "$work/sway.config") > "$work/sway.log" 2>&1 &
  sway_pid=$!
  for _ in $(seq 200); do
    socket=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -1)
    [[ -n "$socket" ]] && break
    sleep 0.1
  done
  if [[ -z "$socket" ]]; then
    row "a computer jump on Wayland without a GPU" "not measured: sway did not start" "sway"
    return
  fi
  for way in "wayland_sharp||sharp" "wayland_nearest||nearest" "wayland_opengl|opengl|nearest"; do
    IFS='|' read -r name renderer scale <<< "$way"
    (cd "$runtime" && jump "$name" "$renderer" "$scale" "$sway_pid" env -u DISPLAY \
      -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" "${as_user[@]}")
  done
  row "the same jump on Wayland without a GPU (sway headless, pixman, 1920x1080, as an ordinary user), the game's own scaling into the compositor's shared memory, sharp / nearest" \
    "$(jump_row wayland_sharp sway); $(jump_row wayland_nearest sway)" \
    "framberg_sdl_jump_probe sharp|nearest"
  row "the same on Wayland through SDL's opengl renderer (Mesa's software GL), nearest" \
    "$(jump_row wayland_opengl sway)" "SDL_RENDER_DRIVER=opengl framberg_sdl_jump_probe nearest"
}
if command -v sway > /dev/null; then
  wayland_rows
else
  row "a computer jump on Wayland without a GPU" "not measured: sway is not installed" "sway"
fi

# 6. A whole one-player cup in the headless runner: SPACE to start each of your runs, SPACE in
# the middle of the takeoff window, SPACE for each result, the standings, the hill notices and
# the winner; then "4".
{
  now=0
  at() { awk -v t="$1" -v n="$now" 'BEGIN { if (t > n) printf "wait %.6f\n", t - n }'; now=$1; }
  key() { at "$1"; echo "key $2"; }
  frame=$(echo "12 * 2048000 / 1193182 + 0.01" | bc -l)
  key 5000 SPACE; key 10000 SPACE; key 10500 1; key 10600 1; key 10700 SPACE
  t=10700
  for round in $(seq 30); do
    start=$(echo "$t + 300" | bc -l)
    key "$start" SPACE
    key "$(echo "$start + 40.5 * $frame" | bc -l)" SPACE
    t=$(echo "$start + 7000" | bc -l); key "$t" SPACE        # your result
    t=$(echo "$t + 8000" | bc -l); key "$t" SPACE            # the computer's result
    t=$(echo "$t + 300" | bc -l); key "$t" SPACE             # the standings
    if (( round % 2 == 0 && round < 30 )); then
      t=$(echo "$t + 300" | bc -l); key "$t" SPACE           # the next hill
    fi
  done
  t=$(echo "$t + 300" | bc -l); key "$t" SPACE               # the winner
  t=$(echo "$t + 300" | bc -l); key "$t" 4
} > "$work/cup.keys"
cup_dir=$(new_run_dir)
for _ in $(seq "$runs"); do
  began=$(date +%s%N)
  (cd "$cup_dir" && /usr/bin/time -v -o time.txt "$build/framberg-headless" --script "$work/cup.keys" \
    --out out > run.txt)
  echo "$(( ($(date +%s%N) - began) / 1000000 ))" >> "$work/cup_wall.txt"
  [[ "$(tail -1 "$cup_dir/run.txt")" == ended && "$(grep -c 'pts$' "$cup_dir/out/transcript.tsv")" == 60 ]] ||
    { echo "the cup script did not play a whole cup" >&2; exit 1; }
  awk '/Maximum resident set size/ { print $NF }' "$cup_dir/time.txt" >> "$work/cup_rss.txt"
done
row "a whole one-player cup in framberg-headless (60 jumps, about 480 s of game time): wall time" \
  "$(median < "$work/cup_wall.txt") ms" "framberg-headless --script cup.keys, timed with date +%s%N"
row "peak memory of framberg-headless over the whole cup" "$(median < "$work/cup_rss.txt") kB" \
  "/usr/bin/time -v framberg-headless (maximum resident set size)"
