#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) and cppcheck over the program's
# own sources, the ones the game, the layer and the tools are built from, and
# fails on any finding. The tests and benchmarks are left out: their
# framework's macros are not ours to change.
# Usage: scripts/lint.sh [BUILD-DIR]   (a configured build, default build:
# clang-tidy reads its compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint.sh: no $build/compile_commands.json; configure the build first" >&2
  exit 2
fi
for outil in clang-tidy cppcheck clang-format; do
  command -v $outil >/dev/null || { echo "lint.sh: $outil not found (scripts/setup.sh installs it)" >&2; exit 2; }
done
mapfile -t sources < <(git ls-files 'engine/*.cpp' 'game/*.cpp' 'playfield/*.cpp' 'score/*.cpp' \
  'mainwin/*.cpp' 'dialogs/*.cpp' 'layer/*.cpp' 'resources/*.cpp' 'tools/*.cpp' 'packaging/*.cpp')
jobs=${TUILERONDO_LINT_JOBS:-$(nproc)}
status=0

echo "== clang-tidy: ${#sources[@]} files"
sortie=$(printf '%s\n' "${sources[@]}" |
  xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null) || status=1
if grep -q -E '(warning|error):' <<<"$sortie"; then
  echo "$sortie"
  status=1
fi

# Findings of every kind but style; the Qt library file tells it Qt's macros.
echo "== cppcheck: ${#sources[@]} files"
cppcheck --std=c++20 --language=c++ --library=qt -I . --enable=warning,performance,portability \
  --inline-suppr --suppress=missingIncludeSystem --quiet -j "$jobs" --error-exitcode=1 \
  --template='{file}:{line}: {severity}: {message} [{id}]' "${sources[@]}" || status=1

# File-local names live in an anonymous namespace, never behind "static" at
# file scope (docs/conventions.md).
echo "== file-local names"
if grep -n -H -E '^static[[:space:]]' "${sources[@]}"; then
  echo "lint: a file-local name is declared static; put it in the file's anonymous namespace"
  status=1
fi

# Every source laid out by .clang-format (scripts/format.sh applies it).
echo "== layout"
if ! bash scripts/format.sh --check; then
  echo "lint: these files differ from .clang-format's layout; run scripts/format.sh"
  status=1
fi

[ $status -eq 0 ] && echo "lint: no finding"
exit $status
