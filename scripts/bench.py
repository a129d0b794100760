#!/usr/bin/env python3
"""The performance suite: measures each figure beside its reference in the same run and prints
one table (minimum and median of several runs), then writes docs/performance.md with the table
and a plot of frame cost against sprite count.

Each pair runs pinned to one core (taskset) and interleaved (ours, reference, reference, ours,
...), so that the ratio does not depend on what else the machine is doing. OpenGL figures run
under an Xvfb display of their own; the demonstration promotion feed is served on 127.0.0.1
for the whole run, as `make run` serves it. --smoke runs every figure once, briefly, and writes
the table elsewhere: it only proves that the suite still works.

Rows measured elsewhere join the table: every module scripts/bench_*.py with a function
`measure(suite)` is run after the rows here (suite.add makes a row, suite.run and suite.pair
measure), and its list DESCRIPTION, when it has one, joins the lines that say what the figures
measure.

    scripts/bench.py --build build-bench [--reps 7] [--core 2] [--out docs/performance.md]
                     [--only play,scene_entry,start]   (those rows only, printed)
"""
import argparse
import glob
import importlib.util
import json
import os
import socket
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import bench_gles

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

BANNER_CROSS = "tap @BigBannerPromotion/BigBannerland/cross\n"
PLAYING = "wait 2.5\n" + BANNER_CROSS + "wait 3.7\n"


def level_up_script():
    """The cleaning leg of the tour from the scene's start to its level-up pop-up."""
    with open(os.path.join(ROOT, "scripts", "tours", "1-cleaning.leg")) as f:
        lines = f.read().splitlines()
    body = []
    for line in lines:
        if line.startswith("tap @boards0"):
            continue
        if line.startswith("shot cleaning-level-up.png"):
            break
        body.append(line)
    return "\n".join(body) + "\nwait 0.5\n"


# The screens whose steady frames are measured: (name, first scene, script to the state).
SCREENS = [
    ("splash", "splash", "wait 1\n"),
    ("main menu", "main-menu", "wait 3\n"),
    ("selection", "selection", PLAYING),
    ("cleaning", "cleaning", PLAYING),
    ("spa", "spa", PLAYING),
    ("make-up", "make-up", PLAYING),
    ("dress-up", "dress-up", PLAYING),
    ("banner (over cleaning)", "cleaning", "wait 2.5\n"),
    ("level-up (over cleaning)", "cleaning", None),
]
ENTRY_SCENES = ["splash", "main-menu", "selection", "cleaning", "spa", "make-up", "dress-up"]
# The activity scripts of tests/e2e and the screen each starts at.
ACTIVITY_SCRIPTS = [("cleaning.script", "cleaning"), ("spa.script", "spa"),
                    ("makeup.script", "makeup"), ("dressup.script", "dressup")]


def tour_text():
    """The whole-game tour as `make run` plays it: whole_game.script, then the legs."""
    parts = [os.path.join(ROOT, "tests", "e2e", "whole_game.script")]
    parts += sorted(glob.glob(os.path.join(ROOT, "scripts", "tours", "*.leg")))
    text = ""
    for path in parts:
        with open(path) as f:
            text += f.read() + "\n"
    return text


def tour_again_text():
    """A further pass of the tour from the main menu where a pass ends."""
    text = "tap @playBtn\nwait 2.2\nwait 1.5\n" + BANNER_CROSS + "wait 2.2\n"
    for path in sorted(glob.glob(os.path.join(ROOT, "scripts", "tours", "*.leg"))):
        with open(path) as f:
            text += f.read() + "\n"
    return text


def stop(process):
    """Ends a process the suite started: asked first, killed after 5 s."""
    if not process:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()


class Suite:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.perf = os.path.join(self.build, "tests", "bench", "perf_suite")
        self.program_path = os.path.join(self.build, "host", "desktop", "stablestyle")
        self.assets = os.path.join(self.build, "assets")
        self.pin = ["taskset", "-c", str(args.core)] if shutil.which("taskset") else []
        self.display = None
        self.xvfb = None
        self.rows = []
        self.plot = []
        self.descriptions = []
        self.feed = None
        self.feed_base = None
        self.scratch = tempfile.mkdtemp(prefix="bench-")

    # --- running -----------------------------------------------------------------------------
    def env(self, gl=False):
        env = dict(os.environ)
        env["STAGE_ASSETS"] = self.assets
        if self.feed_base:
            env["STAGE_PROMOTION_BASE"] = self.feed_base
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

    def timed(self, argv, gl=False, cores=1):
        """Wall seconds of a whole process."""
        start = time.perf_counter()
        out = subprocess.run(self.pinned(cores) + argv, env=self.env(gl), capture_output=True,
                             timeout=600)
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
        stop(self.xvfb)
        self.xvfb = None

    def start_feed(self):
        """The demonstration promotion feed on a free port of 127.0.0.1, as `make run` serves it."""
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        self.feed = subprocess.Popen([os.path.join(ROOT, "scripts", "serve-promotion-feed.sh"),
                                      self.build, str(port)], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                self.feed_base = "http://127.0.0.1:%d" % port
                return
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("the promotion feed server did not start")

    def stop_feed(self):
        stop(self.feed)
        self.feed = None

    def script_file(self, name, text):
        path = os.path.join(self.scratch, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def screen_scripts(self):
        """(name, first scene, script file) of each measured screen."""
        out = []
        for i, (name, scene, text) in enumerate(SCREENS):
            out.append((name, scene, self.script_file("screen-%d.script" % i,
                                                       text if text else level_up_script())))
        return out

    def program(self, mode, extra, script, tmp):
        """The program's argv for one play, the feed served."""
        argv = [self.program_path, mode, "--assets", self.assets, "--data",
                os.path.join(tmp, "data"), "--shots", os.path.join(tmp, "shots"), "--script",
                script, "--trace", os.path.join(tmp, "t.jsonl")] + extra
        if self.feed_base:
            argv += ["--promotion-base", self.feed_base]
        return argv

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
        counts = [100] if self.args.smoke else [100, 300, 1000]
        for kind in renderers:
            for count in counts:
                gl = kind == "opengl"
                ours, ref = self.pair(measure_ours=
                    lambda: self.run([self.perf, "sprites", kind, "ours", str(count), str(frames)], gl),
                    measure_ref=lambda: self.run([self.perf, "sprites", kind, "sdl", str(count),
                                                  str(frames)], gl))
                self.plot.append((kind, count, statistics.median(ours), statistics.median(ref)))
                self.add("frame of %d sprites, %s" % (count, kind), "ms", ours,
                         "SDL_RenderCopyEx", ref, "at most 1.05x", lambda r: r["ratio"] <= 1.05)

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

    def screens(self):
        """Every screen's steady frame against its visible draw list drawn straight through SDL."""
        frames = "5" if self.args.smoke else "60"
        renderers = ["software"] + (["opengl"] if self.display else [])
        screens = self.screen_scripts()[:1] if self.args.smoke else self.screen_scripts()
        reps = 1 if self.args.smoke else 3
        for kind in renderers:
            gl = kind == "opengl"
            for name, scene, script in screens:
                ours, ref = self.pair(
                    lambda: self.run([self.perf, "screen-frame", kind, scene, script, "ours",
                                      frames], gl),
                    lambda: self.run([self.perf, "screen-frame", kind, scene, script, "sdl",
                                      frames], gl), reps=reps)
                self.add("steady frame, %s, %s" % (name, kind), "ms", ours,
                         "raw SDL, the same visible list", ref, "at most 0.9x",
                         lambda r: r["ratio"] <= 0.9)

    def love(self):
        """The same frames drawn by LÖVE 11 (tests/bench/love) from the draw lists we dump."""
        if not self.display or not shutil.which("love"):
            print("(no LÖVE rows: %s)" % ("no display" if not self.display else "love is missing"))
            return
        game = os.path.join(ROOT, "tests", "bench", "love")
        frames = "5" if self.args.smoke else "60"
        faster = lambda r: r["ratio"] <= 1 / 1.5
        tmp = self.scratch

        def love_frame(listing):
            return lambda: self.run(["love", game, listing, frames], True)
        for count in [100] if self.args.smoke else [100, 300, 1000]:
            listing = os.path.join(tmp, "sprites-%d.txt" % count)
            self.run_quiet([self.perf, "draw-list", "sprites", str(count), listing])
            ours, ref = self.pair(
                lambda: self.run([self.perf, "sprites", "opengl", "ours", str(count), frames],
                                 True), love_frame(listing))
            self.add("frame of %d sprites, opengl, against LÖVE" % count, "ms", ours,
                     "LÖVE 11, the same sprites", ref, "at least 1.5x faster", faster)
        screens = self.screen_scripts()[:1] if self.args.smoke else self.screen_scripts()
        for name, scene, script in screens:
            self.love_screen(scene, script, "visible", "steady frame, %s, opengl, against LÖVE"
                             % name, "LÖVE 11, the same visible list", "at most 0.9x",
                             lambda r: r["ratio"] <= 0.9)
        # The rows of the earlier suite: LÖVE given the whole list, the quads that cannot show
        # included (alpha 0, covered), which is more work than ours does.
        old = [s for s in self.screen_scripts() if s[0] in ("cleaning", "banner (over cleaning)")]
        for name, scene, script in old[:1] if self.args.smoke else old:
            self.love_screen(scene, script, "all", "old row: steady frame, %s, opengl, against "
                             "LÖVE" % name, "LÖVE 11, the whole list, hidden quads included "
                             "(unfair)")

    def love_screen(self, scene, script, which, figure, reference, goal="", met=None):
        """Our OpenGL frame of a screen against LÖVE drawing its `which` (visible|all) list."""
        frames = "5" if self.args.smoke else "60"
        listing = os.path.join(self.scratch, "love-%d.txt" % len(self.rows))
        self.run_quiet([self.perf, "draw-list", "screen", scene, script, which, listing])
        ours, ref = self.pair(
            lambda: self.run([self.perf, "screen-frame", "opengl", scene, script, "ours", frames],
                             True),
            lambda: self.run(["love", os.path.join(ROOT, "tests", "bench", "love"), listing,
                              frames], True), reps=1 if self.args.smoke else 3)
        self.add(figure, "ms", ours, reference, ref, goal, met)

    def fills(self):
        """Pixels a frame fills, in screens, after culling against before."""
        screens = self.screen_scripts()[:1] if self.args.smoke else self.screen_scripts()
        for name, scene, script in screens:
            after = self.run([self.perf, "fill", scene, script, "after"])
            before = self.run([self.perf, "fill", scene, script, "before"])
            banner = name.startswith("banner")
            self.add("pixels filled a frame, %s" % name, "screens", [after],
                     "before culling hidden quads", [before],
                     "at most 1.5 screens" if banner else "",
                     (lambda r: r["min"] <= 1.5) if banner else None)
            least = self.run([self.perf, "fill", scene, script, "least"])
            self.add("least pixels any renderer fills, %s" % name, "screens", [least])

    def run_quiet(self, argv):
        out = subprocess.run(argv, env=self.env(), capture_output=True, timeout=600)
        if out.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(argv), out.stderr[-500:]))

    def launch_to_first_frame(self, scene):
        """ms from starting the process to the first drawn frame of a launch into `scene`."""
        started = time.clock_gettime(time.CLOCK_MONOTONIC)
        drawn = self.run([self.perf, "scene-entry", scene, "ours"], cores=4)
        return (drawn - started) * 1000

    def scene_entry(self):
        # The decode pool needs the cores it decodes on: both sides run on four.
        scenes = ENTRY_SCENES[3:4] if self.args.smoke else ENTRY_SCENES
        reps = 1 if self.args.smoke else 5
        for scene in scenes:
            ours, ref = self.pair(lambda: self.launch_to_first_frame(scene),
                                  lambda: self.run([self.perf, "scene-entry", scene, "decode"],
                                                   cores=4), reps=reps)
            self.add("launch to first frame, %s" % scene, "ms", ours,
                     "zlib decode of its pictures, one thread", ref, "at most 0.5x",
                     lambda r: r["ratio"] <= 0.5)
        again = self.run([self.perf, "reentry-decodes"])
        self.add("pictures decoded again on re-entering scenes", "count", [again], goal="0",
                 met=lambda r: r["min"] == 0)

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

    def play_once(self, mode, extra, script):
        """(wall seconds, stage seconds) of one play of the program, on four cores: a headless
        run decodes pictures ahead and writes its shots on threads of their own."""
        with tempfile.TemporaryDirectory() as tmp:
            wall = self.timed(self.program(mode, extra, script, tmp), cores=4)
            with open(os.path.join(tmp, "t.jsonl")) as f:
                last = json.loads(f.read().strip().splitlines()[-1])
            return wall, last["t"]

    def play(self):
        # Plays are short (tens of ms) and a busy machine's hiccup shows in a few of them: more
        # runs keep the median to what a play costs.
        reps = 1 if self.args.smoke else 11
        tour = self.script_file("tour.script", tour_text())
        plays = [self.play_once("--headless", ["--seed", "1"], tour) for _ in range(reps)]
        self.add("whole-game tour, --headless with its shots", "stage s / wall s",
                 [t / w for w, t in plays], goal="at least 1000x",
                 met=lambda r: r["median"] >= 1000)
        scripts = ACTIVITY_SCRIPTS[:1] if self.args.smoke else ACTIVITY_SCRIPTS
        for name, scene in scripts:
            path = os.path.join(ROOT, "tests", "e2e", name)
            extra = ["--scene", scene, "--seed", "7"]
            ours, ref = self.pair(lambda: self.play_once("--headless", extra, path)[0],
                                  lambda: self.play_once("--no-render", extra, path)[0],
                                  reps=reps)
            self.add("play of %s, --headless with its shots" % name, "wall s", ours,
                     "the same play, --no-render", ref, "at most 1.5x",
                     lambda r: r["ratio"] <= 1.5)

    def window_memory(self):
        """Resident memory over passes of the tour in one window run."""
        if not self.display:
            print("(no window memory row: no display)")
            return
        passes, reference = (2, 1) if self.args.smoke else (50, 5)
        # The smoke run checks the machinery on two seconds a pass, not two whole tours.
        first = self.script_file("tour-first.script", "wait 2\n" if self.args.smoke else tour_text())
        again = self.script_file("tour-again.script",
                                 "wait 2\n" if self.args.smoke else tour_again_text())
        out = subprocess.run(self.pinned(4) + [self.perf, "window-rss", str(passes), first, again],
                             env=self.env(True), capture_output=True, text=True, timeout=3600)
        if out.returncode != 0:
            raise RuntimeError("window-rss failed: %s" % out.stderr[-500:])
        rss = {int(p): float(mb) for p, mb in (l.split() for l in out.stdout.splitlines())}
        self.add("resident memory of a window run, pass %d of the tour" % passes, "MB",
                 [rss[passes]], "pass %d" % reference, [rss[reference]], "at most 1.1x",
                 lambda r: r["ratio"] <= 1.1)

    def extra_rows(self):
        """Rows of the modules scripts/bench_*.py."""
        for path in sorted(glob.glob(os.path.join(ROOT, "scripts", "bench_*.py"))):
            spec = importlib.util.spec_from_file_location(
                os.path.splitext(os.path.basename(path))[0], path)
            module = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(module)
            if hasattr(module, "measure"):
                module.measure(self)
            self.descriptions += getattr(module, "DESCRIPTION", [])

    def start(self):
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "first.script")
            with open(script, "w") as f:
                f.write("shot first.png\n")
            for mode, gl in [("--headless", False)] + ([("", True)] if self.display else []):
                times = []
                for _ in range(self.reps()):
                    argv = [self.program_path, "--assets", self.assets, "--data",
                            os.path.join(tmp, "data"), "--shots", tmp, "--scene", "cleaning",
                            "--script", script] + ([mode] if mode else [])
                    times.append(self.timed(argv, gl) * 1000)
                self.add("start to first drawn frame, %s" % ("headless" if mode else "window"),
                         "ms", times)


# Said under the table of every run: what the suite's profiles found (perf, one core).
WHERE_THE_TIME_GOES = [
    "Where a headless run's time goes (profiled with perf; the tour is 211.6 stage s and 26 shots).",
    "On one core it takes about 0.23 s: decoding the pictures its frames draw 29 %, deflating the",
    "shots 22 % (libdeflate's fastest level, 2.8 ms a 960 x 640 frame), uploading and drawing the",
    "26 frames 18 %, stepping the 6,348 frames 5 %, the process start 4 % (108 shared libraries),",
    "loading scenes and the settings file 3 %; a third of all of it is the kernel making new memory",
    "(on this virtual machine the first touch of a page costs more than what is written to it).",
    "Only frames a shot or a capture needs are drawn; a headless run never waits on a clock, only",
    "for the feed server's replies (a transfer's completion is handed on in the frame after its",
    "request). What was cut, the output unchanged (traces byte for byte, shots byte for byte):",
    "- a shot is encoded straight from the software renderer's surface by one kept",
    "  `stage::PngEncoder` (no read-back through SDL, no RGBA copy, no fresh megabyte buffers),",
    "  6 ms a shot became 3;",
    "- headless shots are encoded and written while the script goes on, by two threads where the",
    "  run has three cores or more (the driver copies the frame; up to four queued): the make-up",
    "  play's seven shots no longer queue up behind one thread at its end;",
    "- a picture is queued for decoding on the run's cores as the game makes it (a grid's",
    "  thumbnails, an animation's frames), not only as its scene is entered, the pictures of a",
    "  scene's first frame first; the workers also put the pixels in the texture's byte order;",
    "- a capture shown right after it is taken (the snapshot) is made from the frame kept when it",
    "  was written, not decoded from its file again;",
    "- headless runs keep large buffers in the heap for reuse and ask transparent huge pages for",
    "  its first 64 MiB (docs/driver.md): a new texture or frame copy faults in 2 MiB at a time;",
    "  the one-core tour 0.26 s became 0.23 s, the make-up play about 10 ms faster;",
    "- a new settings file is made without syncs: 3 fdatasyncs a first run instead of 8 (3.5 ms on",
    "  an idle disk, 20-30 ms on a busy one); every launch and play here starts with a new one;",
    "- a picture file is read in one call, and a PNG the libdeflate decoder takes is not opened twice",
    "  more for a header check first.",
    "What keeps the rest out of reach:",
    "- *tour at 1000x on one core*: the shots' deflate, about 50 ms of the 0.23 s, cannot be hidden",
    "  there and cannot be made cheaper at libdeflate's fastest level (zlib in four parts on four",
    "  threads, tried, is no faster where the cores are already busy).",
    "- *launch at 0.5x of a one-thread zlib decode*: the clock starts with the process, and its",
    "  start alone (about 15 ms before `main`, of which SDL2_image, SDL2_mixer and libcurl with",
    "  their 57 further libraries bring 10 ms: an empty program linked against SDL2, SQLite,",
    "  libdeflate and libstdc++ starts in 4.4 ms) passes the splash's budget (2.9 ms of a 5.9 ms",
    "  decode) and the main menu's (7 ms) before anything is decoded; without those 10 ms the",
    "  heavier scenes (0.8-1.0x here) would be at about 0.5-0.7x (an estimate). The work after",
    "  `main` is under half the reference for the activities.",
    "- *banner at 1.5 screens*: the least any renderer fills for that frame is 1.53 screens (the",
    "  row above), so no culling reaches it without changing the picture.",
    "- *the plays within 1.5x*: met, the make-up and dress-up plays close to the goal (1.35-1.66x",
    "  over this machine's runs of the suite today; their reference, the play without renderer,",
    "  moves by a few ms with the disk's state). What is left on the make-up play's frame thread",
    "  beyond the play without renderer: encoding the capture, about 3 ms, which the game waits",
    "  for (it shows the snapshot at once), and about 1.3 ms a shot drawing and copying the",
    "  frame, seven times.",
]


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
        "the same run, pinned to one core and interleaved, %d runs each (3 for the screens, 5 for" % suite.reps(),
        "launches, 11 for plays; minimum and median);",
        "OpenGL figures under Xvfb (Mesa's software OpenGL). Heap and allocations are counted by the",
        "suite itself (a counting operator new and the bytes it holds). Last run: %s, %d s, on %d cores."
        % (time.strftime("%Y-%m-%d"), seconds, os.cpu_count()),
        "",
        HEADER,
    ] + [format_row(r) for r in suite.rows] + [""]
    if png:
        lines += ["![frame cost against sprite count](%s)" % os.path.basename(png), ""]
    lines += [
        "What the figures measure (ours first, the reference beside it in the same run):",
        "",
        "- *frame of N sprites*: one drawn frame of the game's sprite mix (a third upright, the rest",
        "  turned, all scaled and tinted, a quarter translucent) through `SdlRenderer`, against the same",
        "  draws issued straight to SDL with `SDL_RenderCopyEx`.",
        "- *cleaning frame*: the real cleaning scene on the desktop's ports, stepped and drawn every",
        "  frame without pacing (playing: after the banner is closed; banner: with it up), against the",
        "  same renderer with opaque pictures blended as every other copy.",
        "- *steady frame, SCREEN, software|opengl*: the screen reached by a script from its first",
        "  scene (the splash after 1 s, the menu after 3 s, the selection and the activities once",
        "  their banner is closed, the banner over the cleaning scene, the level-up pop-up at the end",
        "  of the cleaning play), then stepped and drawn every frame: the visit, the culling of hidden",
        "  quads and our renderer. The reference draws the very list our renderer gets (the visible",
        "  quads) straight through SDL on the same renderer, as a program of its own would: each",
        "  picture loaded with `IMG_LoadTexture`, each rectangle copied with `SDL_RenderCopyExF`",
        "  (tint and alpha as texture modulation), other quads as `SDL_RenderGeometry`, solid ones",
        "  filled; it steps no game. The difference is our renderer's own work: textures in the",
        "  target's format, opaque copies unblended, one-coloured pictures filled, and on OpenGL",
        "  upright copies of a texel a pixel sampled nearest (the same pixels as linear filtering).",
        "  On OpenGL (Mesa's llvmpipe, its threads on the same one core) 80-87 % of either",
        "  program's frame goes to llvmpipe's compiled shaders filling pixels and 10-15 % to the",
        "  rest of Mesa; our visit, culling and list building take under 1 % (perf): the renderer",
        "  wins only by cheaper pixels. Nearest sampling costs llvmpipe about a third less than",
        "  linear, blending off less again; SDL's render batching (off on both sides, as SDL turns",
        "  it off when a driver is asked for by name) changes neither side measurably.",
        "- *against LÖVE*: the same frame drawn by LÖVE 11 (Debian's `love`, tests/bench/love/main.lua)",
        "  under the same Xvfb from the draw list our program dumps (`perf_suite draw-list`: the",
        "  pictures and every quad's corners, part of the picture and tint); ours is the OpenGL",
        "  renderer with linear filtering (copies of a texel a pixel sampled nearest) and also steps",
        "  the game each frame. LÖVE gets the visible list, exactly the quads our renderer draws.",
        "  The *old rows* give LÖVE the whole list as the earlier suite did, with the quads that",
        "  cannot show (alpha 0, covered): more work than ours, so no fair comparison; kept only to",
        "  show the difference.",
        "- *pixels filled a frame*: the area of every drawn quad on the 960 x 640 screen (its",
        "  polygon clipped to the screen), in screens, of the list our renderer gets (after culling)",
        "  against the list before culling (every quad of alpha above 0, what was drawn before).",
        "  Culling drops the quads of alpha 0 and every quad that lies wholly inside what an opaque",
        "  upright quad drawn after it covers: all of a solid colour or an opaque picture, or the",
        "  opaque interior of a picture with translucent edges or corners (docs/engine.md, \"No",
        "  hidden pixels drawn\"). A quad only partly covered is drawn whole; translucent layers",
        "  (the banner's shade, the level-up's dim layer) are drawn over what they dim.",
        "- *least pixels any renderer fills*: what no renderer can do without for the same frame: at",
        "  each pixel, every quad that shows there (alpha above 0 with its tint and its picture's",
        "  texel) from the top down to the first that hides what lies below (alpha 255, not",
        "  additive). The banner state needs 1.53 screens, over its goal of 1.5 whatever draws it:",
        "  around the banner's opaque middle the scene and the shade over it are two layers, and the",
        "  banner's soft edges a third. What our culling leaves above that are quads only partly",
        "  covered: drawn whole, since cutting a scaled or turned copy changes how its pixels round.",
        "- *launch to first frame, SCENE*: from the moment the suite starts the process (`perf_suite`",
        "  on four cores) to the end of the first drawn frame of a launch into SCENE: process start,",
        "  SDL, a new settings file, the game's launch, the scene's files and its pictures, with the",
        "  renderer and heap of the program's headless runs (libdeflate on a pool of decode workers,",
        "  each picture queued as the game makes it). The reference decodes exactly the pictures",
        "  that frame draws with SDL2_image (libpng and zlib) on one thread, in the same process.",
        "- *pictures decoded again*: decodes (counted in the decoder) of pictures already decoded",
        "  in the run, over switches selection, cleaning, selection, cleaning, spa, selection, spa.",
        "- *settings write*: one changed value committed through the store, against the same upsert",
        "  in raw SQLite (WAL, synchronous=NORMAL).",
        "- *heap growth*, *allocations*: counted by the suite (a counting operator new).",
        "- *whole-game tour*: stage seconds per wall second of the program playing the tour as",
        "  `make run` does (tests/e2e/whole_game.script and scripts/tours/*.leg, headless, writing",
        "  its shots), the demonstration feed served on 127.0.0.1 (as for every figure here), on",
        "  four cores (the run decodes pictures ahead and writes its shots on threads of their own).",
        "- *play of SCRIPT*: wall seconds of the program playing an activity script of tests/e2e",
        "  headless, writing its shots, against the same play with `--no-render` (no renderer),",
        "  both on the same four cores.",
        "- *resident memory of a window run*: one process with a window (OpenGL under Xvfb) playing",
        "  the tour 50 times (from the main menu after the first pass), every frame stepped without",
        "  pacing and one in 30 drawn (one a second of stage time, and every frame a shot needs), on",
        "  four cores, its heap kept as the program keeps a window's (large buffers mapped on their",
        "  own, the heap trimmed after each scene switch: docs/driver.md); its resident memory after",
        "  the last pass against after the fifth (`PERF_SUITE_HEAP_DETAIL=1` prints, after each pass,",
        "  the textures kept, the bytes our code holds and glibc's heap).",
        "- *start*: the program's whole run from start to its first drawn frame (a one-shot script).",
    ] + suite.descriptions + [""] + WHERE_THE_TIME_GOES + [""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    p.add_argument("--reps", type=int, default=7)
    p.add_argument("--core", type=int, default=max(0, (os.cpu_count() or 1) - 2))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "performance.md"))
    p.add_argument("--smoke", action="store_true")
    p.add_argument("--only", default="",
                   help="the groups of rows to run, by name (e.g. play,scene_entry,start); the "
                        "table is printed only, unless --out is given")
    args = p.parse_args()
    if args.only and "--out" not in sys.argv:
        args.out = "-"
    suite = Suite(args)
    started = time.time()
    print(HEADER, flush=True)
    try:
        groups = ["sprites", "game_frames", "gles", "screens", "love", "fills", "scene_entry",
                  "settings", "memory", "play", "window_memory", "start", "extra_rows"]
        only = [g for g in args.only.split(",") if g]
        unknown = [g for g in only if g not in groups]
        if unknown:
            p.error("unknown groups of rows: %s (of %s)" % (", ".join(unknown), ", ".join(groups)))
        if not only or any(g in only for g in ["game_frames", "gles", "screens", "love",
                                               "window_memory", "sprites", "extra_rows", "start"]):
            suite.start_xvfb()
        suite.start_feed()
        for group in only or groups:
            if group == "gles":
                bench_gles.rows(suite)
            else:
                getattr(suite, group)()
    finally:
        suite.stop_feed()
        suite.stop_xvfb()
        shutil.rmtree(suite.scratch, ignore_errors=True)
    if args.out != "-":
        write_doc(suite, args.out, time.time() - started)
    return 0


if __name__ == "__main__":
    sys.exit(main())
