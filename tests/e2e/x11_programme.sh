#!/usr/bin/env bash
# The built game on a private X server, played with real X11 key events:
# Return closes the About dialog of the start, an arrow serves, P pauses and
# an arrow ends the pause, Alt+G Q quits; the game ends with status 0 and
# its settings stored. What the window shows is read with screenshots.
# Every step waits for the state it needs (a minute at most: a loaded
# machine only makes a wait longer), never for a fixed time.
# Skips (77) only when Xvfb is not installed.
# Usage: x11_programme.sh TUILERONDO-EXECUTABLE
set -uo pipefail
exe=$(realpath "$1")
command -v Xvfb > /dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
for t in xdotool import compare; do
  command -v $t > /dev/null || { echo "FAIL: $t is not installed (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d /tmp/tuilerondo-x11-XXXXXX)
xvfb=0 game=0
finish() {
  [ $game -gt 0 ] && kill -KILL $game 2> /dev/null
  [ $xvfb -gt 0 ] && kill -TERM $xvfb 2> /dev/null && wait $xvfb 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A free display, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
# until_ CHECK...: runs CHECK until it succeeds, a minute at most.
until_() {
  local end=$((SECONDS + 60))
  until "$@"; do [ $SECONDS -ge $end ] && return 1; sleep 0.05; done
}
until_ test -s "$work/display"
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n1 "$work/display")

mkdir -p "$work/cwd" "$work/config"
(cd "$work/cwd" && QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" exec "$exe") > "$work/game.log" 2>&1 &
game=$!

# The id of the window whose title matches, waiting for it up to a minute.
window() {
  local id end=$((SECONDS + 60))
  while [ $SECONDS -lt $end ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 $game 2> /dev/null || return 1
    sleep 0.05
  done
  return 1
}
gone() { ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
# No window manager runs: the focus is given to the window itself.
focus() { xdotool windowfocus --sync "$1"; }
# How many windows of the game are shown (the menu's popup is one).
shown() { xdotool search --onlyvisible --pid $game 2> /dev/null | wc -l; }
shot() { import -window "$main" "$work/$1.png" || fail "no screenshot of the main window"; }

# How many pixels differ between two screenshots.
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
# Two screenshots 150 ms apart: "still" or "moving".
motion() {
  shot a; sleep 0.15; shot b
  [ "$(differ a b)" = 0 ] && echo still || echo moving
}
is() { [ "$(motion)" = "$1" ]; }

about=$(window '^About') || { cat "$work/game.log"; fail "no About dialog at start-up"; }
main=$(window '^Tuilerondo$') || fail "no main window"
focus "$about"
xdotool key Return
until_ gone '^About' || fail "Return did not close the About dialog"

focus "$main"
# Once the window has repainted what the dialog covered, the field stays
# still until the serve.
until_ is still && is still && is still || fail "the first level does not wait for the serve"
# The ball's first flight lasts about a second of play: P comes as soon as
# the ball is seen to fly. Each state is waited for, not timed.
xdotool key Right
until_ is moving || fail "the right arrow did not serve"
xdotool key p
until_ is still || fail "P did not pause the game"
xdotool key Left
until_ is moving || fail "the left arrow did not end the pause"

# Game, Quit from the keyboard, through the menu's mnemonics: Q once the
# Game menu is shown.
before=$(shown)
xdotool key alt+g
until_ test "$(shown)" -gt "$before" || fail "Alt+G did not open the Game menu"
xdotool key q
until_ eval '! kill -0 $game 2> /dev/null' || fail "Alt+G Q did not end the game"
wait $game; code=$?; game=0
[ $code = 0 ] || { cat "$work/game.log"; fail "the game ended with status $code"; }
grep -q '^SPEED=1$' "$work/config/Quintavell/TUILROND.ini" 2> /dev/null ||
  fail "the speed was not stored at the end"
grep -q '^BSTSCR0=' "$work/config/Quintavell/TUILROND.ini" || fail "the best scores were not stored"
echo "real X11 keys: start-up, serve, pause, end of pause and Quit all acted"
