#!/usr/bin/env bash
# Prints which folder of the program includes which, from the sources'
# #include "folder/..." lines, with the number of includes behind each edge,
# and fails when the folders include one another in a circle, or when the
# modules of one folder do (a module is a .h/.cpp pair, named by its stem).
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

# Fails, naming the pair, when two nodes of the "from to" lines on standard
# input reach each other. $1: the nodes; $2: what to call them in the message.
cycles() {
  awk -v list="$1" -v quoi="$2" '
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
          printf "cycle%s: %s and %s include each other (through the edges above)\n", quoi, node[a], node[b]
          bad = 1
        }
    if (bad) exit 1
    printf "no cycle%s\n", quoi == "" ? " between folders" : quoi
  }'
}

status=0
echo "$edges" | cycles "${present[*]}" "" || status=1

# Within a folder: one "from to" line per include of a module of the same
# folder by another. The folders whose modules are held to it:
inside=(layer resources engine playfield score dialogs tools)
for f in "${inside[@]}"; do
  [ -d "$root/$f" ] || continue
  modules=$(find "$root/$f" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) -printf '%f\n' | sed -E 's/\.(h|cpp)$//' |
    sort -u | tr '\n' ' ')
  [ -n "$modules" ] || continue
  internes=$(
    find "$root/$f" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) | while read -r fichier; do
      de=$(basename "$fichier" | sed -E 's/\.(h|cpp)$//')
      grep -h -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$f/[^/\"]+\.h\"" "$fichier" |
        sed -E "s/.*\"$f\/([^\"]+)\.h\".*/\1/" | while read -r vers; do
          [ "$vers" != "$de" ] && echo "$de $vers"
        done || true
    done
  )
  if ! verdict=$(echo "$internes" | cycles "$modules" " in $f/"); then
    status=1
    echo "$verdict"  # the module edges, then the cycle
  else
    echo "$verdict" | grep -v -- "->" || true
  fi
done
exit $status
