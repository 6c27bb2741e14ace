#!/usr/bin/env bash
# Prints which folder of the program includes which, from the sources'
# #include "folder/..." lines, with the number of includes behind each edge,
# and fails when the folders include one another in a circle.
# Usage: scripts/graphe_includes.sh [ROOT]   (ROOT defaults to the project)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
folders=(layer resources engine playfield score game dialogs mainwin tools)

present=()
for f in "${folders[@]}"; do [ -d "$root/$f" ] && present+=("$f"); done

# One "from to" line per project include between two different folders.
edges=$(
  for f in "${present[@]}"; do
    find "$root/$f" \( -name '*.h' -o -name '*.cpp' \) -print0 |
      xargs -0 -r grep -h -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' |
      sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' |
      while read -r to; do
        [ "$to" != "$f" ] && [ -d "$root/$to" ] && echo "$f $to"
      done || true
  done
)

echo "$edges" | awk -v list="${present[*]}" '
  NF == 2 { n[$1 " " $2]++; reach[$1, $2] = 1 }
  END {
    k = split(list, node, " ")
    for (e in n) { split(e, p, " "); printf "%-10s -> %-10s (%d)\n", p[1], p[2], n[e] | "sort" }
    close("sort")
    # Transitive closure: reach[a, b] once a includes b through any chain.
    for (m = 1; m <= k; m++)
      for (a = 1; a <= k; a++)
        if ((node[a], node[m]) in reach)
          for (b = 1; b <= k; b++)
            if ((node[m], node[b]) in reach) reach[node[a], node[b]] = 1
    bad = 0
    for (a = 1; a <= k; a++)
      for (b = a + 1; b <= k; b++)
        if ((node[a], node[b]) in reach && (node[b], node[a]) in reach) {
          printf "cycle: %s and %s include each other (through the edges above)\n", node[a], node[b]
          bad = 1
        }
    if (bad) exit 1
    print "no cycle between folders"
  }'
