#!/usr/bin/env bash
# `make run`: sets up what the game needs and plays it, a line a step (scripts/steps.sh); the
# whole output of each step goes to a log in BUILD/logs, and a step that fails shows its tail.
#   scripts/run-game.sh [BUILD_DIR]     (default: build; JOBS compilers, CMAKE_FLAGS for cmake)
# Steps: the missing packages (scripts/install-deps.sh), cmake, the program, the asset pack,
# the demonstration promotion feed (only what the run needs: no tests). Then the feed is served
# on 127.0.0.1 and the game plays: in a window from the splash when there is a display, else
# headless from launch through every screen, driven by one tour that writes a screenshot of
# each screen and one trace into ./shots. The tour is tests/e2e/whole_game.script (launch to
# the activity selection) followed by the legs scripts/tours/*.leg in the order of their names.
# Each run ends with a one-line summary of its trace (scripts/trace-summary.py).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "${1:-build}"
build="$(cd "${1:-build}" && pwd)"
logs="$build/logs"
jobs=${JOBS:-$("$root/scripts/build-jobs.sh")}
port="${FEED_PORT:-8765}"
base="http://127.0.0.1:$port"
# shellcheck source=scripts/steps.sh
source "$root/scripts/steps.sh"

mkdir -p "$logs"
rm -f "$logs"/*.log
echo "Stable Style: setting up and playing (the logs of every step go to $logs)"

missing=$("$root/scripts/install-deps.sh" --missing)
if [ -n "$missing" ]; then
  step "Installing $(wc -l <<<"$missing") missing packages" "$logs/packages.log" apt \
    "$root/scripts/install-deps.sh"
else
  echo "Packages: everything needed is installed"
fi
# shellcheck disable=SC2086 # CMAKE_FLAGS holds several options
step "Configuring the build" "$logs/configure.log" none cmake -S "$root" -B "$build" ${CMAKE_FLAGS:-}
step "Compiling the program ($jobs jobs)" "$logs/build.log" build \
  cmake --build "$build" -j "$jobs" --target stablestyle_desktop
step "Drawing the pictures and sounds of the asset pack" "$logs/assets.log" assets \
  cmake --build "$build" -j "$jobs" --target assets
step "Linking the program, making the demonstration feed" "$logs/build.log" none \
  cmake --build "$build" -j "$jobs" --target stablestyle promotion_feed

bin="$build/host/desktop/stablestyle"
data="$build/run-data"
"$root/scripts/serve-promotion-feed.sh" "$build" "$port" >"$logs/feed-server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
if kill -0 "$server" 2>/dev/null; then
  echo "Promotion feed: served at $base"
else
  echo "Promotion feed: the server did not start ($logs/feed-server.log); playing without it"
fi

run() { "$bin" --assets "$build/assets" --promotion-base "$base" "$@"; }

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  trace="$logs/window-trace.jsonl"
  echo "Playing in a window from the splash: the mouse is the finger, Escape the back key,"
  echo "F11 or Alt+Enter full screen; close the window to end (debug lines: STABLESTYLE_VERBOSE=1)"
  status=0
  run --data "$data" --trace "$trace" || status=$?
  "$root/scripts/trace-summary.py" "$trace" "Played" || true
  echo "Trace: $trace"
  exit "$status"
fi

shots="$PWD/shots"
mkdir -p "$shots"
rm -rf "$data"
tour="$build/game-tour.script"
cat "$root/tests/e2e/whole_game.script" "$root"/scripts/tours/*.leg >"$tour"
trace="$shots/game-trace.jsonl"
step "No display: playing the tour headless" "$logs/tour.log" \
  "count:] shot: :$(grep -c '^shot ' "$tour")" \
  run --headless --seed 1 --data "$data" --script "$tour" --shots "$shots" --trace "$trace"
# The dress-up leg's snapshot, as the game wrote it into the writable directory.
cp "$data/GalleryImageName.png" "$shots/dress-up-GalleryImageName.png" 2>/dev/null || true
"$root/scripts/trace-summary.py" "$trace" "Tour"
echo "Screenshots: $shots ($(grep -c '] shot: ' "$logs/tour.log") screens and the dress-up snapshot)"
echo "Trace: $trace"
