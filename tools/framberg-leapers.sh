#!/bin/sh
# Starts the installed game in the player's data folder: the game keeps its profiles in the
# working directory.
set -e
bin_dir=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
# Without HOME (a service, env -i), the account's home folder from the user database.
home=${HOME-}
if [ -z "$home" ]; then
  home=$(getent passwd "$(id -u)" | cut -d: -f6)
  case $home in
    /*) ;;
    *)
      echo "framberg-leapers: HOME is not set and the user database names no home folder" >&2
      exit 1
      ;;
  esac
fi
# A relative XDG_DATA_HOME is to be ignored, like an unset one.
case ${XDG_DATA_HOME-} in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=$home/.local/share ;;
esac
data_dir=$data_home/framberg-leapers
mkdir -p -- "$data_dir"
cd -- "$data_dir"
exec "$bin_dir/framberg"
