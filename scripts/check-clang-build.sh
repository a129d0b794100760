#!/usr/bin/env bash
# Builds the phone library (the engine, the game and the hosts, under the strict warnings) with
# clang, as the NDK's clang compiles it: clang's -Wconversion also stops at implicit sign changes,
# which GCC's lets through.
#   scripts/check-clang-build.sh      (CLANG_BUILD sets the directory; default build-clang)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${CLANG_BUILD:-build-clang}
jobs=$(scripts/build-jobs.sh)
command -v clang++ >/dev/null || { echo "clang++ is missing: run scripts/install-deps.sh" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S . -B "$build" -DSTAGE_BUILD_TESTS=OFF -DSTAGE_BUILD_TOOLS=OFF \
  >/dev/null
cmake --build "$build" --target stablestyle_phone -j "$jobs" >/dev/null
