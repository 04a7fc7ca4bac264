#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix lays out every
# file, the data is read-only to everyone but its owner, the manual page reads
# without a warning, and the launcher gives each user a working directory of
# their own whose links it makes and repairs, and passes options to the game.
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
for f in games/vantrell lib/vantrell/vantrell share/applications/vantrell.desktop \
         share/man/man6/vantrell.6.gz share/doc/vantrell/copyright share/doc/vantrell/changelog.Debian.gz \
         share/metainfo/io.github.vantrell.Vantrell.metainfo.xml \
         share/games/vantrell/images/Title.jpg share/games/vantrell/images/Fonts.bmp \
         share/games/vantrell/sounds/VantrellTitle.wav share/games/vantrell/sounds/ambient6.ogg \
         share/games/vantrell/DAT/ships.dat share/games/vantrell/DAT/planets.dat share/games/vantrell/DAT/suns.dat \
         share/games/vantrell/icons/vantrell.bmp; do
  check "[ -f '$prefix/$f' ]" "$f is not installed"
done
for size in 48 64 128 256; do
  check "[ -f '$prefix/share/icons/hicolor/${size}x${size}/apps/vantrell.png' ]" "icon ${size}x${size} is not installed"
done
check "[ -x '$prefix/games/vantrell' ] && [ -x '$prefix/lib/vantrell/vantrell' ]" "launcher or game not executable"
check "[ ! -e '$prefix/bin/vantrell' ]" "a launcher is still installed in bin/"
for folder in images sounds DAT; do
  count=$(find "$build/game/$folder" -type f | wc -l)
  installed=$(find "$prefix/share/games/vantrell/$folder" -type f | wc -l)
  check "[ '$count' -eq '$installed' ]" "$folder: $installed files installed of $count"
done

# Files 0644 and folders 0755, as Debian has them: only the owner (root, in
# the package) may write.
odd_files=$(find "$prefix/share" -type f ! -perm 0644 | head -n 3)
check "[ -z '$odd_files' ]" "data files not 0644: $odd_files"
odd_dirs=$(find "$prefix/share/games/vantrell" "$prefix/share/man" "$prefix/share/doc" -type d ! -perm 0755 | head -n 3)
check "[ -z '$odd_dirs' ]" "folders not 0755: $odd_dirs"

# The manual page renders at 80 columns without a warning from man or groff.
man_warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/vantrell.6.gz" 2>&1 >/dev/null)
check "[ -z \"\$man_warnings\" ]" "man warns about the page: $man_warnings"
man_text=$(MANWIDTH=80 man -l "$prefix/share/man/man6/vantrell.6.gz" 2>/dev/null)
for expected in "--scale N" "XDG_DATA_HOME" "Ship status console" "vantrell.sav"; do
  if ! grep -qF -- "$expected" <<<"$man_text"; then fail "the manual page lacks '$expected'"; fi
done

links_point_to() {  # HOME-relative working directory, data prefix
  local work=$1 data=$2/share/games/vantrell folder
  for folder in images sounds DAT icons; do
    [ -L "$work/$folder" ] && [ "$(readlink "$work/$folder")" = "$data/$folder" ] || return 1
  done
}

# A fresh user: the working directory and its links are made.
HOME=$tmp/home1 "$prefix/games/vantrell" --set-up-only
work1=$tmp/home1/.local/share/vantrell
check "links_point_to '$work1' '$prefix'" "fresh set-up did not link the data into $work1"

# XDG_DATA_HOME is honoured.
HOME=$tmp/home2 XDG_DATA_HOME=$tmp/xdg2 "$prefix/games/vantrell" --set-up-only
check "links_point_to '$tmp/xdg2/vantrell' '$prefix'" "XDG_DATA_HOME was not used"
check "[ ! -e '$tmp/home2/.local/share/vantrell' ]" "set-up wrote beside XDG_DATA_HOME"

# Two users side by side never share a directory (and so never a log or a save).
check "[ '$(readlink -f "$work1")' != '$(readlink -f "$tmp/xdg2/vantrell")' ]" "two users share a working directory"

# A removed link is repaired; a user's own file in the way is kept aside.
rm "$work1/sounds"
echo "mine" >"$work1/vantrell.log"
mkdir "$work1/DAT.tmp" && rm "$work1/DAT" && mv "$work1/DAT.tmp" "$work1/DAT"
HOME=$tmp/home1 "$prefix/games/vantrell" --set-up-only
check "links_point_to '$work1' '$prefix'" "removed or replaced links were not repaired"
check "ls -d '$work1'/DAT.old-* >/dev/null 2>&1" "a user's own DAT folder was not kept aside"
check "[ \"\$(cat '$work1/vantrell.log')\" = mine ]" "the set-up touched the user's log"

# An upgrade that moves the data: the links follow the new installation.
prefix2=$tmp/opt/vantrell
install_to "$prefix2"
HOME=$tmp/home1 "$prefix2/games/vantrell" --set-up-only
check "links_point_to '$work1' '$prefix2'" "links still point at the old data after an upgrade"

# A user set up by the launcher of before, which lived in bin/ and linked the
# data as it found it from there: their links still reach the data and are
# left as they are, and so is the game they saved.
home3=$tmp/home3
work3=$home3/.local/share/vantrell
mkdir -p "$work3"
for folder in images sounds DAT; do ln -s "$prefix/share/games/vantrell/$folder" "$work3/$folder"; done
echo "saved" >"$work3/vantrell.sav"
old_links=$(ls -l --time-style=+%s.%N "$work3" | grep -v '^total')
HOME=$home3 "$prefix/games/vantrell" --set-up-only
check "[ -f '$work3/images/Title.jpg' ] && [ -f '$work3/DAT/ships.dat' ]" "old links do not reach the data"
# The icons folder came later: its link is added beside the old ones.
check "[ -f '$work3/icons/vantrell.bmp' ]" "the icons link was not added to an old set-up"
check "[ \"\$(ls -l --time-style=+%s.%N '$work3' | grep -v -e '^total' -e ' icons -> ')\" = \"\$old_links\" ]" "working old links were made again"
check "[ \"\$(cat '$work3/vantrell.sav')\" = saved ]" "the set-up touched the saved game"
# Links into an installation that is gone (removed before the new one came)
# are made again.
for folder in images sounds DAT; do ln -sfn "$tmp/gone/share/games/vantrell/$folder" "$work3/$folder"; done
HOME=$home3 "$prefix/games/vantrell" --set-up-only
check "links_point_to '$work3' '$prefix'" "links into a removed installation were not repaired"

# Nothing was written into the installed tree by any of the launchers.
if [ "$(listing "$prefix")" != "$before" ]; then
  fail "the installed tree changed: $(diff <(echo "$before") <(listing "$prefix") | head -n 5)"
fi

# Without a display the launcher says so plainly and starts nothing.
set +e
out=$(env -u DISPLAY HOME=$tmp/home1 "$prefix/games/vantrell" 2>&1)
code=$?
set -e
check "[ $code -eq 2 ]" "no display: exit $code, not 2"
if ! grep -q 'needs an X display' <<<"$out"; then fail "no display: message missing: $out"; fi

# Options reach the game: --help and --version answer even without a display
# (and make no working directory); a wrong value is the game's own answer,
# given before it tries the display it is handed (one that does not exist).
run_launcher() {  # expected exit code, expected first line, launcher arguments...
  local want_code=$1 want_line=$2 out code
  shift 2
  set +e
  out=$(env -u DISPLAY HOME=$tmp/home4 "${launcher_env[@]}" "$prefix/games/vantrell" "$@" 2>&1)
  code=$?
  set -e
  check "[ $code -eq $want_code ]" "launcher $*: exit $code, not $want_code"
  if [ "$(head -n 1 <<<"$out")" != "$want_line" ]; then fail "launcher $*: first line '$(head -n 1 <<<"$out")'"; fi
}
launcher_env=()
run_launcher 0 "Usage: vantrell [OPTION]..." --help
run_launcher 0 "Vantrell 1.2.0" --version
check "[ ! -e '$tmp/home4' ]" "--help or --version made a working directory"
launcher_env=(DISPLAY=:97)
run_launcher 2 "vantrell: option '--scale': '9' is not a whole number from 1 to 4" --scale 9
run_launcher 2 "vantrell: --fullscreen and --window cannot be given together" --fullscreen --window
check "[ ! -e '$tmp/home4/.local/share/vantrell/vantrell.log' ]" "a refused option still started the game"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install tree: all checks passed"
