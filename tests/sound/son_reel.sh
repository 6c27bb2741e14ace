#!/usr/bin/env bash
# The built game on a private Xvfb, heard through a sound server of the
# test's own, or with none at all.
#
#   son_reel.sh lecture  GAME LEVEL-TOOL
#     A private PulseAudio with a null sink; the sink's monitor is recorded
#     (parec) while the game serves a ball into a row of bricks just above
#     the paddle. The brick's sound must be in the recording within 100 ms
#     of the hit. The same run with --mute must record nothing but silence.
#     Skips (77) only when the sound server cannot start at all.
#   son_reel.sh sans-serveur  GAME LEVEL-TOOL
#     PULSE_SERVER names a socket where nothing listens: the game must
#     start, serve and play as usual, end normally, and say once on
#     standard error that it plays without sound.
#
# Every wait is for a state the test can see (a window, a file's size, the
# ball moving), with a generous limit.
set -uo pipefail
mode=$1
exe=$(realpath "$2")
outil=$(realpath "$3")
for t in Xvfb xdotool import compare xdpyinfo; do
  command -v $t > /dev/null || { echo "FAIL: $t is not installed (scripts/setup.sh installs it)"; exit 1; }
done
if [ "$mode" = lecture ]; then
  for t in pulseaudio parec sox od; do
    command -v $t > /dev/null || { echo "FAIL: $t is not installed (scripts/setup.sh installs it)"; exit 1; }
  done
fi

work=$(mktemp -d /tmp/tuilerondo-son-XXXXXX)
xvfb=0 game=0 serveur=0 enreg=0
finish() {
  [ $game -gt 0 ] && kill -KILL $game 2> /dev/null
  [ $enreg -gt 0 ] && kill -TERM $enreg 2> /dev/null
  [ $serveur -gt 0 ] && kill -TERM $serveur 2> /dev/null && wait $serveur 2> /dev/null
  [ $xvfb -gt 0 ] && kill -TERM $xvfb 2> /dev/null && wait $xvfb 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }
# attend SECONDS COMMAND...: polls every 20 ms until the command succeeds.
attend() {
  local limite=$(( $(date +%s) + $1 )); shift
  until "$@"; do [ "$(date +%s)" -ge $limite ] && return 1; sleep 0.02; done
}

# The tests' one Xvfb starter (it sets xvfb, which finish ends).
# shellcheck source=../support/lanceur.sh
. "$(dirname "$0")/../support/lanceur.sh"
xvfb_start || fail "Xvfb did not start"

# The game in a folder of its own, beside a level file whose bottom row of
# bricks lies just above the served ball: at Normal speed the ball breaks
# it at its 11th pass after the serve, 100 to 110 ms after the arrow key
# (a pass waits 10 ms), and is lost some 300 ms later.
mkdir -p "$work/jeu" "$work/niveaux" "$work/config/Quintavell"
cp "$exe" "$work/jeu/tuilerondo"
{ for _ in $(seq 18); do echo "..................."; done; echo "1111111111111111111"; } > "$work/niveaux/01.txt"
"$outil" build "$work/jeu/VEZODAZO.DEC" "$work/niveaux" > /dev/null || fail "the level tool failed"
printf '[General]\nSPEED=1\n' > "$work/config/Quintavell/TUILROND.ini"

window() {  # window TITLE: the id of the visible window of that title
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n1)
  [ -n "$id" ] && echo "$id"
}
vivant() { kill -0 $game 2> /dev/null; }
a_la_fenetre() { vivant && [ -n "$(window "$1")" ]; }
a_la_fenetre_ou_fini() { ! vivant || [ -n "$(window "$1")" ]; }
focus() { xdotool windowfocus --sync "$1" 2> /dev/null; }
shot() { import -window "$main" "$work/$1.png" 2> /dev/null; }
differ() { compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1; }
bouge() { shot a && shot b && [ "$(differ a b)" != 0 ]; }

# lance LOG ARGS...: starts the game, waits for its About dialog, closes
# it and gives the main window the focus (sets game and main).
lance() {
  local log=$1 x; shift
  (cd "$work" && QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" exec "$work/jeu/tuilerondo" "$@") \
    > "$work/$log.out" 2> "$work/$log.err" &
  game=$!
  attend 60 a_la_fenetre_ou_fini '^About'
  if ! a_la_fenetre '^About'; then
    x="does not answer"
    xdpyinfo > /dev/null 2>&1 && x=answers
    cat "$work/$log.err"
    fail "no About dialog at start-up (the Xvfb $x)"
  fi
  about=$(window '^About')
  main=$(window '^Tuilerondo$') || fail "no main window"
  focus "$about"; xdotool key Return
  attend 30 a_la_fenetre_fermee || fail "Return did not close the About dialog"
  focus "$main" || fail "the main window cannot take the focus"
}
a_la_fenetre_fermee() { [ -z "$(window '^About')" ]; }

# quitte LOG: ends the game as the desktop does at logout (SIGTERM, taken
# as a close request); it must end with status 0, its settings stored.
quitte() {
  kill -TERM $game
  attend 30 fini || fail "the game did not end on SIGTERM"
  wait $game; local code=$?; game=0
  [ $code = 0 ] || { cat "$work/$1.err"; fail "the game ended with status $code"; }
}
fini() { ! vivant; }

if [ "$mode" = sans-serveur ]; then
  export PULSE_SERVER=unix:$work/nulle-part/native
  lance sans
  xdotool key Left
  attend 30 bouge || fail "the arrow did not serve: the game does not play"
  quitte sans
  n=$(grep -c 'sound' "$work/sans.err")
  [ "$n" = 1 ] || { cat "$work/sans.err"; fail "$n lines about the sound on standard error, not one"; }
  grep -q '^SOUND=' "$work/config/Quintavell/TUILROND.ini" && fail "SOUND was stored though M was never pressed"
  echo "no sound server: the game started, served and played, with one line: $(grep sound "$work/sans.err")"
  exit 0
fi

# The private sound server: a null sink whose monitor the test records,
# reached through a socket in a runtime folder of its own.
rt=$work/run
mkdir -m 700 "$rt"
export XDG_RUNTIME_DIR=$rt PULSE_RUNTIME_PATH=$rt PULSE_SERVER=unix:$rt/native
HOME=$work pulseaudio --daemonize=no -n --system=false --exit-idle-time=-1 --use-pid-file=no \
  --disable-shm=yes -L "module-null-sink sink_name=tuilerondo_test rate=48000" \
  -L "module-native-protocol-unix socket=$rt/native auth-anonymous=1" \
  > "$work/pulse.log" 2>&1 &
serveur=$!
pret() { kill -0 $serveur 2> /dev/null && pactl info > /dev/null 2>&1; }
if ! attend 30 pret; then
  cat "$work/pulse.log"
  echo "SKIP: the private sound server did not start"
  exit 77
fi

# joue LOG ARGS...: records the sink while the game serves into the bricks,
# from the start until a second after the arrow; sets cle (the recording's
# sample index when the arrow was sent).
RATE=48000
taille() { stat -c %s "$work/$1.raw" 2> /dev/null || echo 0; }
au_moins() { [ "$(taille "$1")" -ge "$2" ]; }
joue() {
  local log=$1; shift
  parec -d tuilerondo_test.monitor --format=s16le --rate=$RATE --channels=1 --latency-msec=10 \
    --raw > "$work/$log.raw" 2> "$work/$log.parec" &
  enreg=$!
  attend 30 au_moins "$log" 2 || fail "the recording did not start"
  lance "$log" "$@"
  # The serve's own sound, played when the level is set up, must be heard
  # and over (the last 300 ms silent) before the arrow; with --mute there
  # is nothing to wait for.
  if [ "$log" = avec ]; then
    attend 30 entendu_puis_muet "$log" || fail "the level's serve sound was not heard, or never ended"
  fi
  cle=$(( $(taille "$log") / 2 ))
  xdotool key Left
  attend 30 au_moins "$log" $(( (cle + RATE) * 2 )) || fail "the recording stopped"
  quitte "$log"
  kill -TERM $enreg; wait $enreg 2> /dev/null; enreg=0
}
entendu_puis_muet() { [ -n "$(premier_son "$1" 0)" ] && queue_muette "$1"; }
queue_muette() {
  local n=$(( $(taille "$1") / 2 )) queue=$(( RATE * 3 / 10 ))
  [ $n -gt $queue ] || return 1
  [ -z "$(premier_son "$1" $(( n - queue )))" ]
}
# premier_son LOG FROM: offset (in samples, from FROM) of the first sample
# above 1 % of full scale, or nothing.
premier_son() {
  od -An -v -t d2 -w2 -j $(( $2 * 2 )) "$work/$1.raw" |
    awk '{ v = $1 < 0 ? -$1 : $1; if (v > 327) { print NR - 1; exit } }'
}

joue avec
debut=$(premier_son avec $cle)
[ -n "$debut" ] || fail "nothing was heard after the serve"
# The hit comes no sooner than 100 ms after the arrow (ten waits of 10 ms),
# and the recording's sample at the arrow was taken a little before it, so
# this figure is at least the true time from the hit to the sound.
apres=$(( debut * 1000 / RATE - 100 ))
echo "the brick's sound begins $(( debut * 1000 / RATE )) ms after the arrow: at most $apres ms after the hit"
[ $(( debut * 1000 / RATE )) -ge 50 ] || fail "a sound began before the ball could reach the bricks"
[ $apres -le 100 ] || fail "the brick's sound came $apres ms after the hit (more than 100 ms)"

joue muet --mute
crete=$(sox -t raw -r $RATE -e signed -b 16 -c 1 "$work/muet.raw" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
echo "with --mute, the largest sample of the whole recording: $crete"
[ "$crete" = 0.000000 ] || fail "with --mute the recording is not silent (peak $crete)"
grep -q '^SOUND=' "$work/config/Quintavell/TUILROND.ini" && fail "--mute was stored as the player's choice"
echo "real playback: the brick was heard in time, and --mute was silent"
