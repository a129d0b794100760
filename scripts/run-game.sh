#!/usr/bin/env bash
# Plays the game from build directory $1 (default: build): in a window when there is a display,
# else headless, driven by a short script that writes screenshots into ./shots.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$build/host/desktop/stablestyle"
data="$build/run-data"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" --assets "$build/assets" --data "$data"
fi

shots="$PWD/shots"
mkdir -p "$shots"
tour="$(mktemp)"
trap 'rm -f "$tour"' EXIT
cat >"$tour" <<'SCRIPT'
# The game from its launch, headless.
wait 1
shot game-splash.png
wait 4
shot game-after-splash.png
wait 3
shot game-later.png
SCRIPT

echo "No display: running headless; screenshots go to $shots"
"$bin" --headless --seed 1 --assets "$build/assets" --data "$data" \
  --script "$tour" --shots "$shots" --trace "$shots/game-trace.jsonl"
"$bin" --headless --seed 1 --scene demo --assets "$build/assets" --data "$data" \
  --script "$root/tests/e2e/demo.script" --shots "$shots" --trace "$shots/demo-trace.jsonl"
echo "Screenshots:"
ls -1 "$shots"/*.png
echo "Traces: $shots/game-trace.jsonl, $shots/demo-trace.jsonl"
