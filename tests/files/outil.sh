#!/usr/bin/env bash
# The level tool from the command line: dump then build gives the same bytes,
# a failed build leaves the old file as it was, no input crashes it, and a
# table of command lines gives each one's exit status and messages.
# Usage: outil.sh TOOL LEVEL_FILE
set -u
outil=$1
fichier=$(realpath "$2")
case $outil in */*) outil=$(realpath "$outil") ;; esac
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

# The command line, case by case. Each case gives the exit status, what
# standard output and standard error must hold (extended regular
# expressions over the whole stream, \n for a line end; '' for nothing at
# all), and a shell test that must hold afterwards. Every command runs under
# a generous timeout, so a command that hangs (on a FIFO, say) fails its
# case instead of the whole run.
cd "$tmp"
mkdir lv num vide mixte boucle plein mauvais2 ref
printf '111\n' > lv/01.txt
printf '..222\n' > lv/02.txt
cp lv/*.txt ref/
for n in 1 2 3 4 5 6 7 8 9 10; do printf '%s\n' "$(printf '3%.0s' $(seq $n))" > num/$n.txt; done
printf 'Q\n' > num/9.txt
printf '.Q\n' > num/10.txt
printf '1\n' > mixte/01.txt
printf '2\n' > mixte/A.TXT
printf 'notes\n' > mixte/notes.md
printf '1\n' > boucle/01.txt
ln -s 02.txt boucle/02.txt  # a link to itself: its target cannot be looked up
mkdir ordre
printf '111\nQ\n1\n1\n11111111111111111111\n' > ordre/01.txt
printf '1\n' > plein/01.txt
printf '1\n' > plein/40.txt
cp mauvais/*.txt mauvais2/
mkfifo fifo.txt fifo.DEC
truncate -s 100M grand.DEC
truncate -s 1M grand.txt
cp "$fichier" niveaux.DEC
printf 'x' > fichier_ordinaire

taille() {  # taille PNG WIDTH HEIGHT: the picture's size, from its header
  [ "$(od -An -tu1 -j12 -N12 "$1" | tr -s ' ' ' ' | sed 's/^ //;s/ $//')" = \
    "73 72 68 82 0 0 $(($2 / 256)) $(($2 % 256)) 0 0 $(($3 / 256)) $(($3 % 256))" ]
}

echecs=0
cas() {  # cas WHAT STATUS STDOUT STDERR AFTER ARGS...
  local quoi=$1 statut=$2 sortie=$3 erreurs=$4 apres=$5 rc
  shift 5
  timeout 60 "$outil" "$@" > out 2> err
  rc=$?
  local faux=""
  [ "$rc" -eq "$statut" ] || faux="status $rc, not $statut"
  for flux in out err; do
    local motif=$sortie
    [ $flux = err ] && motif=$erreurs
    if [ -z "$motif" ]; then
      [ -s $flux ] && faux="$faux; std$flux is not empty"
    else
      # Line ends become one control byte on both sides, so that \n in a
      # pattern stands for a line end and ^ and $ for the stream's ends.
      tr '\n' '\001' < $flux | grep -qzE -- "${motif//\\n/$'\001'}" ||
        faux="$faux; std$flux does not match $motif"
    fi
  done
  if [ -n "$apres" ] && ! eval "$apres"; then faux="$faux; afterwards, $apres fails"; fi
  if [ -n "$faux" ]; then
    echo "FAIL: $quoi ($*): $faux"
    echo "--- stdout:"; cat out; echo "--- stderr:"; cat err
    echecs=$((echecs + 1))
  fi
}

usage='usage: tuilerondo-levels build OUT SOURCE'
#   what                                   status stdout  stderr                                           afterwards            command
cas "help on standard output"                 0 "^$usage.*preview.*Exit status" '' '' --help
cas "help wins over anything else"            0 "^$usage" '' '' build --help x
cas "version on standard output"              0 '^tuilerondo-levels [0-9]+\.[0-9]+\n$' '' '' --version
cas "one file's problems in line order"       1 '' '^ordre/01\.txt:2:1: level 1: unknown character .Q.\nordre/01\.txt:5:20: level 1: line of 20 cells' '' check ordre
cas "no command"                              2 '' "no command given.*$usage" '' 
cas "unknown command"                         2 '' "unknown command frob.*$usage" '' frob
cas "unknown option"                          2 '' "unknown option --bogus.*$usage" '' check --bogus lv
cas "an option of another command"            2 '' '--force is an option of dump' '' check --force lv
cas "a zoom out of range"                     2 '' 'zoom 9: the zoom is a whole number from 1 to 8' '' preview --zoom 9 lv/01.txt p.png
cas "build without its sources"               2 '' 'build needs OUT' '' build out.DEC
cas "OUT left out: two levels"                2 '' 'OUT lv/01.txt ends in .txt.*left out' 'cmp lv/01.txt ref/01.txt' build lv/01.txt lv/02.txt
cas "OUT left out: a level and its folder"    2 '' 'OUT lv/01.txt ends in \.txt' 'cmp lv/01.txt ref/01.txt' build lv/01.txt lv
cas "OUT in any case of .txt"                 2 '' 'ends in \.txt' '[ ! -e lv/03.TXT ]' build lv/03.TXT lv
cas "OUT in a source folder"                  2 '' 'OUT lv/lv.DEC lies in the source folder lv' '[ ! -e lv/lv.DEC ]' build lv/lv.DEC lv
cas "OUT is a source"                         2 '' 'OUT niveaux.DEC is one of the sources' "cmp niveaux.DEC '$fichier'" build niveaux.DEC niveaux.DEC
cas "OUT is a folder"                         2 '' 'OUT vide is a folder' '' build vide lv/01.txt
cas "build of two levels"                     0 '' '' '[ -s lv.DEC ]' build lv.DEC lv
cas "check of a good folder"                  0 '^2 levels, no problem\n$' '' '' check lv
cas "check of a level file"                   0 '^32 levels, no problem\n$' '' '' check niveaux.DEC
cas "check finds no level"                    1 '' 'vide: warning: no .txt level in this folder.*no level to check' '' check vide
cas "a missing source: the system's reason"   2 '' '^manque\.txt: cannot read: No such file or directory' '' check manque.txt
cas "a FIFO level is refused at once"         2 '' '^fifo\.txt: cannot read: not a regular file' '' check fifo.txt
cas "a FIFO level file is refused at once"    2 '' '^fifo\.DEC: cannot read: not a regular file' '' check fifo.DEC
cas "a FIFO for build"                        2 '' 'fifo\.txt: cannot read: not a regular file.*out\.DEC: not written' '[ ! -e out.DEC ]' build out.DEC fifo.txt
cas "a FIFO for dump"                         2 '' 'fifo\.DEC: cannot read: not a regular file' '[ ! -e rien ]' dump fifo.DEC rien
cas "a device is no level file"               2 '' '^/dev/zero: cannot read: not a regular file' '' check /dev/zero
cas "a huge level file"                       2 '' 'grand\.DEC: cannot read: larger than 33554432 bytes' '' check grand.DEC
cas "a huge level"                            2 '' 'grand\.txt: cannot read: larger than 65536 bytes' '' check grand.txt
cas "a symlink loop: check names it, goes on" 2 '' '^boucle/02\.txt: cannot read: Too many levels of symbolic links\n1 level read, 1 file that cannot be read' '' check boucle
cas "a symlink loop: build writes nothing"    2 '' 'boucle/02\.txt: cannot read: Too many levels.*out\.DEC: not written' '[ ! -e out.DEC ]' build out.DEC boucle
cas "other files of a folder are named"       0 '^1 level, no problem\n$' 'mixte/A\.TXT: warning: skipped: only \.txt files are levels\nmixte/notes\.md: warning: skipped' '' check mixte
cas "files in the order of their numbers"     1 '' '^num/9\.txt:1:1: level 9: unknown character .Q.\nnum/10\.txt:1:2: level 10: unknown character .Q.\n10 levels, 2 problems\n$' '' check num
cas "a problem's place, editor style"         1 '' "^mauvais2/02\.txt:1:2: level 2: unknown character 'Q'\n" '' check mauvais2
cas "dump into a folder holding levels"       1 '' 'plein: already holds levels, not dumped \(--force removes them first\): 01\.txt 40\.txt' '[ -e plein/40.txt ] && [ ! -e plein/02.txt ]' dump niveaux.DEC plein
cas "dump --force empties them first"         0 '' '' '[ ! -e plein/40.txt ] && [ -e plein/32.txt ] && [ $(ls plein | wc -l) -eq 32 ]' dump --force niveaux.DEC plein
cas "dump onto a file"                        2 '' 'fichier_ordinaire: cannot make this folder' '' dump niveaux.DEC fichier_ordinaire
cas "preview of a text level"                 0 '' '' 'taille p.png 380 384' preview lv/01.txt p.png
cas "preview of a level file's level, zoom 3" 0 '' '' 'taille p3.png 1140 1152' preview --zoom 3 niveaux.DEC 32 p3.png
cas "preview, zoom given as --zoom=2"         0 '' '' 'taille p2.png 760 768' preview --zoom=2 lv/02.txt p2.png
cas "preview of a level the file lacks"       1 '' '^niveaux\.DEC: no level 33: the file holds 32\n$' '[ ! -e p33.png ]' preview niveaux.DEC 33 p33.png
cas "preview of a level file without number"  2 '' 'give the number of the level' '' preview niveaux.DEC p.png
cas "preview of a text level with a number"   2 '' 'a \.txt level takes no level number' '' preview lv/01.txt 1 p.png
cas "preview into no .png"                    2 '' 'must end in \.png' '[ ! -e lv/02.txt.bak ]' preview lv/01.txt lv/02.txt
cas "preview of a level with a problem"       1 '' "^mauvais2/02\.txt:1:2: level 1: unknown character 'Q'" 'taille q.png 380 384' preview mauvais2/02.txt q.png
if [ "$(id -u)" -ne 0 ]; then
  # Root enters any folder: this case holds only for other users.
  mkdir ferme perm && printf '1\n' > ferme/01.txt && ln -s ../ferme/01.txt perm/01.txt && chmod 000 ferme
  cas "a level behind a folder one cannot enter" 2 '' '^perm/01\.txt: cannot read: Permission denied' '' check perm
  chmod 755 ferme
fi
[ "$echecs" -eq 0 ] || echec "$echecs command-line cases failed"
echo "level tool fine"
