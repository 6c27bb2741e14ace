#!/usr/bin/env bash
# Prints which folder of the program includes which, from the sources'
# #include "folder/..." lines, with the number of includes behind each edge,
# and fails when the folders include one another in a circle.
# With --within, the same one level down: which module (a .h/.cpp pair) of a
# folder includes which other module of the same folder, failing on a circle
# inside any of the folders named (all of them when none is).
# Usage: scripts/graphe_includes.sh [ROOT]   (ROOT defaults to the project)
#        scripts/graphe_includes.sh --within ROOT [FOLDER...]
set -euo pipefail
within=0
if [ "${1:-}" = --within ]; then
  within=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
folders=(layer resources engine playfield score game dialogs mainwin tools)
if [ $within = 1 ] && [ $# -gt 1 ]; then
  shift
  folders=("$@")
fi

present=()
for f in "${folders[@]}"; do [ -d "$root/$f" ] && present+=("$f"); done

# Every project include of folder f's sources, one "from-file to-path" line.
includes() {
  (cd "$root" && find "$1" \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 -r grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' |
    sed -E 's/^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1 \2/') || true
}

# One "from to" line per edge of the graph asked for: between two different
# folders, or between two modules (a path without its extension) of one folder.
edges=$(
  for f in "${present[@]}"; do
    includes "$f" | while read -r from to; do
      if [ $within = 0 ]; then
        to=${to%%/*}
        [ "$to" != "$f" ] && [ -d "$root/$to" ] && echo "$f $to"
      else
        from=${from%.*} to=${to%.*}
        [ "${to%%/*}" = "$f" ] && [ "$to" != "$from" ] && echo "$from $to"
      fi
    done || true
  done
)

if [ $within = 0 ]; then
  nodes="${present[*]}" what="folders"
else
  nodes=$(awk '{ print $1; print $2 }' <<<"$edges" | sort -u | tr '\n' ' ')
  what="modules of a folder"
fi

echo "$edges" | awk -v list="$nodes" -v what="$what" '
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
    print "no cycle between " what
  }'
