#!/usr/bin/env bash
# Serves the demonstration promotion feed of a build on 127.0.0.1.
#   scripts/serve-promotion-feed.sh BUILD_DIR PORT
# The feed documents name their pictures on this server, so the address is written into them
# here. Runs in the foreground until killed.
set -euo pipefail
build=${1:?build directory}
port=${2:-8765}
src="$build/promotion-feed"
[ -f "$src/mobileGameAd.xml" ] || { echo "no feed in $src: build the promotion_feed target" >&2; exit 1; }
# Each server serves from a folder of its own (a second server must not rewrite the files a
# first one is serving), removed when it stops.
served=$(mktemp -d "$build/promotion-feed-served.XXXXXX")
trap 'rm -rf "$served"' EXIT
cp -r "$src/feed" "$served/"
base="http://127.0.0.1:$port"
for f in mobileGameAd.xml mobileGameAd2.xml; do
  sed "s|@BASE@|$base|g" "$src/$f" > "$served/$f"
done
# A thread a connection and a listen queue that takes all of the game's parallel picture
# downloads at once (http.server's default queue of 5 drops the rest, which then retry a
# second later).
python3 - "$port" "$served" <<'PY' &
import functools
import http.server
import sys


class FeedServer(http.server.ThreadingHTTPServer):
    request_queue_size = 64
    daemon_threads = True


handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[2])
print(f"Serving {sys.argv[2]} on 127.0.0.1:{sys.argv[1]}", flush=True)
FeedServer(("127.0.0.1", int(sys.argv[1])), handler).serve_forever()
PY
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server"; exit 143' TERM INT
wait "$server"
