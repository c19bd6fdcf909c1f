#!/usr/bin/env bash
# Sets up and builds the game, then starts it in the player's data folder, where the profiles live.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

install_packages "${build_packages[@]}"
configure_and_build "$repo_root/build" -DCMAKE_BUILD_TYPE=Release

# The same folder as the installed launcher's (tools/framberg-leapers.sh): without HOME, the
# account's home folder from the user database; a relative XDG_DATA_HOME is to be ignored, like
# an unset one.
home=${HOME-}
if [ -z "$home" ]; then
  home=$(getent passwd "$(id -u)" | cut -d: -f6 || true)
  if [[ $home != /* ]]; then
    echo "play.sh: HOME is not set and the user database names no home folder" >&2
    exit 1
  fi
fi
case ${XDG_DATA_HOME-} in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=$home/.local/share ;;
esac
data_dir=$data_home/framberg-leapers
mkdir -p "$data_dir"
cd "$data_dir"
exec "$repo_root/build/framberg"
