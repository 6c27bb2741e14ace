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
# shellcheck source=../support/lanceur.sh
. "$(dirname "$0")/../support/lanceur.sh"
finish() {
  launcher_finish
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }

xvfb_start || fail "Xvfb did not start"
game_start "$work" "$work/cwd" "$exe"

gone() { ! has_window "$1"; }
# No window manager runs: the focus is given to the window itself.
focus() { xdotool windowfocus --sync "$1"; }
# How many windows of the game are shown (the menu's popup is one).
shown() { xdotool search --onlyvisible --pid $game 2> /dev/null | wc -l; }

about=$(wait_window '^About') || { cat "$work/err.log"; fail "no About dialog at start-up"; }
main=$(wait_window '^Tuilerondo$') || fail "no main window"
focus "$about"
xdotool key Return
until_ 60 gone '^About' || fail "Return did not close the About dialog"

focus "$main"
# Once the window has repainted what the dialog covered, the field stays
# still until the serve.
still "$main" || fail "the first level does not wait for the serve"
# The ball's first flight lasts about a second of play: P comes as soon as
# the ball is seen to fly. Each state is waited for, not timed.
xdotool key Right
moving "$main" || fail "the right arrow did not serve"
xdotool key p
still "$main" || fail "P did not pause the game"
xdotool key Left
moving "$main" || fail "the left arrow did not end the pause"

# Game, Quit from the keyboard, through the menu's mnemonics: Q once the
# Game menu is shown.
before=$(shown)
xdotool key alt+g
until_ 60 test "$(shown)" -gt "$before" || fail "Alt+G did not open the Game menu"
xdotool key q
game_end 60
[ "$game_status" = killed ] && fail "Alt+G Q did not end the game"
[ "$game_status" = 0 ] || { cat "$work/err.log"; fail "the game ended with status $game_status"; }
grep -q '^SPEED=1$' "$work/config/Quintavell/TUILROND.ini" 2> /dev/null ||
  fail "the speed was not stored at the end"
grep -q '^BSTSCR0=' "$work/config/Quintavell/TUILROND.ini" || fail "the best scores were not stored"
echo "real X11 keys: start-up, serve, pause, end of pause and Quit all acted"
