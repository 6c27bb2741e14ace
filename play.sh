#!/usr/bin/env bash
# Sets up what is missing to build and play (not the test tools), builds the
# game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUILERONDO_TESTS=OFF -DTUILERONDO_BENCHMARKS=OFF >/dev/null
cmake --build build -j"${TUILERONDO_JOBS:-$(nproc)}" --target tuilerondo
exec build/tuilerondo "$@"
