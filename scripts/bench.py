#!/usr/bin/env python3
"""The performance suite: measures each figure beside its reference in the same run and prints
one table (minimum and median of several runs), then writes docs/performance.md with the table
and a plot of frame cost against sprite count.

Each pair runs pinned to one core (taskset) and interleaved (ours, reference, reference, ours,
...), so that the ratio does not depend on what else the machine is doing. OpenGL figures run
under an Xvfb display of their own. --smoke runs every figure once, briefly, and writes the
table elsewhere: it only proves that the suite still works.

    scripts/bench.py --build build-bench [--reps 7] [--core 2] [--out docs/performance.md]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Suite:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.perf = os.path.join(self.build, "tests", "bench", "perf_suite")
        self.program = os.path.join(self.build, "host", "desktop", "stablestyle")
        self.assets = os.path.join(self.build, "assets")
        self.pin = ["taskset", "-c", str(args.core)] if shutil.which("taskset") else []
        self.display = None
        self.xvfb = None
        self.rows = []
        self.plot = []

    # --- running -----------------------------------------------------------------------------
    def env(self, gl=False):
        env = dict(os.environ)
        env["STAGE_ASSETS"] = self.assets
        env.pop("DISPLAY", None)
        if gl and self.display:
            env["DISPLAY"] = self.display
        return env

    def pinned(self, cores):
        """taskset to `cores` cores ending at --core (one core: --core alone)."""
        if not self.pin or cores == 1:
            return self.pin
        last = self.args.core
        first = max(0, last - cores + 1)
        return ["taskset", "-c", "%d-%d" % (first, last)]

    def run(self, argv, gl=False, cores=1):
        """One measurement: the last line the command prints, as a number."""
        out = subprocess.run(self.pinned(cores) + argv, env=self.env(gl), capture_output=True,
                             text=True, timeout=600)
        if out.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(argv), out.stderr[-500:]))
        return float(out.stdout.strip().splitlines()[-1])

    def timed(self, argv, gl=False):
        """Wall seconds of a whole process."""
        start = time.perf_counter()
        out = subprocess.run(self.pin + argv, env=self.env(gl), capture_output=True, timeout=600)
        if out.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(argv), out.stderr[-500:]))
        return time.perf_counter() - start

    def reps(self):
        return 1 if self.args.smoke else self.args.reps

    def pair(self, measure_ours, measure_ref, reps=None):
        ours, ref = [], []
        for i in range(reps or self.reps()):
            order = [(measure_ours, ours), (measure_ref, ref)]
            if i % 2:
                order.reverse()
            for measure, into in order:
                into.append(measure())
        return ours, ref

    def start_xvfb(self):
        if not shutil.which("Xvfb"):
            return
        for n in range(90, 99):
            if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
                continue
            self.xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1280x800x24",
                                          "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            for _ in range(50):
                if os.path.exists("/tmp/.X11-unix/X%d" % n):
                    self.display = ":%d" % n
                    return
                time.sleep(0.1)
            self.stop_xvfb()
        return

    def stop_xvfb(self):
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        self.xvfb = None

    # --- rows --------------------------------------------------------------------------------
    def add(self, figure, unit, ours, reference="", ref=None, goal="", met=None, ratio=None):
        row = {"figure": figure, "unit": unit, "min": min(ours), "median": statistics.median(ours),
               "reference": reference}
        if ref:
            row["ref_min"] = min(ref)
            row["ref_median"] = statistics.median(ref)
            row["ratio"] = row["median"] / row["ref_median"] if row["ref_median"] else None
        if ratio is not None:
            row["ratio"] = ratio
        row["goal"] = goal
        row["met"] = met(row) if met else None
        self.rows.append(row)
        print(format_row(row), flush=True)

    def sprites(self):
        frames = 5 if self.args.smoke else 60
        renderers = ["software"] + (["opengl"] if self.display else [])
        counts = [100] if self.args.smoke else [30, 100, 300, 1000, 3000]
        for kind in renderers:
            for count in counts:
                gl = kind == "opengl"
                # Mesa's OpenGL varies more from run to run: twice the repetitions.
                ours, ref = self.pair(reps=self.reps() * (2 if gl else 1), measure_ours=
                    lambda: self.run([self.perf, "sprites", kind, "ours", str(count), str(frames)], gl),
                    measure_ref=lambda: self.run([self.perf, "sprites", kind, "sdl", str(count),
                                                  str(frames)], gl))
                self.plot.append((kind, count, statistics.median(ours), statistics.median(ref)))
                if count in (100, 300, 1000):
                    self.add("frame of %d sprites, %s" % (count, kind), "ms", ours,
                             "SDL_RenderCopyEx", ref, "at most 1.05x",
                             lambda r: r["ratio"] <= 1.05)

    def game_frames(self):
        frames = 5 if self.args.smoke else 120
        renderers = ["software"] + (["opengl"] if self.display else [])
        for kind in renderers:
            for when in ["playing", "banner"]:
                gl = kind == "opengl"
                ours, ref = self.pair(
                    lambda: self.run([self.perf, "game-frame", kind, when, "unblended", str(frames)], gl),
                    lambda: self.run([self.perf, "game-frame", kind, when, "blended", str(frames)], gl))
                self.add("cleaning frame, %s, %s" % (when, kind), "ms", ours,
                         "every copy blended", ref, "faster than blended",
                         lambda r: r["ratio"] <= 1.0)

    def love(self):
        """The same frames drawn by LÖVE 11 (tests/bench/love) from the draw lists we dump."""
        if not self.display or not shutil.which("love"):
            print("(no LÖVE rows: %s)" % ("no display" if not self.display else "love is missing"))
            return
        game = os.path.join(ROOT, "tests", "bench", "love")
        frames = 5 if self.args.smoke else 60
        faster = lambda r: r["ratio"] <= 1 / 1.5
        with tempfile.TemporaryDirectory() as tmp:
            def love_frame(listing):
                return lambda: self.run(["love", game, listing, str(frames)], True)
            for count in [100] if self.args.smoke else [100, 300, 1000]:
                listing = os.path.join(tmp, "sprites-%d.txt" % count)
                self.run_quiet([self.perf, "draw-list", "sprites", str(count), listing])
                ours, ref = self.pair(
                    lambda: self.run([self.perf, "sprites", "opengl", "ours", str(count),
                                      str(frames)], True), love_frame(listing))
                self.add("frame of %d sprites, opengl, against LÖVE" % count, "ms", ours,
                         "LÖVE 11, the same sprites", ref, "at least 1.5x faster", faster)
            for when in ["playing"] if self.args.smoke else ["playing", "banner"]:
                listing = os.path.join(tmp, "cleaning-%s.txt" % when)
                self.run_quiet([self.perf, "draw-list", "cleaning", when, listing])
                ours, ref = self.pair(
                    lambda: self.run([self.perf, "game-frame", "opengl", when, "unblended",
                                      str(frames)], True), love_frame(listing))
                self.add("cleaning frame, %s, opengl, against LÖVE" % when, "ms", ours,
                         "LÖVE 11, its draw list", ref, "at least 1.5x faster", faster)

    def run_quiet(self, argv):
        out = subprocess.run(argv, env=self.env(), capture_output=True, timeout=600)
        if out.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(argv), out.stderr[-500:]))

    def scene_entry(self):
        # The decode pool needs the cores it decodes on: both sides run on four.
        ours, ref = self.pair(lambda: self.run([self.perf, "scene-entry", "ours"], cores=4),
                              lambda: self.run([self.perf, "scene-entry", "decode"], cores=4))
        self.add("cleaning entry + first drawn frame", "ms", ours,
                 "decoding its pictures, one thread", ref, "at most 1.0x",
                 lambda r: r["ratio"] <= 1.0)

    def settings(self):
        writes = "200" if self.args.smoke else "5000"
        ours, ref = self.pair(lambda: self.run([self.perf, "settings-write", "ours", writes]),
                              lambda: self.run([self.perf, "settings-write", "sqlite", writes]))
        self.add("settings write", "us", ours, "the same upsert in raw SQLite", ref,
                 "at most 1.05x", lambda r: r["ratio"] <= 1.05)

    def memory(self):
        switches = "20" if self.args.smoke else "1000"
        growth = [self.run([self.perf, "heap-switches", switches]) / 1024
                  for _ in range(1 if self.args.smoke else 3)]
        self.add("heap growth over %s scene switches" % switches, "KB", growth, goal="under 1 KB",
                 met=lambda r: r["min"] < 1)
        allocs = [self.run([self.perf, "idle-allocs", "10" if self.args.smoke else "300"])]
        self.add("allocations in a drawn idle frame", "count", allocs, goal="0",
                 met=lambda r: r["min"] == 0)

    def play(self):
        scripts = {"cleaning.script": ["--scene", "cleaning", "--seed", "7"],
                   "demo.script": ["--scene", "demo"]}
        for mode in ["--no-render", "--headless"]:
            for name, extra in scripts.items():
                ratios = []
                for _ in range(self.reps()):
                    with tempfile.TemporaryDirectory() as tmp:
                        trace = os.path.join(tmp, "t.jsonl")
                        wall = self.timed([self.program, mode, "--assets", self.assets,
                                           "--data", os.path.join(tmp, "data"), "--shots",
                                           os.path.join(tmp, "shots"), "--script",
                                           os.path.join(ROOT, "tests", "e2e", name),
                                           "--trace", trace] + extra)
                        with open(trace) as f:
                            last = json.loads(f.read().strip().splitlines()[-1])
                        ratios.append(last["t"] / wall)
                self.add("play of %s, %s" % (name, mode), "stage s / wall s", ratios,
                         goal="at least 1000x", met=lambda r: r["median"] >= 1000)

    def start(self):
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "first.script")
            with open(script, "w") as f:
                f.write("shot first.png\n")
            for mode, gl in [("--headless", False)] + ([("", True)] if self.display else []):
                times = []
                for _ in range(self.reps()):
                    argv = [self.program, "--assets", self.assets, "--data",
                            os.path.join(tmp, "data"), "--shots", tmp, "--scene", "cleaning",
                            "--script", script] + ([mode] if mode else [])
                    times.append(self.timed(argv, gl) * 1000)
                self.add("start to first drawn frame, %s" % ("headless" if mode else "window"),
                         "ms", times)


def number(v):
    if v is None:
        return ""
    return "%.3g" % v if abs(v) < 100 else "%.0f" % v


def format_row(r):
    ref = "%s (%s / %s)" % (r["reference"], number(r.get("ref_min")), number(r.get("ref_median"))) \
        if r.get("ref_median") is not None else r["reference"]
    met = "" if r["met"] is None else ("yes" if r["met"] else "no")
    ratio = "%.2fx" % r["ratio"] if r.get("ratio") is not None else ""
    return "| %s | %s | %s | %s | %s | %s | %s | %s |" % (
        r["figure"], r["unit"], number(r["min"]), number(r["median"]), ref, ratio, r["goal"], met)


HEADER = ("| figure | unit | min | median | reference (min / median) | ratio (median) | goal | met |\n"
          "|---|---|---|---|---|---|---|---|")


def write_plot(suite, out_dir):
    if not suite.plot or not shutil.which("gnuplot"):
        return None
    data = os.path.join(tempfile.mkdtemp(), "sprites.dat")
    with open(data, "w") as f:
        for kind in ["software", "opengl"]:
            points = [p for p in suite.plot if p[0] == kind]
            if not points:
                continue
            f.write("# %s\n" % kind)
            for _, count, ours, ref in points:
                f.write("%d %f %f\n" % (count, ours, ref))
            f.write("\n\n")
    png = os.path.join(out_dir, "performance-sprites.png")
    kinds = [k for k in ["software", "opengl"] if any(p[0] == k for p in suite.plot)]
    plots = []
    for i, kind in enumerate(kinds):
        plots.append("'%s' index %d using 1:2 with linespoints title 'ours, %s'" % (data, i, kind))
        plots.append("'%s' index %d using 1:3 with linespoints dashtype 2 title 'SDL_RenderCopyEx, %s'"
                     % (data, i, kind))
    subprocess.run(["gnuplot"], input="\n".join([
        "set terminal pngcairo size 800,500",
        "set output '%s'" % png,
        "set logscale xy",
        "set xlabel 'sprites in the frame'",
        "set ylabel 'ms a drawn frame (median)'",
        "set key top left",
        "set grid",
        "plot " + ", ".join(plots)]), text=True, check=True)
    return png


def write_doc(suite, path, seconds):
    out_dir = os.path.dirname(path)
    png = write_plot(suite, out_dir)
    lines = [
        "# Performance",
        "",
        "Written by `make bench` (scripts/bench.py): each figure is measured beside its reference in",
        "the same run, pinned to one core and interleaved, %d runs each (minimum and median);" % suite.reps(),
        "OpenGL figures under Xvfb (Mesa's software OpenGL). Heap and allocations are counted by the",
        "suite itself (a counting operator new and the bytes it holds). Last run: %s, %d s, on %d cores."
        % (time.strftime("%Y-%m-%d"), seconds, os.cpu_count()),
        "",
        HEADER,
    ] + [format_row(r) for r in suite.rows] + [""]
    if png:
        lines += ["![frame cost against sprite count](%s)" % os.path.basename(png), ""]
    lines += [
        "What the figures measure:",
        "",
        "- *frame of N sprites*: one drawn frame of the game's sprite mix (a third upright, the rest",
        "  turned, all scaled and tinted, a quarter translucent) through `SdlRenderer`, against the same",
        "  draws issued straight to SDL with `SDL_RenderCopyEx`.",
        "- *cleaning frame*: the real cleaning scene on the desktop's ports, stepped and drawn every",
        "  frame without pacing (playing: after the banner is closed; banner: with it up), against the",
        "  same renderer with opaque pictures blended as every other copy.",
        "- *cleaning entry*: the launch into the cleaning scene and its first drawn frame (software",
        "  renderer, the pictures decoded on the window's pool of workers), against decoding exactly",
        "  the pictures that frame draws with the same decoder on one thread; both on four cores.",
        "- *against LÖVE*: the same frame drawn by LÖVE 11 (Debian's `love`, tests/bench/love/main.lua)",
        "  under the same Xvfb from the draw list our program dumps (`perf_suite draw-list`: the",
        "  pictures and every quad's corners, part of the picture and tint); ours is the OpenGL",
        "  renderer with linear filtering, and for the cleaning frame also steps the game each frame.",
        "  A ratio of 0.67x or less is 1.5x faster.",
        "- *settings write*: one changed value committed through the store, against the same upsert",
        "  in raw SQLite (WAL, synchronous=NORMAL).",
        "- *play*: stage seconds per wall second of the e2e scripts through the program.",
        "- *start*: the program's whole run from start to its first drawn frame (a one-shot script).",
        "",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    p.add_argument("--reps", type=int, default=7)
    p.add_argument("--core", type=int, default=max(0, (os.cpu_count() or 1) - 2))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "performance.md"))
    p.add_argument("--smoke", action="store_true")
    args = p.parse_args()
    suite = Suite(args)
    started = time.time()
    print(HEADER, flush=True)
    try:
        suite.start_xvfb()
        suite.sprites()
        suite.game_frames()
        suite.love()
        suite.scene_entry()
        suite.settings()
        suite.memory()
        suite.play()
        suite.start()
    finally:
        suite.stop_xvfb()
    if args.out != "-":
        write_doc(suite, args.out, time.time() - started)
    return 0


if __name__ == "__main__":
    sys.exit(main())
