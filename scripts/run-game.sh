#!/usr/bin/env bash
# Plays the game from build directory $1 (default: build) with the demonstration promotion feed
# served on 127.0.0.1: in a window from the splash when there is a display, else headless from
# launch through every screen, driven by one tour that writes a screenshot of each screen and
# one trace into ./shots. The tour is tests/e2e/whole_game.script (launch to the activity
# selection) followed by the legs scripts/tours/*.leg in the order of their names.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$build/host/desktop/stablestyle"
data="$build/run-data"
port="${FEED_PORT:-8765}"
base="http://127.0.0.1:$port"

"$root/scripts/serve-promotion-feed.sh" "$build" "$port" >"$build/feed-server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
echo "Promotion feed served at $base"

run() { "$bin" --assets "$build/assets" --promotion-base "$base" "$@"; }

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Playing in a window from the splash (the mouse is the finger, Escape the back key)"
  run --data "$data"
  exit 0
fi

shots="$PWD/shots"
mkdir -p "$shots"
echo "No display: running headless; screenshots go to $shots"
rm -rf "$data"
tour="$build/game-tour.script"
cat "$root/tests/e2e/whole_game.script" "$root"/scripts/tours/*.leg >"$tour"
run --headless --seed 1 --data "$data" --script "$tour" --shots "$shots" \
  --trace "$shots/game-trace.jsonl"
# The dress-up leg's snapshot, as the game wrote it into the writable directory.
cp "$data/GalleryImageName.png" "$shots/dress-up-GalleryImageName.png" 2>/dev/null || true
echo "Screenshots:"
ls -1 "$shots"/*.png
echo "Trace: $shots/game-trace.jsonl"
