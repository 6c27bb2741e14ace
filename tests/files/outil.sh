#!/usr/bin/env bash
# The level tool from the command line: dump then build gives the same bytes,
# a failed build leaves the old file as it was, and no input crashes it.
# Usage: outil.sh TOOL LEVEL_FILE
set -u
outil=$1
fichier=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echec() { echo "FAIL: $*"; exit 1; }

"$outil" dump "$fichier" "$tmp/textes" || echec "dump of $fichier"
"$outil" build "$tmp/copie.DEC" "$tmp/textes" || echec "build of the dump"
cmp "$fichier" "$tmp/copie.DEC" || echec "dump then build changed the bytes"

# A build that fails writes nothing, not even a part of the file.
mkdir "$tmp/mauvais"
printf '111\n' > "$tmp/mauvais/01.txt"
printf '1Q1\n' > "$tmp/mauvais/02.txt"
cp "$fichier" "$tmp/ancien.DEC"
"$outil" build "$tmp/ancien.DEC" "$tmp/mauvais" 2> "$tmp/messages"
[ $? -eq 1 ] || echec "a build with a bad level did not fail"
grep -q "02.txt:1:2: level 2: unknown character 'Q'" "$tmp/messages" ||
  echec "the message does not name the file, level and line: $(cat "$tmp/messages")"
cmp "$fichier" "$tmp/ancien.DEC" || echec "a failed build touched the old file"
[ "$(ls "$tmp" | grep -c 'ancien.DEC.')" -eq 0 ] || echec "a failed build left a temporary file"

# Whatever the bytes, the tool answers and does not crash.
for n in 0 1 35 36 40 100 5000; do
  head -c "$n" /dev/urandom > "$tmp/hasard.DEC"
  for commande in check dump; do
    if [ $commande = dump ]; then "$outil" dump "$tmp/hasard.DEC" "$tmp/d" 2>/dev/null
    else "$outil" check "$tmp/hasard.DEC" 2>/dev/null; fi
    rc=$?
    [ $rc -le 2 ] || echec "$commande of $n random bytes ended with status $rc"
  done
done
"$outil" 2>/dev/null; [ $? -eq 2 ] || echec "no arguments is not a usage error"
echo "level tool fine"
