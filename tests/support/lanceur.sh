# Sourced by the shell tests that start the real program: one Xvfb starter,
# the program started with folders of its own, and waits for what it shows
# (its loop running, a window, its pictures changing or standing still).
# Every wait is for a state, with a generous limit: a loaded machine only
# makes it longer. The test sets $work (its own folder) before it sources
# this file, and calls launcher_finish when it ends.

xvfb=0 game=0

# launcher_finish: ends the program and the server if they still run.
launcher_finish() {
  [ "$game" -gt 0 ] && kill -KILL "$game" 2> /dev/null
  [ "$xvfb" -gt 0 ] && kill -TERM "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
  game=0 xvfb=0
}

# until_ SECONDS CHECK...: runs CHECK every 50 ms until it succeeds, for
# SECONDS at most.
until_() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.05
  done
}

# xvfb_start [GEOMETRY]: a private X server on a free display, chosen by the
# server itself (so two tests starting at once never share one); exports
# DISPLAY once it answers.
xvfb_start() {
  local essai
  for essai in 1 2 3; do
    [ "$xvfb" -gt 0 ] && kill -TERM "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
    : > "$work/display"
    # -noreset: a server that resets when its last client (an xdotool call)
    # leaves drops a program still opening its connection.
    Xvfb -displayfd 3 -screen 0 "${1:-800x600x24}" -nolisten tcp -noreset 3> "$work/display" 2>> "$work/xvfb.log" &
    xvfb=$!
    # The number is written with its newline once the server listens.
    until_ 60 xvfb_line_written || continue
    DISPLAY=:$(head -n1 "$work/display")
    export DISPLAY
    # On a loaded machine another server may take the same number at the
    # same moment; then this one never answers, or the one that answers is
    # the other (which may end before the test does), and a new one is
    # started.
    until_ 10 xvfb_answers && return 0
  done
  cat "$work/xvfb.log"
  return 1
}
xvfb_line_written() { [ "$(tail -c1 "$work/display" 2> /dev/null | od -An -c | tr -d ' ')" = '\n' ]; }
xvfb_answers() { kill -0 "$xvfb" 2> /dev/null && xdpyinfo > /dev/null 2>&1 && xvfb_owns; }
# True when our server holds the display's listening socket (Xvfb keeps no
# lock file when it chooses its own number).
xvfb_owns() {
  local inode f
  for inode in $(awk -v p="@/tmp/.X11-unix/X${DISPLAY#:}" '$8 == p { print $7 }' /proc/net/unix); do
    for f in /proc/"$xvfb"/fd/*; do
      [ "$(readlink "$f" 2> /dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

# game_start ROOT DIR EXE ARGS...: starts EXE from folder DIR with its
# settings under ROOT/config, its recorded games under ROOT/data, its HOME
# ROOT/maison and no data folder to search; on $DISPLAY when it is set,
# offscreen otherwise. Its output goes to ROOT/out.log and ROOT/err.log;
# $game is its process.
game_start() {
  local root=$1 dir=$2 exe=$3 platform=offscreen
  shift 3
  [ -n "${DISPLAY:-}" ] && platform=xcb
  mkdir -p "$root/config" "$root/maison" "$dir"
  (
    cd "$dir" &&
      QT_QPA_PLATFORM=$platform XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
        XDG_DATA_DIRS="$root/nulle-part" HOME="$root/maison" exec "$exe" "$@"
  ) > "$root/out.log" 2> "$root/err.log" &
  game=$!
}

game_alive() { kill -0 "$game" 2> /dev/null; }

# game_ready ROOT: waits until a game started with --test-ready says its
# loop runs, or has ended; fails when it ended first.
game_ready() {
  until_ 180 eval "grep -q -x 'tuilerondo: ready' '$1/out.log' || ! game_alive"
  grep -q -x 'tuilerondo: ready' "$1/out.log"
}

# game_end SECONDS: waits for the game's end and sets $game_status to its
# exit status ("killed" when it was still there after SECONDS and had to be
# killed). Not to be called in a subshell: the game is this shell's child.
game_end() {
  game_status=0
  if ! until_ "$1" eval '! game_alive'; then
    kill -KILL "$game" 2> /dev/null
    game_status=killed
  fi
  local code=0
  wait "$game" 2> /dev/null || code=$?
  [ "$game_status" = killed ] || game_status=$code
  game=0
}

# window TITLE: the id of the game's visible window whose title matches.
window() {
  local id
  id=$(xdotool search --all --onlyvisible --pid "$game" --name "$1" 2> /dev/null | head -n1)
  [ -n "$id" ] && echo "$id"
}
has_window() { game_alive && [ -n "$(window "$1")" ]; }

# wait_window TITLE: waits for that window and prints its id.
wait_window() {
  until_ 180 has_window "$1" || return 1
  window "$1"
}

# shot WINDOW NAME: a screenshot of WINDOW into $work/NAME.png.
shot() { import -window "$1" "$work/$2.png" 2> /dev/null; }
# differ A B: how many pixels differ between two screenshots.
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# moving WINDOW: screenshots again and again until one differs from the
# first, a minute at most.
moving() {
  until_ 60 shot "$1" first || return 1
  until_ 60 eval "shot '$1' next && [ \"\$(differ first next)\" != 0 ]"
}

# still WINDOW: screenshots again and again until the window has stayed the
# same over a second and at least five screenshots, a minute at most.
still() {
  local end=$((SECONDS + 60)) same=0 since
  while [ $SECONDS -lt $end ]; do
    if ! shot "$1" next; then
      sleep 0.05
      continue
    fi
    if [ $same -gt 0 ] && [ "$(differ ref next)" = 0 ]; then
      same=$((same + 1))
      [ $same -ge 5 ] && [ $(($(now_ms) - since)) -ge 1000 ] && return 0
    else
      mv "$work/next.png" "$work/ref.png"
      same=1 since=$(now_ms)
    fi
    sleep 0.05
  done
  return 1
}
