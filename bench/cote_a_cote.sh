#!/usr/bin/env bash
# Runs two programs the same way, interleaved, and prints the medians of what
# each costs: start to first frame, CPU of the program, of the X server and
# of the sound server while idle and while played, private and resident
# memory, threads, and (for builds of this game, where perf can place
# uprobes) paints and engine passes per second.
#
#   bench/cote_a_cote.sh [options] PROGRAM_A PROGRAM_B
#
#   -r N         measured runs of each program (default 3), after one warm-up
#   -s SECONDS   length of the idle and the play phase (default 10)
#   -a 'ARGS'    arguments given to both programs (for instance '--zoom 2')
#   -e VAR=VALUE an environment variable for both programs (may be repeated)
#   -i NAME=VALUE a line of this game's settings file, for instance SPEED=2
#                (may be repeated; by default the programs start with none)
#   -n           no sound server (PULSE_SERVER points nowhere)
#   -o FILE      keep each run's figures in FILE (a line per run)
#   -t FILE      run nothing: print the table of a FILE kept by -o
#
# Each run starts a private Xvfb (1920 x 1080) and, unless -n, a private
# PulseAudio with a null sink; the programs get empty settings and data
# folders. Idle is the first level waiting for its serve, the About dialog
# closed; play is the ball served again and again with the paddle driven
# left and right by the arrow keys. Runs alternate the order of A and B.
# Needs Xvfb, xdotool, ImageMagick's import, and pulseaudio for the sound;
# the first frame is read by build/bench/premiere_vue when it is built.
set -euo pipefail

runs=3 secondes=10 args="" sans_son=0 garde="" releve=""
envs=() reglages=()
while getopts "r:s:a:e:i:no:t:" o; do
  case $o in
    r) runs=$OPTARG ;;
    s) secondes=$OPTARG ;;
    a) args=$OPTARG ;;
    e) envs+=("$OPTARG") ;;
    i) reglages+=("$OPTARG") ;;
    n) sans_son=1 ;;
    o) garde=$OPTARG ;;
    t) releve=$OPTARG ;;
    *) sed -n '2,24p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 2 ] || { sed -n '2,24p' "$0"; exit 2; }
if [ -n "$releve" ]; then
  [ -r "$releve" ] || { echo "no such file of runs: $releve"; exit 2; }
  progs=("$1" "$2")
else
  progs=("$(readlink -f "$1")" "$(readlink -f "$2")")
  for p in "${progs[@]}"; do [ -x "$p" ] || { echo "not a program: $p"; exit 2; }; done
  for outil in Xvfb xdotool import; do
    command -v "$outil" > /dev/null || { echo "missing: $outil"; exit 2; }
  done
  [ $sans_son = 1 ] || command -v pulseaudio > /dev/null || { echo "missing: pulseaudio (or use -n)"; exit 2; }
fi

tmp=$(mktemp -d /tmp/cote-a-cote-XXXXXX)
xpid="" spid="" gpid=""
nettoie() {
  for p in $gpid $spid $xpid; do kill "$p" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$tmp"
}
trap nettoie EXIT

# CPU time of a process in ns: the scheduler's own count over its threads.
cpuns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ t += $1 } END { printf "%d", t }'; }
# Waits until COMMAND succeeds, checking every 20 ms, for at most SECONDS.
attend() {
  local fin=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -lt $fin ] || return 1; sleep 0.02; done
}

demarre_serveurs() {
  ecran=:$((300 + RANDOM % 400))
  Xvfb "$ecran" -screen 0 1920x1080x24 -nolisten tcp -noreset > /dev/null 2>&1 &
  xpid=$!
  export DISPLAY=$ecran
  attend 20 xdotool getmouselocation > /dev/null 2>&1
  local rt=$tmp/run
  rm -rf "$rt"; mkdir -m 700 "$rt"
  if [ $sans_son = 1 ]; then
    export PULSE_SERVER=unix:$tmp/nulle-part
    spid=""
  else
    export XDG_RUNTIME_DIR=$rt PULSE_RUNTIME_PATH=$rt PULSE_SERVER=unix:$rt/native
    HOME=$tmp pulseaudio --daemonize=no -n --system=false --exit-idle-time=-1 --use-pid-file=no \
      --disable-shm=yes -L "module-null-sink sink_name=mesure rate=48000" \
      -L "module-native-protocol-unix socket=$rt/native auth-anonymous=1" > /dev/null 2>&1 &
    spid=$!
    attend 20 pactl info > /dev/null 2>&1
  fi
}
arrete_serveurs() {
  for p in $spid $xpid; do kill "$p" 2> /dev/null || true; wait "$p" 2> /dev/null || true; done
  spid="" xpid=""
}

# The first frame is drawn when the window holds more than a few colours.
veilleur=$(dirname "$(readlink -f "$0")")/../build/bench/premiere_vue
[ -x "$veilleur" ] || veilleur=""
fenetre() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1; }
image_dessinee() {
  local id; id=$(fenetre '.')
  [ -n "$id" ] && [ "$(import -window "$id" -format '%k' info: 2> /dev/null || echo 0)" -gt 8 ]
}
focalise() {
  local id; id=$(fenetre "$1")
  [ -n "$id" ] && xdotool windowfocus --sync "$id" 2> /dev/null
}

# Counts of uprobe hits over a phase: paints of the game's view and engine
# passes, where perf can place them on this build (root, symbols present).
sondes=0
prepare_sondes() {  # PROGRAM
  sondes=0
  command -v perf > /dev/null || return 0
  perf probe -q -d 'probe_cote:*' > /dev/null 2>&1 || true
  perf probe -q -x "$1" -a 'probe_cote:peint=_ZN6GowVue10paintEventEP11QPaintEvent' > /dev/null 2>&1 &&
    perf probe -q -x "$1" -a 'probe_cote:passe=_Z8SprPassev' > /dev/null 2>&1 && sondes=1
}
compte_sondes() {  # PID SECONDS: prints "paints passes" per second, or "- -"
  if [ $sondes = 1 ]; then
    perf stat -x, -e probe_cote:peint -e probe_cote:passe -p "$1" -o "$tmp/perf.txt" sleep "$2" > /dev/null 2>&1 || true
    awk -F, -v s="$2" '/probe_cote:peint/ { a = $1 } /probe_cote:passe/ { b = $1 }
      END { printf "%.1f %.1f", a / s, b / s }' "$tmp/perf.txt"
  else
    sleep "$2"; echo "- -"
  fi
}

# CPU in % of a core of each of the game, the X server and the sound server
# over a phase; the phase's own work (keys, probes) runs meanwhile.
declare -A debut
mesure_debut() { debut[g]=$(cpuns "$gpid"); debut[x]=$(cpuns "$xpid"); debut[s]=$([ -n "$spid" ] && cpuns "$spid" || echo 0); t0=$(date +%s%N); }
mesure_fin() {
  local t1 g x s; t1=$(date +%s%N)
  g=$(cpuns "$gpid"); x=$(cpuns "$xpid"); s=$([ -n "$spid" ] && cpuns "$spid" || echo 0)
  awk -v d=$((t1 - t0)) -v g=$((g - debut[g])) -v x=$((x - debut[x])) -v s=$((s - debut[s])) \
    'BEGIN { printf "%.3f %.3f %.3f", 100 * g / d, 100 * x / d, 100 * s / d }'
}

# Drives play for SECONDS: serves, then holds each arrow in turn; an arrow
# also serves again after a lost ball.
joue() {
  local fin=$(($(date +%s%N) + $1 * 1000000000)) cle=Left
  while [ "$(date +%s%N)" -lt $fin ]; do
    xdotool keydown $cle; sleep 0.35; xdotool keyup $cle
    [ $cle = Left ] && cle=Right || cle=Left
  done
}

taches() { ls /proc/"$1"/task 2> /dev/null | sort; }

# One run of one program: prints one line of figures.
un_tour() {  # PROGRAM
  local prog=$1 d f demarrage repos jeu freq avant apres nouvelles
  local cfg=$tmp/cfg data=$tmp/data
  rm -rf "$cfg" "$data"; mkdir -p "$cfg/Quintavell" "$data"
  if [ ${#reglages[@]} -gt 0 ]; then
    printf '[General]\n' > "$cfg/Quintavell/TUILROND.ini"
    printf '%s\n' "${reglages[@]}" >> "$cfg/Quintavell/TUILROND.ini"
  fi
  demarre_serveurs
  prepare_sondes "$prog"
  # The first frame: read back every 2 ms by premiere_vue when it is built,
  # else by ImageMagick's import, whose tries take tens of milliseconds.
  local vue=""
  if [ -n "$veilleur" ]; then
    "$veilleur" 30 > "$tmp/vue" 2> /dev/null &
    vue=$!
  fi
  d=$(date +%s%N)
  # shellcheck disable=SC2086
  env "${envs[@]}" XDG_CONFIG_HOME="$cfg" XDG_DATA_HOME="$data" QT_QPA_PLATFORM=xcb "$prog" $args > /dev/null 2>&1 &
  gpid=$!
  if [ -n "$vue" ]; then
    wait "$vue" && f=$(cat "$tmp/vue") || f=$(date +%s%N)
  else
    attend 30 image_dessinee || true
    f=$(date +%s%N)
  fi
  demarrage=$(((f - d) / 1000000))
  attend 10 focalise '^About' && xdotool key Return
  sleep 1
  focalise '.' || true
  mesure_debut; sleep "$secondes"; repos=$(mesure_fin)
  avant=$(taches "$gpid")
  xdotool key Left
  mesure_debut
  joue "$secondes" &
  local jpid=$!
  freq=$(compte_sondes "$gpid" "$secondes")
  wait $jpid || true
  jeu=$(mesure_fin)
  apres=$(taches "$gpid")
  nouvelles=$(comm -13 <(echo "$avant") <(echo "$apres") | grep -c . || true)
  local rss priv nthr
  rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$gpid"/status)
  priv=$(awk '/^Private_(Clean|Dirty)/ { t += $2 } END { print t }' /proc/"$gpid"/smaps_rollup)
  nthr=$(awk '/^Threads/ { print $2 }' /proc/"$gpid"/status)
  kill "$gpid" 2> /dev/null || true; wait "$gpid" 2> /dev/null || true; gpid=""
  arrete_serveurs
  # start_ms idle(g x s) play(g x s) rss_kib private_kib threads new_threads paints/s passes/s
  echo "$demarrage $repos $jeu $rss $priv $nthr $nouvelles $freq"
}

# The runs' figures: the file given with -t, else the one kept with -o
# (started empty), else one of our own.
tours=$tmp/tours.txt
if [ -n "$releve" ]; then
  tours=$releve
elif [ -n "$garde" ]; then
  tours=$garde
  : > "$tours"
fi
for i in $([ -n "$releve" ] || seq 0 "$runs"); do
  ordre=(0 1)
  [ $((i % 2)) = 1 ] && ordre=(1 0)
  for k in "${ordre[@]}"; do
    ligne=$(un_tour "${progs[$k]}")
    [ "$i" = 0 ] && continue  # the warm-up
    echo "$k $ligne" >> "$tours"
    echo "run $i, ${progs[$k]}: $ligne" >&2
  done
done

noms=("start to first frame, ms" "idle: program CPU %" "idle: X server CPU %" "idle: sound server CPU %"
  "play: program CPU %" "play: X server CPU %" "play: sound server CPU %" "resident memory, KiB"
  "private memory, KiB" "threads" "threads new in play" "paints per second in play" "engine passes per second in play")
# The median of the numbers on standard input (the middle two's mean for an
# even count), or "-" for none.
milieu() {
  sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
mediane() {  # PROGRAM_INDEX COLUMN
  awk -v k="$1" -v c="$2" '$1 == k && $(c + 1) != "-" { print $(c + 1) }' "$tours" | milieu
}
runs=$(awk '$1 == 0' "$tours" | grep -c . || true)
echo "medians of $runs runs$([ -n "$releve" ] || echo ", ${secondes} s phases"); A = ${progs[0]}, B = ${progs[1]}"
printf '| %s | %s | %s | %s |\n' "figure" "A" "B" "B / A"
printf '|---|---|---|---|\n'
for c in $(seq 1 ${#noms[@]}); do
  a=$(mediane 0 "$c"); b=$(mediane 1 "$c")
  r=$(awk -v a="$a" -v b="$b" 'BEGIN { if (a == "-" || b == "-" || a + 0 == 0) print "-"; else printf "%.2f", b / a }')
  printf '| %s | %s | %s | %s |\n' "${noms[$((c - 1))]}" "$a" "$b" "$r"
done
# Each run's play total (program, X server and sound server in play),
# then the median of those totals, as for every other figure.
total() {  # PROGRAM_INDEX
  awk -v k="$1" '$1 == k { print $6 + $7 + $8 }' "$tours" | milieu
}
a=$(total 0); b=$(total 1)
echo "play, program + X server + sound server: A $a %, B $b % (B / A $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }'))"
