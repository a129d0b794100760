#!/usr/bin/env python3
"""One line that sums up a run of the game from its trace (JSON Lines, docs/driver.md).

    scripts/trace-summary.py TRACE [LABEL]

Prints, for example, "Tour: 11 scene changes over 7 screens, 90 touches, 1 link asked for,
0 missing, 212 s of game time, exit status 0" (a link asked for is one the game handed to the
URL opener: opened in a window, recorded headless). A trace that cannot be read says so and the
script exits with 1.
"""
import json
import sys


def summary(path, label):
    scenes, screens, touches, links, missing, status, seconds = 0, set(), 0, 0, 0, None, 0.0
    with open(path, encoding="utf-8") as trace:
        for line in trace:
            event = json.loads(line)
            kind = event.get("ev")
            seconds = max(seconds, float(event.get("t", 0)))
            if kind == "scene":
                scenes += 1
                screens.add(event.get("name"))
            elif kind == "touch" and event.get("phase") == "began":
                touches += 1
            elif kind == "url":
                links += 1
            elif kind == "missing":
                missing += 1
            elif kind == "quit":
                status = event.get("status")
    ended = "no end recorded" if status is None else f"exit status {status}"
    return (f"{label}: {counted(scenes, 'scene change')} over {counted(len(screens), 'screen')}, "
            f"{counted(touches, 'touch', 'touches')}, {counted(links, 'link')} asked for, "
            f"{missing} missing, {seconds:.0f} s of game time, {ended}")


def counted(n, one, many=None):
    return f"{n} {one if n == 1 else many or one + 's'}"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2].strip())
    label = sys.argv[2] if len(sys.argv) == 3 else "Run"
    try:
        print(summary(sys.argv[1], label))
    except (OSError, ValueError) as error:
        print(f"{label}: no summary, the trace {sys.argv[1]} cannot be read ({error})")
        sys.exit(1)


if __name__ == "__main__":
    main()
