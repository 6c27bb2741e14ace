#!/usr/bin/env bash
# Whole-process figures of the game on a private Xvfb: CPU use of the game
# and of the X server while the game idles in the serve pause, while it is
# paused and while it plays at each speed, resident memory, the time from
# start to the first drawn frame, and the engine's pass period at Normal
# while the window repaints. Usage: scripts/mesure.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
exe=$PWD/$build/tuilerondo
[ -x "$exe" ] || { echo "no $exe: build first"; exit 1; }
for outil in Xvfb xdotool import strace; do
  command -v "$outil" >/dev/null || { echo "missing: $outil"; exit 1; }
done
tmp=$(mktemp -d /tmp/tuilerondo-mesure-XXXXXX)
ecran=:$((200 + $$ % 50))
Xvfb "$ecran" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid $gpid 2>/dev/null || true; sleep 0.2; rm -rf "$tmp"' EXIT
gpid=
export DISPLAY=$ecran
for i in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# CPU time of a process in nanoseconds: the sum over its threads of the
# scheduler's own count, far finer than the clock ticks of /proc/PID/stat.
cpuns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d", t }'; }
# CPU use of a process over SECONDS, in percent of one core.
cpu() {
  local pid=$1 s=$2 a b
  a=$(cpuns "$pid"); sleep "$s"; b=$(cpuns "$pid")
  awk -v d=$((b - a)) -v s="$s" 'BEGIN { printf "%.2f", 100 * d / 1e9 / s }'
}
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
focalise() {  # focalise NAME: the visible window of that name gets the keys
  local id
  for i in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no window named $1 took the focus within 30 s" >&2
  exit 1
}

# Starts the game with a stored speed (0 Slow, 1 Normal, 2 Turbo); gpid is
# the game's own pid, known at once (the script used to look for the game
# as a child of /usr/bin/time, which a loaded machine had not yet started
# within the 2 s it waited: the stop that followed, "kill" of an empty pid,
# ended the script with status 1).
lance() {
  mkdir -p "$tmp/config/Quintavell"
  printf '[General]\nSPEED=%s\n' "$1" > "$tmp/config/Quintavell/TUILROND.ini"
  XDG_CONFIG_HOME=$tmp/config QT_QPA_PLATFORM=xcb "$exe" > /dev/null 2>&1 &
  gpid=$!
  depart=$(date +%s%N)
}
# The whole run's figures, read just before the stop: peak resident memory
# and CPU time over the run.
bilan() {
  awk '/^VmHWM/ { printf "whole run: peak resident %s KiB", $2 }' "/proc/$gpid/status"
  awk -v t="$(cpuns "$gpid")" -v d="$(($(date +%s%N) - depart))" \
    'BEGIN { printf ", CPU %.2f %% of a core over %.1f s\n", 100 * t / d, d / 1e9 }'
}
arrete() { kill -TERM "$gpid" 2>/dev/null || true; wait "$gpid" 2>/dev/null || true; }

echo "== start to first drawn frame (10 starts)"
for n in $(seq 10); do
  debut=$(date +%s%N)
  lance 1
  # The first frame is drawn when the window shows the level: its picture
  # has the panel's and the bricks' colours, not one plain colour.
  while :; do
    id=$(xdotool search --onlyvisible --name '^Tuilerondo$' 2>/dev/null | head -1 || true)
    if [ -n "$id" ] && [ "$(import -window "$id" -format '%k' info: 2>/dev/null || echo 0)" -gt 8 ]; then break; fi
  done
  fin=$(date +%s%N)
  echo "start $n: $(( (fin - debut) / 1000000 )) ms"
  arrete
done

for vitesse in 0 1 2; do
  nom=$(echo "Slow Normal Turbo" | cut -d' ' -f$((vitesse + 1)))
  echo "== speed $nom"
  lance $vitesse
  focalise '^About'; xdotool key Return    # the About dialog of every start
  sleep 1
  echo "serve pause: game $(cpu "$gpid" 10)% of a core, X server $(cpu "$xpid" 5)%, resident $(rss "$gpid") KiB"
  focalise '^Tuilerondo$'
  xdotool key Left                          # serve; the ball stays in play for about 3 s
  sleep 0.2
  xdotool key p; sleep 0.5                  # the player's pause; the left arrow plays on
  echo "paused: game $(cpu "$gpid" 10)% of a core, X server $(cpu "$xpid" 5)%"
  xdotool key Left; sleep 0.2
  jeu=$(cpu "$gpid" 2.5) ; echo "play: game ${jeu}% of a core"
  xdotool key Left; sleep 4; xdotool key Left; sleep 0.2
  echo "play: X server $(cpu "$xpid" 2.5)% of a core, resident $(rss "$gpid") KiB"
  if [ "$vitesse" = 1 ]; then
    # The engine's pass period: the time between the starts of its waits,
    # seen as the futex waits with a timeout of the thread that makes about
    # a hundred of them a second.
    arrete; lance 1
    focalise '^About'; xdotool key Return; sleep 1
    focalise '^Tuilerondo$'; xdotool key Left; sleep 0.2   # a fresh serve: about 3 s of play
    timeout 2.5 strace -f -ttt -e trace=futex -p "$gpid" -o "$tmp/strace.txt" 2>/dev/null || true
    awk '/FUTEX_WAIT_BITSET/ && /\{tv_sec/ { n[$1]++; t[$1, n[$1]] = $2 }
         END {
           best = ""; for (k in n) if (best == "" || n[k] > n[best]) best = k
           for (i = 2; i <= n[best]; i++) printf "%.3f\n", (t[best, i] - t[best, i - 1]) * 1000
         }' "$tmp/strace.txt" | sort -n > "$tmp/periodes.txt"
    awk '{ p[NR] = $1; if ($1 >= 9 && $1 <= 11) ok++ }
         END { if (NR) printf "engine pass period at Normal: %d passes, %.1f%% within 1 ms of 10 ms, median %.2f ms, 99th percentile %.2f ms\n", NR, 100 * ok / NR, p[int(NR / 2) + 1], p[int(NR * 0.99) + 1] }' "$tmp/periodes.txt"
  fi
  bilan
  arrete
done
