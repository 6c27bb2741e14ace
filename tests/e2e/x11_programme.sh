#!/usr/bin/env bash
# The built game on a private X server, played with real X11 key events:
# Return closes the About dialog of the start, an arrow serves, P pauses and
# an arrow ends the pause, Alt+G Q quits; the game ends with status 0 and
# its settings stored. What the window shows is read with screenshots.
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
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=:$(head -n1 "$work/display")

mkdir -p "$work/cwd" "$work/config"
(cd "$work/cwd" && QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" exec "$exe") > "$work/game.log" 2>&1 &
game=$!

# The id of the window whose title matches, waiting for it up to 10 s.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 $game 2> /dev/null || return 1
    sleep 0.1
  done
  return 1
}
# No window manager runs: the focus is given to the window itself.
focus() { xdotool windowfocus --sync "$1" && sleep 0.2; }
shot() { import -window "$main" "$work/$1.png" || fail "no screenshot of the main window"; }

# How many pixels differ between two screenshots.
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
# Two screenshots 150 ms apart: "still" or "moving".
motion() {
  shot a; sleep 0.15; shot b
  [ "$(differ a b)" = 0 ] && echo still || echo moving
}

about=$(window '^About') || { cat "$work/game.log"; fail "no About dialog at start-up"; }
main=$(window '^Tuilerondo$') || fail "no main window"
focus "$about"
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^About' > /dev/null && fail "Return did not close the About dialog"

focus "$main"
[ "$(motion)" = still ] || fail "the first level does not wait for the serve"
# The ball's first flight lasts about a second: the checks up to the end
# of the pause fit in it.
xdotool keydown Right; sleep 0.05; xdotool keyup Right
[ "$(motion)" = moving ] || fail "the right arrow did not serve"
xdotool key p
sleep 0.05
[ "$(motion)" = still ] || fail "P did not pause the game"
xdotool keydown Left; sleep 0.05; xdotool keyup Left
[ "$(motion)" = moving ] || fail "the left arrow did not end the pause"

# Game, Quit from the keyboard, through the menu's mnemonics.
xdotool key alt+g
sleep 0.3
xdotool key q
for _ in $(seq 50); do kill -0 $game 2> /dev/null || break; sleep 0.1; done
kill -0 $game 2> /dev/null && fail "Alt+G Q did not end the game"
wait $game; code=$?; game=0
[ $code = 0 ] || { cat "$work/game.log"; fail "the game ended with status $code"; }
grep -q '^SPEED=1$' "$work/config/Quintavell/TUILROND.ini" 2> /dev/null ||
  fail "the speed was not stored at the end"
grep -q '^BSTSCR0=' "$work/config/Quintavell/TUILROND.ini" || fail "the best scores were not stored"
echo "real X11 keys: start-up, serve, pause, end of pause and Quit all acted"
