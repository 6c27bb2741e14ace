#!/usr/bin/env bash
# The side-by-side script's table, from a file of runs whose medians are
# known: each figure's median (an even count of runs takes the middle two's
# mean), its ratio, and the play total of program, X server and sound
# server taken run by run.
#   check_cote_a_cote.sh SCRIPT RUNS_FILE
set -u
sortie=$(bash "$1" -t "$2" A B 2>&1) || { echo "the script failed: $sortie"; exit 1; }
echec=0
for attendu in \
  "medians of 3 runs; A = A, B = B" \
  "| start to first frame, ms | 165 | 282.5 | 1.71 |" \
  "| play: program CPU % | 5.4 | 3.7 | 0.69 |" \
  "| play: sound server CPU % | 0.9 | 3.15 | 3.50 |" \
  "| threads new in play | 4 | 0 | 0.00 |" \
  "play, program + X server + sound server: A 8 %, B 8.1 % (B / A 1.01)"; do
  grep -qxF -- "$attendu" <<< "$sortie" || { echo "missing: $attendu"; echec=1; }
done
[ $echec = 0 ] || { echo "--- the script printed:"; echo "$sortie"; }
exit $echec
