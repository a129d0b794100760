#!/usr/bin/env bash
# Runs the tests labelled "threaded" (suites whose code runs threads of its own: the curl
# worker, the downloader, the main-thread queue, ...) under ThreadSanitizer, in a build
# directory of their own. A data race or a lock-order problem fails the test that shows it.
#   scripts/check-threads.sh        (TSAN_BUILD sets the directory, TSAN_PROGRAMS the test
#                                    programs to build; the label picks the tests in them)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD:-build-tsan}
programs=${TSAN_PROGRAMS:-engine_tests game_tests}
jobs=$(scripts/build-jobs.sh 2048)

cmake -S . -B "$build" -DSTAGE_THREAD_SANITIZER=ON -DCMAKE_BUILD_TYPE=Debug \
  -DSTAGE_BUILD_BENCH=OFF -DSTAGE_BUILD_SDL=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $programs -j "$jobs"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
ctest --test-dir "$build" -L threaded --output-on-failure -j "$jobs" --no-tests=error
