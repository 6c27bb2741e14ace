#!/usr/bin/env bash
# Runs a check on a fixture that breaks it and passes only when the check
# fails (status 1) and names every planted fault: a check that fails for any
# other reason, a broken script included, fails this test.
# Usage: check_fixture.sh [--option OPTION] SCRIPT FIXTURE EXPECTED-LINE...
#   (OPTION is given to SCRIPT before the fixture)
set -u
options=()
if [ "$1" = --option ]; then
  options=("$2")
  shift 2
fi
script=$1 fixture=$2
shift 2
out=$(bash "$script" "${options[@]}" "$fixture" 2>&1)
status=$?
echo "$out"
if [ $status -ne 1 ]; then
  echo "FAIL: expected status 1, got $status"
  exit 1
fi
for attendu in "$@"; do
  if ! grep -q -F -- "$attendu" <<<"$out"; then
    echo "FAIL: the output does not name: $attendu"
    exit 1
  fi
done
echo "the check failed for the planted faults"
