#!/usr/bin/env bash
# The threads of the real program stay the same while a game is played: none
# is started or stopped from the serve on (a thread made and ended in play
# costs its creation every time, and a pool that comes and goes shows that
# something of ours or of a library works off its own threads). Played on a
# private Xvfb, with a private sound server where pulseaudio exists, so that
# the sounds of play are asked for too.
#   bench/fils_en_jeu.sh GAME
set -euo pipefail
jeu=$(readlink -f "$1")
for t in Xvfb xdotool xdpyinfo; do
  command -v "$t" > /dev/null || { echo "SKIP: $t is missing"; exit 77; }
done
work=$(mktemp -d /tmp/tuilerondo-fils-XXXXXX)
# shellcheck source=../tests/support/lanceur.sh
. "$(dirname "$0")/../tests/support/lanceur.sh"
spid=""
fin() {
  launcher_finish
  [ -n "$spid" ] && kill "$spid" 2> /dev/null && wait "$spid" 2> /dev/null
  rm -rf "$work"
}
trap fin EXIT
xvfb_start 1280x1024x24 || { echo "SKIP: Xvfb did not start"; exit 77; }

rt=$work/run
mkdir -m 700 "$rt"
export XDG_RUNTIME_DIR=$rt PULSE_RUNTIME_PATH=$rt PULSE_SERVER=unix:$rt/native
if command -v pulseaudio > /dev/null; then
  HOME=$work pulseaudio --daemonize=no -n --system=false --exit-idle-time=-1 --use-pid-file=no \
    --disable-shm=yes -L "module-null-sink sink_name=fils rate=48000" \
    -L "module-native-protocol-unix socket=$rt/native auth-anonymous=1" > "$work/pulse.log" 2>&1 &
  spid=$!
  until_ 30 eval 'pactl info > /dev/null 2>&1' || echo "no private sound server: played without sound"
fi

game_start "$work" "$work/cwd" "$jeu"
gpid=$game
focalise() { local id; id=$(window "$1") && xdotool windowfocus --sync "$id" 2> /dev/null; }
until_ 60 focalise '^About' || { cat "$work/err.log"; echo "FAIL: no About dialog"; exit 1; }
xdotool key Return
until_ 30 focalise '^Tuilerondo$' || { echo "FAIL: the main window does not take the focus"; exit 1; }
taches() { ls /proc/"$gpid"/task | sort; }

# At the automatic zoom the program puts its frames through the socket, not
# through a segment shared with the X server (which would make it wait for
# the server at every frame).
if grep -E -q 'memfd:xorg|SYSV' /proc/"$gpid"/maps; then
  echo "FAIL: the frames go through shared memory at the automatic zoom"
  exit 1
fi

# The serve, then the paddle driven both ways (an arrow also serves again
# after a lost ball), 40 key changes in all, full screen for a third of
# them; the threads are listed after each and compared with those of the
# first level waiting for its serve.
avant=$(taches)
cle=Left
for i in $(seq 40); do
  xdotool keydown $cle
  sleep 0.25
  xdotool keyup $cle
  [ $cle = Left ] && cle=Right || cle=Left
  # Full screen in the middle of play and back: the field stretched and
  # framed, and the whole window repainted twice.
  if [ "$i" = 14 ] || [ "$i" = 28 ]; then xdotool key F11; sleep 0.5; fi
  maintenant=$(taches)
  if [ "$maintenant" != "$avant" ]; then
    echo "FAIL: the threads changed during play, after $i key changes"
    echo "before: $(echo $avant)"
    echo "now:    $(echo $maintenant)"
    for t in $(comm -3 <(echo "$avant") <(echo "$maintenant")); do
      echo "  $t: $(cat /proc/"$gpid"/task/"$t"/comm 2> /dev/null || echo gone)"
    done
    exit 1
  fi
done
echo "the same $(echo "$avant" | wc -l) threads through 40 key changes of play: $(cat /proc/"$gpid"/task/*/comm | tr '\n' ' ')"
