#!/usr/bin/env bash
# Builds one fuzz target with clang++ and libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time from its corpus
# kept here. Fails on any finding; prints the executions made. The seed is
# fixed (TUILERONDO_FUZZ_SEED, default 1; 0 draws one), so a test run makes
# the same inputs wherever it runs and a finding shows again until it is
# mended; longer runs with other seeds are for looking further.
# Usage: fuzz_cible.sh NAME SOURCE_DIR WORK_DIR SECONDS CORPUS -- SOURCES AND FLAGS...
# Exits 77 (skipped) when clang++ or libFuzzer is not there.
set -u
nom=$1 src=$2 work=$3 secondes=$4 corpus=$5
shift 5
# A quick run of the whole suite (TUILERONDO_QUICK=1) fuzzes a few seconds.
[ "${TUILERONDO_QUICK:-0}" = 1 ] && secondes=5
[ "${1:-}" = "--" ] && shift
cxx=${CLANGXX:-clang++}
mkdir -p "$work"
if ! command -v "$cxx" >/dev/null; then
  echo "no $cxx: the fuzz target $nom is not built"
  exit 77
fi
cd "$src"
if ! "$cxx" -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
     -I "$src" "$@" -o "$work/$nom" 2> "$work/$nom-build.log"; then
  cat "$work/$nom-build.log"
  if grep -q -E "libclang_rt.fuzzer|cannot find -l|unsupported option" "$work/$nom-build.log"; then
    echo "libFuzzer is not installed: the fuzz target $nom is not built"
    exit 77
  fi
  echo "FAIL: the fuzz target $nom does not build"
  exit 1
fi
# New inputs go to a scratch copy; the corpus kept in the repository stays small.
rm -rf "$work/$nom-corpus" "$work/$nom-crash-"*
mkdir -p "$work/$nom-corpus"
cp "$corpus"/* "$work/$nom-corpus/"
"$work/$nom" -seed="${TUILERONDO_FUZZ_SEED:-1}" -max_total_time="$secondes" -error_exitcode=1 -timeout=10 -max_len=8192 \
  -artifact_prefix="$work/$nom-" -print_final_stats=1 "$work/$nom-corpus" > "$work/$nom.log" 2>&1
rc=$?
grep -E "^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)|ERROR|SUMMARY" "$work/$nom.log"
if [ $rc -ne 0 ]; then
  tail -60 "$work/$nom.log"
  echo "FAIL: the fuzzer found a fault in $nom (inputs in $work)"
  exit 1
fi
echo "fuzzed $nom for $secondes seconds: no finding"
