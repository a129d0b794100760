#!/usr/bin/env bash
# Builds the phone library as a phone project configures it (no SDL2, no tests, no tools: the
# pictures decoded by libdeflate alone) and plays it through the real-JVM tests of the normal
# build, which must exist (make test):
#   scripts/check-phone-build.sh [BUILD_DIR]     (default: build; the library in build-phone)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
phone=${PHONE_BUILD:-build-phone}
jobs=$(scripts/build-jobs.sh)

cmake -S . -B "$phone" -DSTAGE_BUILD_SDL=OFF -DSTAGE_BUILD_TESTS=OFF -DSTAGE_BUILD_TOOLS=OFF \
  >/dev/null
cmake --build "$phone" --target stablestyle_phone -j "$jobs" >/dev/null
library="$phone/host/android/libstablestyle.so"
if ldd "$library" | grep -qi sdl; then
  echo "check-phone-build: $library links SDL" >&2
  exit 1
fi
STABLESTYLE_PHONE_LIBRARY_DIR="$PWD/$phone/host/android" "$build/tests/jni/jni_tests"
