#!/usr/bin/env bash
# Builds the level-file reader's fuzz target with clang++ and libFuzzer and
# runs it for a bounded time from the corpus kept here. Fails on any finding.
# Usage: run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS
# Exits 77 (skipped) when clang++ or libFuzzer is not there.
set -u
src=$1
work=$2
secondes=${3:-60}
cxx=${CLANGXX:-clang++}
ici=$src/tests/fuzz
mkdir -p "$work"
if ! command -v "$cxx" >/dev/null; then
  echo "no $cxx: the fuzz target is not built"
  exit 77
fi
if ! "$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
     -I "$src" \
     "$ici/fuzz_lecteur.cpp" "$ici/fuzz_gow.cpp" \
     "$src/layer/fow.cpp" "$src/playfield/cblitdec.cpp" "$src/playfield/mbdecors.cpp" \
     -o "$work/fuzz_lecteur" 2> "$work/build.log"; then
  cat "$work/build.log"
  if grep -q -E "libclang_rt.fuzzer|cannot find -l|unsupported option" "$work/build.log"; then
    echo "libFuzzer is not installed: the fuzz target is not built"
    exit 77
  fi
  echo "FAIL: the fuzz target does not build"
  exit 1
fi
# New inputs go to a scratch copy; the corpus kept in the repository stays small.
rm -rf "$work/corpus" "$work/crash-"*
mkdir -p "$work/corpus"
cp "$ici"/corpus/* "$work/corpus/"
"$work/fuzz_lecteur" -max_total_time="$secondes" -error_exitcode=1 -timeout=10 -max_len=8192 \
  -artifact_prefix="$work/" -print_final_stats=1 "$work/corpus" > "$work/fuzz.log" 2>&1
rc=$?
grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|ERROR|SUMMARY" "$work/fuzz.log"
if [ $rc -ne 0 ]; then
  tail -60 "$work/fuzz.log"
  echo "FAIL: the fuzzer found a fault (inputs in $work)"
  exit 1
fi
echo "fuzzed the level-file reader for $secondes seconds: no finding"
