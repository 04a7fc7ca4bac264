#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix lays out every
# file, the data is read-only, and the launcher gives each user a working
# directory of their own whose links it makes and repairs.
#   test_install_tree.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { if ! eval "$1"; then fail "$2"; fi; }

install_to() { cmake --install "$build" --prefix "$1" >/dev/null; }

prefix=$tmp/usr
install_to "$prefix"
listing() { find "$1" -printf '%p %s %T@ %m\n' | sort; }
before=$(listing "$prefix")

# Every file in place.
for f in bin/vantrell lib/vantrell/vantrell share/applications/vantrell.desktop \
         share/metainfo/io.github.vantrell.Vantrell.metainfo.xml \
         share/games/vantrell/images/Title.jpg share/games/vantrell/images/Fonts.bmp \
         share/games/vantrell/sounds/VantrellTitle.wav share/games/vantrell/sounds/ambient6.ogg \
         share/games/vantrell/DAT/ships.dat share/games/vantrell/DAT/planets.dat share/games/vantrell/DAT/suns.dat; do
  check "[ -f '$prefix/$f' ]" "$f is not installed"
done
for size in 48 64 128 256; do
  check "[ -f '$prefix/share/icons/hicolor/${size}x${size}/apps/vantrell.png' ]" "icon ${size}x${size} is not installed"
done
check "[ -x '$prefix/bin/vantrell' ] && [ -x '$prefix/lib/vantrell/vantrell' ]" "launcher or game not executable"
for folder in images sounds DAT; do
  count=$(find "$build/game/$folder" -type f | wc -l)
  installed=$(find "$prefix/share/games/vantrell/$folder" -type f | wc -l)
  check "[ '$count' -eq '$installed' ]" "$folder: $installed files installed of $count"
done

# The data is read-only: no file writable by anyone, no folder by group or others.
writable=$(find "$prefix/share/games/vantrell" -type f -perm /222 | head -n 3)
check "[ -z '$writable' ]" "writable data files: $writable"
open_dirs=$(find "$prefix/share/games/vantrell" -type d -perm /022 | head -n 3)
check "[ -z '$open_dirs' ]" "data folders writable by group or others: $open_dirs"

links_point_to() {  # HOME-relative working directory, data prefix
  local work=$1 data=$2/share/games/vantrell folder
  for folder in images sounds DAT; do
    [ -L "$work/$folder" ] && [ "$(readlink "$work/$folder")" = "$data/$folder" ] || return 1
  done
}

# A fresh user: the working directory and its links are made.
HOME=$tmp/home1 "$prefix/bin/vantrell" --set-up-only
work1=$tmp/home1/.local/share/vantrell
check "links_point_to '$work1' '$prefix'" "fresh set-up did not link the data into $work1"

# XDG_DATA_HOME is honoured.
HOME=$tmp/home2 XDG_DATA_HOME=$tmp/xdg2 "$prefix/bin/vantrell" --set-up-only
check "links_point_to '$tmp/xdg2/vantrell' '$prefix'" "XDG_DATA_HOME was not used"
check "[ ! -e '$tmp/home2/.local/share/vantrell' ]" "set-up wrote beside XDG_DATA_HOME"

# Two users side by side never share a directory (and so never a log or a save).
check "[ '$(readlink -f "$work1")' != '$(readlink -f "$tmp/xdg2/vantrell")' ]" "two users share a working directory"

# A removed link is repaired; a user's own file in the way is kept aside.
rm "$work1/sounds"
echo "mine" >"$work1/vantrell.log"
mkdir "$work1/DAT.tmp" && rm "$work1/DAT" && mv "$work1/DAT.tmp" "$work1/DAT"
HOME=$tmp/home1 "$prefix/bin/vantrell" --set-up-only
check "links_point_to '$work1' '$prefix'" "removed or replaced links were not repaired"
check "ls -d '$work1'/DAT.old-* >/dev/null 2>&1" "a user's own DAT folder was not kept aside"
check "[ \"\$(cat '$work1/vantrell.log')\" = mine ]" "the set-up touched the user's log"

# An upgrade that moves the data: the links follow the new installation.
prefix2=$tmp/opt/vantrell
install_to "$prefix2"
HOME=$tmp/home1 "$prefix2/bin/vantrell" --set-up-only
check "links_point_to '$work1' '$prefix2'" "links still point at the old data after an upgrade"

# Nothing was written into the installed tree by any of the launchers.
if [ "$(listing "$prefix")" != "$before" ]; then
  fail "the installed tree changed: $(diff <(echo "$before") <(listing "$prefix") | head -n 5)"
fi

# Without a display the launcher says so plainly and starts nothing.
set +e
out=$(env -u DISPLAY HOME=$tmp/home1 "$prefix/bin/vantrell" 2>&1)
code=$?
set -e
check "[ $code -eq 2 ]" "no display: exit $code, not 2"
if ! grep -q 'needs an X display' <<<"$out"; then fail "no display: message missing: $out"; fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install tree: all checks passed"
