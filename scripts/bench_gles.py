"""The GL ES renderer's rows of the performance suite (scripts/bench.py): the phone's renderer
in an OpenGL ES 2 window under the suite's Xvfb, each figure beside the SDL renderer on SDL's
OpenGL driver drawing the same frame in the same run, pinned and interleaved as every pair."""

DESCRIPTION = [
    "- *gles*: the phone's GL ES 2 renderer (engine/backends/gles) in an OpenGL ES 2 window of the",
    "  desktop program, against our SDL renderer on SDL's OpenGL driver, both under the same Xvfb",
    "  and presenting every frame: the sprite mix's draw list, and the cleaning frame stepped and",
    "  drawn (both renderers draw opaque pictures unblended). The SDL renderer also samples nearest",
    "  where a copy maps texels to pixels one to one (the same colour, far less work in Mesa's",
    "  software rasteriser); the GL ES renderer samples every picture linearly, which a phone's GPU",
    "  does at the cost of nearest: most of the cleaning frame's gap here (about 1.2x before the SDL",
    "  renderer sampled nearest) is llvmpipe's filtering.",
]


def rows(suite):
    if not suite.display:
        print("(no GL ES rows: no display)")
        return
    frames = 5 if suite.args.smoke else 60
    for count in [100] if suite.args.smoke else [100, 300, 1000]:
        ours, ref = suite.pair(
            lambda: suite.run([suite.perf, "gles-sprites", str(count), str(frames)], True),
            lambda: suite.run([suite.perf, "sprites", "opengl", "ours", str(count), str(frames)],
                              True),
            reps=suite.reps() * 2)
        suite.add("frame of %d sprites, gles" % count, "ms", ours,
                  "SDL renderer on OpenGL", ref, "at most 1.05x", lambda r: r["ratio"] <= 1.05)
    frames = 5 if suite.args.smoke else 120
    for when in ["playing", "banner"]:
        ours, ref = suite.pair(
            lambda: suite.run([suite.perf, "game-frame", "gles", when, "unblended", str(frames)],
                              True),
            lambda: suite.run([suite.perf, "game-frame", "opengl", when, "unblended",
                               str(frames)], True),
            reps=suite.reps() * 2)
        suite.add("cleaning frame, %s, gles" % when, "ms", ours, "SDL renderer on OpenGL", ref,
                  "at most 1.05x", lambda r: r["ratio"] <= 1.05)
