#!/usr/bin/env bash
# Lays out the project's C++ sources by .clang-format.
#   scripts/format.sh            rewrites every tracked .cpp and .h
#   scripts/format.sh FILE...    rewrites those files only
#   scripts/format.sh --check    lists the files whose layout differs, and
#                                fails when there is one; changes nothing
# Aligned tables stay as written between "// clang-format off" and
# "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=${CLANG_FORMAT:-clang-format}
command -v "$fmt" >/dev/null || { echo "format.sh: $fmt not found (scripts/setup.sh installs it)" >&2; exit 2; }
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
# The boundary check's fixtures keep their includes where the check expects them.
if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!tests/boundary/'); fi
status=0
for f in "${files[@]}"; do
  if [ $check = 1 ]; then
    if ! "$fmt" --style=file "$f" | cmp -s - "$f"; then echo "$f"; status=1; fi
  else
    "$fmt" --style=file -i "$f"
  fi
done
exit $status
