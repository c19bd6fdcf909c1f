#!/usr/bin/env bash
# The window game idling in the main menu with a real sound server: the CPU of the game and of
# the server, each over 20 s, as the median of RUNS runs. The server is PulseAudio with a null
# sink, in a user session of its own (a scratch XDG_RUNTIME_DIR and HOME); the game plays through
# it with SDL_AUDIODRIVER=pulseaudio under Xvfb. Prints one row of the README's performance table
# (tools/measure_performance.sh prints it with the others). Installs PulseAudio if it is missing.
#
#   bash tools/measure_sound_idle.sh [BUILD_DIR] [RUNS]
set -euo pipefail
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_packages "${sound_server_packages[@]}" xvfb xdotool imagemagick procps time

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
seconds=20
work=$(mktemp -d)
xvfb_pid=
server_pid=
game_pid=
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=tools/measure_menu.sh
source "$repo_root/tools/measure_menu.sh"

DISPLAY=$(start_xvfb 1280x1024 menu)
export DISPLAY
xvfb_pid=$(< "$work/menu.pid")

# The sound server's session: nothing of the tester's own is read or written.
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=measure" \
  --load=module-native-protocol-unix --log-target="file:$work/pulseaudio.log" &
server_pid=$!
for _ in $(seq 100); do [[ -S "$XDG_RUNTIME_DIR/pulse/native" ]] && break; sleep 0.1; done
[[ -S "$XDG_RUNTIME_DIR/pulse/native" ]] ||
  { echo "PulseAudio did not start:" >&2; cat "$work/pulseaudio.log" >&2; exit 1; }
export SDL_AUDIODRIVER=pulseaudio

hz=$(getconf CLK_TCK)
for _ in $(seq "$runs"); do
  start_in_menu "$build/framberg"
  # Past the start's own sounds and the quiet second after them.
  sleep 2
  game_before=$(ticks "$pid")
  server_before=$(ticks "$server_pid")
  sleep "$seconds"
  game_after=$(ticks "$pid")
  server_after=$(ticks "$server_pid")
  quit_from_menu
  awk -v g=$((game_after - game_before)) -v s=$((server_after - server_before)) -v hz="$hz" \
    -v t="$seconds" 'BEGIN { printf "%.2f %.2f %.2f\n", 100 * g / hz / t, 100 * s / hz / t, 100 * (g + s) / hz / t }' \
    >> "$work/idle.txt"
done
column() { awk -v c="$1" '{ print $c }' "$work/idle.txt" | median; }
printf '| %s | %s | `%s` |\n' \
  "CPU of the window game idling in the main menu with a real sound server (PulseAudio, null sink), over $seconds s: game + server" \
  "$(column 1) % + $(column 2) % = $(column 3) % of one core" \
  "SDL_AUDIODRIVER=pulseaudio framberg; utime + stime of both from /proc/PID/stat (tools/measure_sound_idle.sh)"
