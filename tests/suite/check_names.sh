#!/usr/bin/env bash
# The suite's test names are the same at every listing: no parameter shown
# as its bytes (which hold heap addresses that change at every build and
# every run), and two listings in a row identical. A name that changes
# breaks "ctest --rerun-failed" and CTest's timing data.
# Usage: check_names.sh BUILD-DIR
set -u
build=$1
a=$(ctest --test-dir "$build" -N 2>&1) || { echo "$a"; echo "FAIL: ctest -N failed"; exit 1; }
b=$(ctest --test-dir "$build" -N 2>&1) || { echo "$b"; echo "FAIL: ctest -N failed"; exit 1; }
status=0
if grep -E -e '-byte object <' -e '0x[0-9a-fA-F]{6,}' <<<"$a"; then
  echo "FAIL: these names show a parameter by its bytes; give its type a PrintTo that prints the case's name"
  status=1
fi
if [ "$a" != "$b" ]; then
  diff <(echo "$a") <(echo "$b")
  echo "FAIL: two listings in a row differ"
  status=1
fi
[ $status -eq 0 ] && echo "no name shows bytes; both listings are the same"
exit $status
