#!/usr/bin/env bash
# Builds one target of the build tree that must not compile, and passes only
# when the build fails with the expected compiler message: a target that
# builds, or that fails for any other reason, fails this test.
# Usage: check_build_fails.sh BUILD-DIR TARGET EXPECTED-MESSAGE
set -u
bin=$1 target=$2 attendu=$3
out=$(cmake --build "$bin" --target "$target" 2>&1)
status=$?
echo "$out" | tail -n 20
if [ $status -eq 0 ]; then
  echo "FAIL: $target compiled"
  exit 1
fi
if ! grep -q -F -- "$attendu" <<<"$out"; then
  echo "FAIL: the build failed without: $attendu"
  exit 1
fi
echo "the build failed as it must: $attendu"
