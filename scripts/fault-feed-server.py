#!/usr/bin/env python3
"""A promotion server that misbehaves, for tests: 127.0.0.1 only, bounded in time.

    scripts/fault-feed-server.py PICTURE_PNG [LIFETIME_SECONDS]

Prints the port it listens on (one line), then serves until LIFETIME_SECONDS (default 120)
have passed, whatever the clients do; every answer is bounded too (a drip or a body that never
ends stops after ANSWER_SECONDS). The first path segment names the fault; the rest is the
feed's own path, so a client whose promotion base is http://127.0.0.1:PORT/<fault> meets it:

    /<fault>/mobileGameAd.xml, /<fault>/mobileGameAd2.xml   the two feeds
    /<fault>/pics/<n>.png                                   the pictures they name

The faults are listed in FAULTS below; `ok` serves a good feed with whole pictures.
"""

import http.server
import os
import socket
import sys
import threading
import time

ANSWER_SECONDS = 4

PICTURE = b""


def banner_feed(base, link="https://play.example.org/store/apps/details?id=org.example.banner"):
    return (f"<ads><showAd>1</showAd><name>Faulty</name><name>Banner</name>"
            f"<portrait>{base}/pics/0.png</portrait><landscape>{base}/pics/1.png</landscape>"
            f"<link>{link}</link></ads>").encode()


def more_apps_feed(base, entries=11, link="https://play.example.org/store/apps/details?id=t"):
    items = "".join(f"<name>App {i}</name><image>{base}/pics/{i}.png</image><link>{link}{i}</link>"
                    for i in range(entries))
    return f"<ads><showAd>1</showAd>{items}</ads>".encode()


def feed_for(fault, path, base):
    if path.endswith("mobileGameAd.xml"):
        if fault == "control-link":
            return banner_feed(base, "https://play.example.org/a\nmarket://details?id=evil")
        if fault == "dotdot":
            return banner_feed(base).replace(b"/pics/", b"/../../../etc/")
        return banner_feed(base)
    if fault == "many-entries":
        return more_apps_feed(base, 100000)
    if fault == "dotdot":
        return more_apps_feed(base).replace(b"/pics/", b"/../../../etc/")
    return more_apps_feed(base)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, headers=(), length=None):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def slowly(self, chunk, pause):
        """Sends `chunk` again and again (no length announced) until ANSWER_SECONDS pass."""
        self.send_response(200)
        self.send_header("Connection", "close")
        self.end_headers()
        end = time.monotonic() + ANSWER_SECONDS
        try:
            while time.monotonic() < end:
                self.wfile.write(chunk)
                self.wfile.flush()
                if pause:
                    time.sleep(pause)
        except OSError:
            pass

    def do_GET(self):
        try:
            self.serve()
        except OSError:  # the client gave up (a limit of its own): nothing to answer
            pass

    def serve(self):
        parts = self.path.split("/", 2)
        fault = parts[1] if len(parts) > 1 else ""
        rest = "/" + (parts[2] if len(parts) > 2 else "")
        base = f"http://127.0.0.1:{self.server.server_address[1]}/{fault}"
        picture = rest.startswith("/pics/") or "/etc/" in rest
        if fault not in FAULTS:
            return self.answer(404, b"no such fault")
        if fault == "404":
            return self.answer(404, b"not here")
        if fault == "500":
            return self.answer(500, b"oops")
        if fault == "garbage":
            return self.answer(200, os.urandom(4096))
        if fault == "empty":
            return self.answer(200, b"")
        if fault == "redirect-file":
            return self.answer(302, b"", [("Location", "file:///etc/passwd")])
        if fault == "redirect-loop":
            return self.answer(302, b"", [("Location", self.path)])
        if fault == "endless":
            return self.slowly(b"<name>x</name>" * 4096, 0)
        if fault == "drip":
            return self.slowly(b"<", 0.5)
        if fault == "huge-header":
            return self.answer(200, b"<ads/>", [("X-Filler", "x" * (1024 * 1024))])
        if not picture:
            return self.answer(200, feed_for(fault, rest, base), [("Content-Type", "text/xml")])
        # The pictures of a usable feed.
        if fault == "cut-picture":  # announced whole, closed halfway
            return self.answer(200, PICTURE[: len(PICTURE) // 2], length=len(PICTURE))
        if fault == "short-picture":  # complete as announced, but no whole PNG
            return self.answer(200, PICTURE[: len(PICTURE) // 2])
        if fault == "html-picture":
            return self.answer(200, b"<html><body>moved</body></html>")
        if fault == "huge-picture":  # a header that claims 60000 x 60000
            header = PICTURE[:16] + (60000).to_bytes(4, "big") * 2 + PICTURE[24:33]
            return self.answer(200, header)
        return self.answer(200, PICTURE, [("Content-Type", "image/png")])


FAULTS = ["ok", "garbage", "empty", "404", "500", "redirect-file", "redirect-loop", "dotdot",
          "endless", "drip", "huge-header", "cut-picture", "short-picture", "html-picture",
          "huge-picture", "many-entries", "control-link"]


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64


def main():
    global PICTURE
    with open(sys.argv[1], "rb") as f:
        PICTURE = f.read()
    lifetime = float(sys.argv[2]) if len(sys.argv) > 2 else 120
    server = Server(("127.0.0.1", 0), Handler)
    server.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    print(server.server_address[1], flush=True)
    threading.Timer(lifetime, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
