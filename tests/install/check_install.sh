#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a Linux game:
# every file under the prefix where desktops and tools look for it, and the
# installed game started from another folder finds its level file.
# Usage: check_install.sh BUILD-DIR SOURCE-DIR CONFIGURED-DATADIR
set -uo pipefail
build=$1 source=$2 configured=$3
work=$(mktemp -d /tmp/tuilerondo-install-XXXXXX)
# shellcheck source=../support/lanceur.sh
. "$(dirname "$0")/../support/lanceur.sh"
trap 'launcher_finish; rm -rf "$work"' EXIT
prefix=$work/prefix
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1; then
  cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1
fi

# Nothing outside the prefix.
grep -E '^-- (Installing|Up-to-date): ' "$work/install.log" | sed -E 's/^-- [A-Za-z-]+: //' |
  while read -r f; do
    case $f in "$prefix"/*) ;; *) echo "FAIL: installed outside the prefix: $f"; exit 1 ;; esac
  done || status=1

# The game's files where a Linux desktop looks for them.
for f in bin/tuilerondo bin/tuilerondo-levels share/tuilerondo/VEZODAZO.DEC \
         share/applications/com.quintavell.Tuilerondo.desktop \
         share/metainfo/com.quintavell.Tuilerondo.metainfo.xml \
         share/man/man6/tuilerondo.6 share/man/man6/tuilerondo-levels.6; do
  [ -s "$prefix/$f" ] || fail "missing $f"
done
for f in bin/tuilerondo bin/tuilerondo-levels; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done
[ -z "$(find "$prefix" -name '*_tests' -o -name 'bench*' -o -name '*.a')" ] ||
  fail "test programs or libraries installed: $(find "$prefix" -name '*_tests' -o -name '*.a')"

# The icon at each usual size, each picture of its own size.
for n in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${n}x${n}/apps/tuilerondo.png
  if [ ! -s "$icon" ]; then fail "missing ${n}x${n} icon"; continue; fi
  size=$(identify -format '%wx%h' "$icon" 2>/dev/null)
  [ "$size" = "${n}x${n}" ] || fail "${n}x${n} icon is $size"
done

# The desktop entry: valid, in the Game category, naming the installed
# program and icon.
desktop=$prefix/share/applications/com.quintavell.Tuilerondo.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qE '^Categories=(.*;)?Game;' "$desktop" || fail "desktop entry not in the Game category"
exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exe" ] || fail "desktop entry runs '$exe', not installed in bin/"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -s "$prefix/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "desktop entry's icon '$icon' not installed"
appstreamcli validate --no-net "$prefix/share/metainfo/com.quintavell.Tuilerondo.metainfo.xml" > "$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "AppStream metadata does not validate"; }
for m in tuilerondo tuilerondo-levels; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/$m.6" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "manual page $m.6: $out"
done

# The installed level tool reads the installed level file: as many levels
# as the sources have.
"$prefix/bin/tuilerondo-levels" dump "$prefix/share/tuilerondo/VEZODAZO.DEC" "$work/levels" > /dev/null ||
  fail "the installed level tool cannot read the installed level file"
want=$(find "$source/resources/levels" -name '*.txt' | wc -l)
got=$(find "$work/levels" -name '*.txt' 2>/dev/null | wc -l)
[ "$got" = "$want" ] || fail "installed level file has $got levels, the sources $want"

# Starts the installed game offscreen from an empty folder, waits until its
# loop runs (an alert's, when it has no level file), then asks it to end as
# a session's logout does; sets $game_status to its exit status.
run_game() {
  local root=$work/run-$1 DISPLAY=  # offscreen
  game_start "$root" "$root/cwd" "$prefix/bin/tuilerondo" --test-ready
  game_ready "$root"
  kill -TERM "$game" 2> /dev/null
  game_end 60
}

if [ -e "$configured/VEZODAZO.DEC" ]; then
  echo "SKIP the start: $configured/VEZODAZO.DEC exists, so the installed game would find it there"
  [ $status -eq 0 ] && exit 77
  exit $status
fi
run_game found
[ "$game_status" = 0 ] || { cat "$work/run-found/err.log"; fail "installed game started elsewhere: exit status $game_status, 0 expected"; }
grep -q '^SPEED=' "$work/run-found/config/Quintavell/TUILROND.ini" 2>/dev/null ||
  fail "installed game did not store its settings at the end"
# The same game without its level file fails: the check above can tell.
rm "$prefix/share/tuilerondo/VEZODAZO.DEC"
run_game missing
[ "$game_status" != 0 ] || fail "installed game without its level file ended with status 0"

[ $status -eq 0 ] && echo "installed under $prefix: all checks pass"
exit $status
