#!/bin/sh
# Starts the installed game in the player's data folder: the game keeps its profiles in the
# working directory.
set -e
bin_dir=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
# A relative XDG_DATA_HOME is to be ignored, like an unset one.
case ${XDG_DATA_HOME-} in
  /*) data_home=$XDG_DATA_HOME ;;
  *) data_home=$HOME/.local/share ;;
esac
data_dir=$data_home/framberg-leapers
mkdir -p -- "$data_dir"
cd -- "$data_dir"
exec "$bin_dir/framberg"
