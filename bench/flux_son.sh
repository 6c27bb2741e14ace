#!/usr/bin/env bash
# What one SDL2 output stream costs the sound server and its own process, in
# each state the game's stream takes, at 512 frames a callback (the game's)
# and a few others: a private PulseAudio with a null sink, as
# bench/cote_a_cote.sh starts it, and CPU from the scheduler over 5 s.
#   bench/flux_son.sh [BUILD_DIR]   (default: build)
set -euo pipefail
prog=$(readlink -f "${1:-build}")/bench/flux_son
[ -x "$prog" ] || { echo "not built: $prog"; exit 2; }
command -v pulseaudio > /dev/null || { echo "missing: pulseaudio"; exit 2; }
tmp=$(mktemp -d /tmp/flux-son-XXXXXX)
spid="" ppid_=""
nettoie() {
  for p in $ppid_ $spid; do kill "$p" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$tmp"
}
trap nettoie EXIT
cpuns() { cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ t += $1 } END { printf "%d", t }'; }

rt=$tmp/run
mkdir -m 700 "$rt"
export XDG_RUNTIME_DIR=$rt PULSE_RUNTIME_PATH=$rt PULSE_SERVER=unix:$rt/native
HOME=$tmp pulseaudio --daemonize=no -n --system=false --exit-idle-time=-1 --use-pid-file=no \
  --disable-shm=yes -L "module-null-sink sink_name=mesure rate=48000" \
  -L "module-native-protocol-unix socket=$rt/native auth-anonymous=1" > /dev/null 2>&1 &
spid=$!
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done

echo "| stream | frames | server CPU | client CPU |"
echo "|---|---|---|---|"
for cas in "none 512" "held 512" "playing 512" "held 1024" "playing 1024" "held 2048" "playing 2048"; do
  set -- $cas
  "$prog" "$1" "$2" 8 > "$tmp/pret" &
  ppid_=$!
  for _ in $(seq 100); do grep -q ready "$tmp/pret" && break; sleep 0.05; done
  sleep 1
  s0=$(cpuns $spid) c0=$(cpuns $ppid_) t0=$(date +%s%N)
  sleep 5
  s1=$(cpuns $spid) c1=$(cpuns $ppid_) t1=$(date +%s%N)
  awk -v e="$1" -v f="$2" -v s=$((s1 - s0)) -v c=$((c1 - c0)) -v d=$((t1 - t0)) \
    'BEGIN { printf "| %s | %s | %.2f %% | %.2f %% |\n", e, f, 100 * s / d, 100 * c / d }'
  kill "$ppid_" 2> /dev/null || true
  wait "$ppid_" 2> /dev/null || true
  ppid_=""
done
