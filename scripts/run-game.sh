#!/usr/bin/env bash
# Plays the game from build directory $1 (default: build) with the demonstration promotion feed
# served on 127.0.0.1: in a window when there is a display, else headless, driven by scripts
# that write screenshots and traces into ./shots.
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
  echo "Playing the cleaning activity in a window (Escape: the exit menu)"
  run --data "$data" --scene cleaning
  exit 0
fi

shots="$PWD/shots"
mkdir -p "$shots"
echo "No display: running headless; screenshots go to $shots"
rm -rf "$data"
run --headless --seed 1 --data "$data/cleaning" --scene cleaning \
  --script "$root/tests/e2e/cleaning.script" --shots "$shots" --trace "$shots/cleaning-trace.jsonl"
run --headless --seed 1 --data "$data/promotion" --scene promotion-demo \
  --script "$root/scripts/tours/promotion.script" --shots "$shots" \
  --trace "$shots/promotion-trace.jsonl"
run --headless --seed 5 --data "$data/dressup" --scene dressup \
  --script "$root/tests/e2e/dressup.script" --shots "$shots" --trace "$shots/dressup-trace.jsonl"
cp "$data/dressup/GalleryImageName.png" "$shots/dressup-GalleryImageName.png"
echo "Screenshots:"
ls -1 "$shots"/*.png
echo "Traces: $shots/cleaning-trace.jsonl, $shots/promotion-trace.jsonl, $shots/dressup-trace.jsonl"
