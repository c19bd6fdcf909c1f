#!/usr/bin/env bash
# What the measuring scripts share: a virtual X server, fresh run folders, CPU ticks of a process,
# and the window game brought to its main menu. Sourced; the caller sets $work, a scratch folder.
: "${work:?the caller sets work, a scratch folder}"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# utime + stime of a process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Starts an Xvfb of the given size and prints its display's name; its process id goes into
# $work/NAME.pid.
#   start_xvfb WIDTHxHEIGHT NAME
start_xvfb() {
  local size=$1 name=$2
  exec 3> "$work/$name.display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp > /dev/null 2>&1 &
  echo $! > "$work/$name.pid"
  exec 3>&-
  for _ in $(seq 100); do [[ -s "$work/$name.display" ]] && break; sleep 0.1; done
  echo ":$(head -1 "$work/$name.display")"
}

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

stripe_shown() {
  # The menu's top stripe (colour 235, blue 170) at the picture's first row, below the black bar.
  [[ "$(import -window root -crop 1x1+8+34 -depth 8 txt:- 2>/dev/null | tail -1)" == *"(0,0,170)"* ]]
}

# Starts the window game ($1: the framberg program) under /usr/bin/time -v in a new run folder on
# $DISPLAY and brings it to the main menu. Sets game_pid (time's), pid (the game's) and dir.
start_in_menu() {
  dir=$(new_run_dir)
  (cd "$dir" && exec /usr/bin/time -v -o "$dir/time.txt" "$1" --data-dir "$dir") > /dev/null 2>&1 &
  game_pid=$!
  for _ in $(seq 200); do
    pid=$(pgrep -P "$game_pid" || true)
    [[ -n "$pid" ]] && xdotool search --name '^FRAMBERG LEAPERS$' > /dev/null 2>&1 && break
    sleep 0.1
  done
  for _ in $(seq 300); do stripe_shown && break; xdotool key space; sleep 0.5; done
}

# Leaves the menu with "4" and waits for the game to end.
quit_from_menu() {
  xdotool key 4
  wait "$game_pid"
  game_pid=
}
