#!/usr/bin/env bash
# Makes the Debian package of a build and checks it as Debian's own checker
# does (no error, no warning), then what that checker does not look at: the
# programs stripped with their debug symbols apart, and the dependencies a
# player's system needs.
# Usage: check_deb.sh BUILD-DIR
set -uo pipefail
build=$1
for t in cpack lintian dpkg-deb readelf; do
  command -v "$t" > /dev/null || { echo "SKIP: $t is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/tuilerondo-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! (cd "$build" && cpack -G DEB -B "$work") > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1
fi
deb=$(ls "$work"/*.deb)

# A finding of either kind fails; the findings are shown.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1
found=$?
grep -v 'running with root privileges' "$work/lintian.log"
[ $found -eq 0 ] || fail "lintian finds errors or warnings"

dpkg-deb -x "$deb" "$work/x"
for p in tuilerondo tuilerondo-levels; do
  exe=$work/x/usr/games/$p
  [ -x "$exe" ] || { fail "usr/games/$p missing"; continue; }
  readelf -S "$exe" | grep -q '\.symtab' && fail "$p is not stripped"
  readelf -S "$exe" | grep -q '\.debug_info' && fail "$p still holds its debug information"
  dbg=$work/debug/$p.debug
  readelf -S "$dbg" 2>/dev/null | grep -q '\.debug_info' || fail "no debug symbols of $p beside the package"
  id_exe=$(readelf -n "$exe" | sed -n 's/.*Build ID: //p')
  id_dbg=$(readelf -n "$dbg" 2>/dev/null | sed -n 's/.*Build ID: //p')
  [ -n "$id_exe" ] && [ "$id_exe" = "$id_dbg" ] || fail "$p's debug symbols are not its own ($id_exe, $id_dbg)"
done
[ -z "$(ls "$work/x/usr/bin" 2>/dev/null)" ] || fail "programs in usr/bin of a games package"

field() { dpkg-deb -f "$deb" "$1"; }
field Depends | grep -qw 'fonts-dejavu-core' || fail "no sans-serif font among the dependencies: $(field Depends)"
field Recommends | grep -qw 'qt6-wayland' || fail "Qt's Wayland plugin not recommended: $(field Recommends)"
case $(field Maintainer) in *@localhost*|"") fail "maintainer address: $(field Maintainer)" ;; esac
# One story in every place: the package's version is the metadata's latest
# release and the changelog's, the entry's comment the metadata's summary,
# the maintainer the metadata's contact.
x=$work/x/usr/share
meta=$x/metainfo/com.quintavell.Tuilerondo.metainfo.xml
publie=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$meta" | head -n1)
journal=$(zcat "$x/doc/tuilerondo/changelog.gz" | sed -n '1s/^tuilerondo (\([^)]*\)).*/\1/p')
[ "$(field Version)" = "$publie" ] && [ "$publie" = "$journal" ] ||
  fail "versions differ: package $(field Version), metadata $publie, changelog $journal"
resume=$(sed -n 's/.*<summary>\(.*\)<\/summary>.*/\1/p' "$meta")
commentaire=$(sed -n 's/^Comment=//p' "$x/applications/com.quintavell.Tuilerondo.desktop")
[ "$resume" = "$commentaire" ] || fail "summary '$resume' but desktop comment '$commentaire'"
contact=$(sed -n 's/.*<update_contact>\(.*\)<\/update_contact>.*/\1/p' "$meta")
case $(field Maintainer) in *"<$contact>") ;; *) fail "maintainer $(field Maintainer), metadata contact $contact" ;; esac
exit $status
