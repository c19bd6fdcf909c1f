#!/usr/bin/env bash
# Builds the Debian package of a build folder, unpacks it into a scratch root and checks it as a
# desktop, apt and lintian would see it: every file where it belongs, the entry, its icons and
# the metainfo valid and naming each other, and the installed runner playing the same game as
# the build's own. Exit 77 (a skip) when a Debian tool it needs is missing.
#   package_test.sh BUILD_DIR CPACK APP_ID
set -euo pipefail

build_dir="$1"
cpack="$2"
app_id="$3"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
package=framberg-leapers

for tool in dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian appstreamcli desktop-file-validate \
  file; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (tools/test.sh installs it)"
    exit 77
  fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect_equal() {
  [ "$2" == "$3" ] || fail "$1: expected [$3], got [$2]"
}

version="$("$build_dir/framberg-headless" --version)"
version="${version#framberg-headless }"
deb_name="${package}_${version}_$(dpkg --print-architecture).deb"

if ! "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
expect_equal "the package file" "$(cd "$scratch/out" && ls ./*.deb)" "./$deb_name"
deb="$scratch/out/$deb_name"

field() { dpkg-deb --field "$deb" "$1"; }
expect_equal Package "$(field Package)" "$package"
expect_equal Version "$(field Version)" "$version"
expect_equal Section "$(field Section)" games
expect_equal Maintainer "$(field Maintainer)" \
  "FRAMBERG LEAPERS developers <framberg-leapers@users.noreply.github.com>"
# dpkg-shlibdeps found them from what the programs link.
for library in libc6 libsdl2-2.0-0 libstdc++6; do
  [[ ", $(field Depends)," == *", $library "* ]] || fail "Depends has no $library: $(field Depends)"
done

root="$scratch/root"
dpkg -x "$deb" "$root"

# Every file, and nothing the desktop would not look for: no bin/, no plain manual pages.
icon_sizes=(16 32 64 128)
{
  echo usr/games/framberg
  echo usr/games/framberg-headless
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/doc/$package/changelog.gz"
  echo "usr/share/doc/$package/copyright"
  echo "usr/share/doc/$package/playing.md"
  for size in "${icon_sizes[@]}"; do
    echo "usr/share/icons/hicolor/${size}x${size}/apps/framberg-leapers.png"
  done
  echo usr/share/man/man6/framberg-headless.6.gz
  echo usr/share/man/man6/framberg.6.gz
  echo "usr/share/metainfo/$app_id.metainfo.xml"
} | LC_ALL=C sort >"$scratch/expected_files"
(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files"
diff -u "$scratch/expected_files" "$scratch/files" || fail "the package's files"

for page in framberg framberg-headless; do
  if ! zcat "$root/usr/share/man/man6/$page.6.gz" | cmp -s - "$source_dir/docs/$page.6"; then
    fail "usr/share/man/man6/$page.6.gz is not docs/$page.6"
  fi
done

# The entry: valid, starting the installed game by its name, matching the window's class, and
# naming icons that the hicolor theme has.
entry="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate $app_id.desktop"
key() { sed -n "s/^$1=//p" "$entry" 2>/dev/null || true; }
expect_equal Exec "$(key Exec)" framberg
[ -x "$root/usr/games/$(key Exec)" ] || fail "Exec names no program in usr/games"
expect_equal StartupWMClass "$(key StartupWMClass)" framberg
icon="$(key Icon)"
for size in "${icon_sizes[@]}"; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [[ "$(file -b "$png")" == "PNG image data, $size x $size,"* ]] ||
    fail "Icon=$icon: no ${size}x${size} PNG in hicolor: $(file -b "$png")"
done

# The metainfo: valid, and naming the entry, this version and the changelog's day.
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $app_id.metainfo.xml"
expect_equal "metainfo id" "$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")" "$app_id"
expect_equal "metainfo launchable" \
  "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")" \
  "$app_id.desktop"
release="$(sed -n 's|.*<release version="\([^"]*\)" date="\([^"]*\)".*|\1 \2|p' "$metainfo")"
zcat "$root/usr/share/doc/$package/changelog.gz" >"$scratch/changelog"
changelog_day="$(date -u -d "@$(dpkg-parsechangelog -l "$scratch/changelog" -S Timestamp)" +%F)"
expect_equal "metainfo release" "$release" "$version $changelog_day"
expect_equal "changelog version" "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" \
  "$version"

# The installed programs run from the scratch root on the system's libraries alone, and the
# runner plays a short session exactly as the build's own runner does.
installed() {
  local program="$1"
  shift
  env -u LD_LIBRARY_PATH "$root/usr/games/$program" "$@"
}
help="$(installed framberg-headless --help)" || fail "framberg-headless --help exits $?"
[[ "$help" == "usage: framberg-headless "* ]] || fail "framberg-headless --help: $help"
expect_equal "framberg --version" "$(installed framberg --version)" "framberg $version"
printf 'wait 2500\nshot mark\nkey SPACE\nwait 1500\nshot title\n' >"$scratch/session.keys"
for runner in installed build; do
  mkdir "$scratch/$runner"
  if [ "$runner" == installed ]; then
    program=("$root/usr/games/framberg-headless")
  else
    program=("$build_dir/framberg-headless")
  fi
  (cd "$scratch/$runner" && env -u LD_LIBRARY_PATH "${program[@]}" --script ../session.keys \
    --out out --data-dir data --clock 12:00:00.00 >stdout 2>&1) ||
    fail "the $runner runner exits $?: $(cat "$scratch/$runner/stdout")"
done
for output in stdout out/transcript.tsv out/sound.tsv out/mark.bmp out/title.bmp; do
  cmp -s "$scratch/installed/$output" "$scratch/build/$output" ||
    fail "the installed runner's $output differs from the build's"
done
[ -s "$scratch/installed/out/transcript.tsv" ] || fail "the session printed nothing"

# lintian: no errors and no warnings; the remaining tags are informational (README, Installing).
lintian --fail-on error,warning "$deb" || fail "lintian"

[ "$failures" -eq 0 ] || exit 1
echo "the package $deb_name: every check passed"
