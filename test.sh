#!/usr/bin/env bash
# Sets up what is missing (the test tools too), builds everything with
# warnings as errors and runs every test (the include graph between folders
# among them) and the two
# static checkers; then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer, and again with ThreadSanitizer, each time running
# every test. TUILERONDO_QUICK=1 stops after
# the first run and fuzzes each target a few seconds.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh --tests
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

run() {  # run DIR CMAKE-OPTIONS... -- CTEST-OPTIONS...
  local dir=$1; shift
  local cmake_opts=() ctest_opts=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_opts+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  ctest_opts=("$@")
  echo "== $dir"
  # Tests and benchmarks on, whatever ./play.sh left in the folder's cache.
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUILERONDO_WERROR=ON -DTUILERONDO_TESTS=ON \
    -DTUILERONDO_BENCHMARKS=ON "${cmake_opts[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 900 "${ctest_opts[@]}"
}

run build
# clang-tidy and cppcheck over the program's sources, on the plain build's
# compile commands; a finding fails the run.
bash scripts/lint.sh build
[ "${TUILERONDO_QUICK:-0}" = 1 ] && exit 0

# Findings stop the test that made them; the suppression files say why each
# entry is there.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:suppressions=$PWD/tests/sanitizers/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
run build-asan -DTUILERONDO_SANITIZE=address,undefined -DTUILERONDO_BENCHMARKS=OFF -- -LE nosan

# With no session bus, the D-Bus library starts one by forking from the
# thread that asks (SDL's set-up, on the sound thread); under ThreadSanitizer
# such a child can spin for ever before its exec, left behind by the test. A
# bus address that leads nowhere fails at once, without the fork, as a
# missing dbus-launch does in the other builds.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/tuilerondo-tests}"
# Qt and the libraries under it are not built with the sanitizer: their own
# calls into the C library are not checked (tests/sanitizers/tsan.supp says
# why); our code is.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$PWD/tests/sanitizers/tsan.supp"
run build-tsan -DTUILERONDO_SANITIZE=thread -DTUILERONDO_BENCHMARKS=OFF -- -LE nosan
