#!/usr/bin/env bash
# CI: the Debian package that `make package` made, installed with apt-get (which brings the
# libraries it depends on), the installed program played headless through a short script
# without --assets (tests/e2e/installed.script), its trace checked (the main menu and the
# activity selection reached, nothing missing, status 0) while the build's own asset pack is
# moved out of the way, and the package removed again.
#   scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-build}" && pwd)"
cd "$build"
deb=$(find . -maxdepth 1 -name 'stablestyle_*.deb' | sort | tail -n 1)
[ -n "$deb" ] || { echo "no stablestyle_*.deb in $build: run make package" >&2; exit 1; }
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
# The build's asset pack is hidden while the installed program runs: it must find its own.
hidden="$build/assets.hidden-by-check-package"
cleanup() {
  [ -d "$hidden" ] && mv "$hidden" "$build/assets"
  $sudo apt-get remove -y -qq stablestyle >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "installing $deb"
$sudo apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
dpkg-query -W -f='stablestyle ${Version}, depends on: ${Depends}\n' stablestyle
for f in /usr/bin/stablestyle /usr/share/stablestyle/assets/scenes \
  /usr/share/applications/stablestyle.desktop /usr/share/icons/hicolor/256x256/apps/stablestyle.png; do
  [ -e "$f" ] || { echo "the package did not install $f" >&2; exit 1; }
done

cd "$work"  # away from the source and the build, so nothing is found there by chance
mv "$build/assets" "$hidden"
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/stablestyle --headless --seed 1 --data "$work/data" \
  --shots "$work/shots" --script "$root/tests/e2e/installed.script" --trace "$work/trace.jsonl" \
  2>"$work/stderr.txt" || { echo "the installed program failed:"; cat "$work/stderr.txt"; exit 1; }
python3 - "$work/trace.jsonl" <<'PY'
import json
import sys

events = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
scenes = [e["name"] for e in events if e["ev"] == "scene"]
missing = [e for e in events if e["ev"] == "missing"]
status = [e["status"] for e in events if e["ev"] == "quit"]
problems = []
for screen in ("MainMenu", "GamePlaySceneSelection"):
    if screen not in scenes:
        problems.append(f"no {screen} in the scenes {scenes}")
if missing:
    problems.append(f"{len(missing)} missing, the first {missing[0]}")
if status != [0]:
    problems.append(f"quit status {status}")
print("the installed program played:", " -> ".join(scenes), f"({len(events)} events)")
if problems:
    sys.exit("installed program: " + "; ".join(problems))
PY
mv "$hidden" "$build/assets"
[ -s "$work/shots/installed-menu.png" ] || { echo "no screenshot of the main menu" >&2; exit 1; }

$sudo apt-get remove -y -qq stablestyle >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
[ ! -e /usr/bin/stablestyle ] || { echo "/usr/bin/stablestyle is still there" >&2; exit 1; }
echo "the package installs, plays headless and is removed again"
