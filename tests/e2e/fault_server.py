#!/usr/bin/env python3
"""A promotion feed server that misbehaves on purpose, for the fault table of the promotion screens.

    fault_server.py --feed BUILD/promotion-feed [--lifetime SECONDS] [--answer-seconds SECONDS]
                    [--port PORT]

Listens on 127.0.0.1 only (the port the system picks unless --port), prints the port on the first
line of stdout, and stops by itself after --lifetime seconds (default 120); an answer that drips or
never ends stops after --answer-seconds (default 4), so a slow row costs seconds, not the client's
low-speed limit (the transports' own tests hold that limit). Each fault has its own
base address: http://127.0.0.1:PORT/FAULT/mobileGameAd.xml, .../mobileGameAd2.xml and the
pictures the documents name below .../FAULT/feed/. "good" serves the demonstration feed as it is.
Every file it serves or points at lives in a temporary folder of its own, removed when it stops.
"""

import argparse
import http.server
import os
import random
import shutil
import signal
import socketserver
import struct
import sys
import tempfile
import threading
import time
import zlib

DOCUMENTS = ("mobileGameAd.xml", "mobileGameAd2.xml")

# fault name -> what it does (the feed documents, the pictures, or both)
FAULTS = {
    "good": "the demonstration feed as it is",
    "garbage": "both feed documents are 64 KB of random bytes",
    "empty": "both feed documents are empty 200 answers",
    "not-found": "every address answers 404",
    "server-error": "both feed documents answer 500",
    "redirect-file-feed": "both feed documents redirect to a file:// feed on this machine",
    "redirect-file-picture": "every picture redirects to a file:// picture on this machine",
    "redirect-loop": "every address redirects to itself",
    "dot-dot": "names, pictures and links of the feeds are full of ../",
    "endless-feed": "both feed documents never end",
    "endless-picture": "every picture never ends",
    "drip-feed": "both feed documents arrive a byte every 0.2 s",
    "drip-picture": "every picture arrives a byte every 0.2 s",
    "huge-header": "every answer carries a header line of 1 MB",
    "cut-picture": "every picture announces its length and stops halfway",
    "truncated-picture": "every picture is the first half of its PNG, sent whole",
    "html-picture": "every picture is an HTML page",
    "huge-picture": "every picture is a PNG whose header says 60000 x 60000",
    "many-entries": "the more-apps feed names 100,000 apps (17 MB)",
    "many-small-entries": "the more-apps feed names 4,000 apps in under 256 KB",
    "huge-feed": "both feed documents are 200 MB",
    "control-link": "the store links carry a line break and a second address",
}

STOP = threading.Event()
# How long a dripping or endless answer goes on before the server closes it.
ANSWER_SECONDS = 4.0


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def huge_png():
    """A small, well-formed PNG whose header claims 60000 x 60000 pixels."""
    header = struct.pack(">IIBBBBB", 60000, 60000, 8, 6, 0, 0, 0)
    pixels = zlib.compress(b"\0" * 64)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", pixels) +
            png_chunk(b"IEND", b""))


class Feed:
    """The demonstration feed, copied into the server's own folder."""

    def __init__(self, source, folder):
        self.folder = folder
        shutil.copytree(os.path.join(source, "feed"), os.path.join(folder, "feed"))
        self.templates = {}
        for name in DOCUMENTS:
            with open(os.path.join(source, name), encoding="utf-8") as f:
                self.templates[name] = f.read()

    def document(self, name, base):
        return self.templates[name].replace("@BASE@", base).encode()

    def picture(self, name):
        path = os.path.join(self.folder, "feed", os.path.basename(name))
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()


def many_entries(base, count=100000):
    apps = "".join(
        f"<app><name>App {i}</name><image>{base}/feed/tile{i % 11}.png</image>"
        f"<link>https://play.google.com/store/apps/details?id=com.example.many{i}</link></app>\n"
        for i in range(count))
    return f'<?xml version="1.0"?>\n<ads><showAd>1</showAd>\n{apps}</ads>\n'.encode()


def many_small_entries(base, count=4000):
    apps = "".join(f"<name>{i}</name><image>{base}/feed/tile{i % 11}.png</image>"
                   f"<link>https://a/{i}</link>" for i in range(11))
    apps += "".join(f"<name>{i}</name><image>x</image><link>https://a</link>"
                    for i in range(11, count))
    return f'<?xml version="1.0"?>\n<ads><showAd>1</showAd>\n{apps}</ads>\n'.encode()


def dot_dot(document):
    text = document.decode()
    text = text.replace("<name>", "<name>../../../").replace("/feed/", "/feed/../../../../feed/")
    text = text.replace("<link>", "<link>../../")
    return text.encode()


def control_link(document):
    return document.decode().replace(
        "</link>", "\nmarket://details?id=com.example.sneaky</link>").encode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "FaultServer"

    def log_message(self, *args):
        pass

    # --- answers ------------------------------------------------------------------------------
    def answer(self, status, body=b"", extra=(), length=None):
        self.send_response(status)
        for key, value in extra:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.answer(302, b"", [("Location", location)])

    def endless(self, unit):
        self.send_response(200)
        self.send_header("Connection", "close")
        self.end_headers()
        end = time.monotonic() + ANSWER_SECONDS
        while not STOP.is_set() and time.monotonic() < end:
            self.wfile.write(unit)

    def drip(self, body):
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.flush()
        end = time.monotonic() + ANSWER_SECONDS
        for byte in body:
            if STOP.wait(0.2) or time.monotonic() >= end:
                return
            self.wfile.write(bytes([byte]))
            self.wfile.flush()

    def huge(self, size):
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.send_header("Connection", "close")
        self.end_headers()
        unit = (b"<app><name>Big</name><image>x</image><link>https://x</link></app>\n" * 1024)
        sent = 0
        while sent < size and not STOP.is_set():
            part = unit[: size - sent]
            self.wfile.write(part)
            sent += len(part)

    # --- routing -----------------------------------------------------------------------------
    def do_GET(self):
        try:
            self.route()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def route(self):
        parts = self.path.split("?")[0].lstrip("/").split("/", 1)
        fault = parts[0]
        rest = parts[1] if len(parts) > 1 else ""
        if fault not in FAULTS:
            return self.answer(404)
        base = f"http://127.0.0.1:{self.server.server_port}/{fault}"
        if fault == "not-found":
            return self.answer(404)
        if fault == "redirect-loop":
            return self.redirect(self.path)
        if fault == "huge-header":
            return self.answer(200, b"", [("X-Filler", "x" * (1024 * 1024))])
        if rest in DOCUMENTS:
            return self.document(fault, rest, base)
        if rest.startswith("feed/"):
            return self.picture(fault, rest)
        return self.answer(404)

    def document(self, fault, name, base):
        feed = self.server.feed
        body = feed.document(name, base)
        if fault == "garbage":
            return self.answer(200, random.Random(name).randbytes(64 * 1024))
        if fault == "empty":
            return self.answer(200, b"")
        if fault == "server-error":
            return self.answer(500, b"<html>Internal Server Error</html>")
        if fault == "redirect-file-feed":
            local = os.path.join(self.server.folder, name)
            with open(local, "wb") as f:
                f.write(body)
            return self.redirect("file://" + local)
        if fault == "endless-feed":
            return self.endless(b"<app><name>More</name>" * 512)
        if fault == "drip-feed":
            return self.drip(body)
        if fault == "huge-feed":
            return self.huge(200 * 1024 * 1024)
        if fault == "dot-dot":
            return self.answer(200, dot_dot(body))
        if fault == "control-link":
            return self.answer(200, control_link(body))
        if fault == "many-entries" and name == "mobileGameAd2.xml":
            return self.answer(200, many_entries(base))
        if fault == "many-small-entries" and name == "mobileGameAd2.xml":
            return self.answer(200, many_small_entries(base))
        return self.answer(200, body)

    def picture(self, fault, rest):
        whole = self.server.feed.picture(rest)
        if whole is None:
            return self.answer(404)
        if fault == "redirect-file-picture":
            return self.redirect("file://" + os.path.join(self.server.folder, rest))
        if fault == "endless-picture":
            return self.endless(whole)
        if fault == "drip-picture":
            return self.drip(whole)
        if fault == "cut-picture":
            self.answer(200, whole[: len(whole) // 2], length=len(whole))
            return None
        if fault == "truncated-picture":
            return self.answer(200, whole[: len(whole) // 2])
        if fault == "html-picture":
            return self.answer(200, b"<!DOCTYPE html><html><body>Sorry, moved.</body></html>")
        if fault == "huge-picture":
            return self.answer(200, huge_png())
        return self.answer(200, whole)


class FaultServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    request_queue_size = 64
    allow_reuse_address = True


def main():
    global ANSWER_SECONDS
    parser = argparse.ArgumentParser()
    parser.add_argument("--feed", required=True, help="the build's promotion-feed folder")
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--answer-seconds", type=float, default=ANSWER_SECONDS)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    ANSWER_SECONDS = args.answer_seconds
    folder = tempfile.mkdtemp(prefix="fault-server-")
    try:
        server = FaultServer(("127.0.0.1", args.port), Handler)
        server.feed = Feed(args.feed, folder)
        server.folder = folder
        print(server.server_port, flush=True)
        def stop(*_):
            STOP.set()
            threading.Thread(target=server.shutdown, daemon=True).start()

        signal.signal(signal.SIGTERM, stop)
        signal.signal(signal.SIGINT, stop)
        stopper = threading.Timer(args.lifetime, stop)
        stopper.daemon = True
        stopper.start()
        server.serve_forever(poll_interval=0.2)
        STOP.set()
        server.server_close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
