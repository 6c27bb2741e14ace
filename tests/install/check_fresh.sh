#!/usr/bin/env bash
# A fresh Debian 12 system with nothing but what ./play.sh installs: its
# set-up, build and start of the game work there, and no test tool came in.
# The system is a chroot made with mmdebstrap (no container daemon is
# needed); the game starts offscreen and ends on SIGTERM with status 0.
# Usage: check_fresh.sh SOURCE-DIR
# Skips (77) where no such system can be made: not root, no mmdebstrap, or
# no way to the Debian archive.
set -uo pipefail
source=$1
[ "$(id -u)" -eq 0 ] || { echo "SKIP: making a chroot needs root"; exit 77; }
for t in mmdebstrap unshare git; do
  command -v $t > /dev/null || { echo "SKIP: $t is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/tuilerondo-fresh-XXXXXX)
root=$work/root
cleanup() {
  # Nothing stays mounted: the mounts live in their own namespace.
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

if ! mmdebstrap --variant=apt --mode=root bookworm "$root" "deb http://deb.debian.org/debian bookworm main" \
     > "$work/mmdebstrap.log" 2>&1; then
  tail -n 20 "$work/mmdebstrap.log"
  echo "SKIP: no Debian 12 system could be made here (is the archive reachable?)"
  exit 77
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The working tree as a clone has it (committed or not, ignored files and
# build folders left out).
mkdir "$root/src"
(cd "$source" && git ls-files -z -co --exclude-standard | xargs -0 -I{} cp --parents -P {} "$root/src/") ||
  fail "cannot copy the sources"

# Everything below runs inside the new system, with its own /proc and /dev.
inside() {
  unshare --mount --fork bash -c '
    mount -t proc proc "$1/proc" && mount --rbind /dev "$1/dev" && shift && exec chroot "$@"' _ "$root" "$root" "$@"
}

cat > "$root/src/essai.sh" <<'IN'
set -uo pipefail
cd /src
export DEBIAN_FRONTEND=noninteractive QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=/tmp/config
# The build with the jobs the machine can spare, the game started as a
# player does; once its settings file is there it runs, and SIGTERM ends it.
TUILERONDO_JOBS=${TUILERONDO_JOBS:-6} ./play.sh --mute > /tmp/play.log 2>&1 &
pid=$!
for i in $(seq 1 3600); do
  [ -e /tmp/config/Quintavell/TUILROND.ini ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.5
done
if [ ! -e /tmp/config/Quintavell/TUILROND.ini ]; then
  tail -n 40 /tmp/play.log; echo "FAIL: ./play.sh did not build and start the game"; exit 1
fi
kill -TERM $pid
wait $pid
code=$?
[ $code -eq 0 ] || { tail -n 20 /tmp/play.log; echo "FAIL: the game ended with status $code on SIGTERM"; exit 1; }
# The menu bar's default face is a sans-serif one, not the only face left.
face=$(fc-match sans-serif 2>/dev/null)
case $face in *Mono*|*mono*|"") echo "FAIL: the sans-serif face is '$face'"; exit 1 ;; esac
echo "the game built and ran; sans-serif is $face"
IN
inside bash /src/essai.sh || fail "the fresh system could not build and play"

# None of the test set came in with the player's set.
tests=$(sed -n '/^test_packages=(/,/^)/p' "$source/scripts/setup.sh" | sed '1d;$d' | tr -s ' \n' '\n\n' | grep .)
[ -n "$tests" ] || fail "no test packages listed in scripts/setup.sh"
installed=()
for p in $tests; do
  inside dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && installed+=("$p")
done
[ ${#installed[@]} -eq 0 ] || fail "./play.sh installed test tools: ${installed[*]}"
echo "a fresh system with ./play.sh's packages only builds and starts the game"
