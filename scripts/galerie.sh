#!/usr/bin/env bash
# Draws the README's gallery of levels, docs/levels/NN.png, with the level
# tool's preview at zoom 1. Run it again after changing a level shown there;
# the tests check that each picture is what preview draws of its level.
# Usage: scripts/galerie.sh [BUILD_FOLDER]   (build by default)
set -euo pipefail
cd "$(dirname "$0")/.."
outil=${1:-build}/tools/tuilerondo-levels
mkdir -p docs/levels
rm -f docs/levels/*.png
for n in 01 06 10 13 18 21 24 28; do
  "$outil" preview resources/levels/$n.txt docs/levels/$n.png
done
echo "docs/levels: $(ls docs/levels | wc -l) pictures"
