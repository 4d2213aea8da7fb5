#!/usr/bin/env python3
"""The renderer on a level 30 fight, beside the renderer's baseline in the same run.

    bench/render/level_frames.py [--program build/release/app/varnok] [--level 30]
                                 [--seed 1] [--first 300] [--last 900] [--cpu-only]

Runs the desktop program twice under Xvfb with Mesa's software GL (llvmpipe) at
1280 x 720, the autoplay bot playing the level on fixed 1/60 s frames (so both
runs see the same frames): once as it draws (culling, sorting, instancing, the
state cache, sun shadows on), once with --render-baseline --no-shadows (every
part its own draw with every state set, no shadow map: how the renderer drew
before). Over frames FIRST to LAST it prints, from the renderer's own counters
(--render-stats), the median and 99th percentile of draw calls, binds, state
calls, triangles and render_world's CPU time, and the program's own average
frame time (world step + drawing, drawing finished with glFinish) for the whole run.
Not a phone figure: llvmpipe is a floor to compare the two paths on.

llvmpipe shades vertices inside the draw calls, on the calling thread, so
render_world's time there is mostly the driver's drawing. The CPU cost of
drawing a frame itself is measured by two more runs, renderer and baseline,
with Mesa's no-op pipe (GALLIUM_NOOP=1: every GL call is checked and its
state kept as usual, nothing is drawn): render_world's time is then the
renderer's own work and the GL calls it makes. --cpu-only runs just those two.
"""

import argparse
import csv
import os
import re
import statistics
import subprocess
import tempfile


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]


def run(program, level, seed, frames, extra, folder, tag, noop=False):
    stats = os.path.join(folder, tag + ".csv")
    env = ["LIBGL_ALWAYS_SOFTWARE=1"] + (["GALLIUM_NOOP=1"] if noop else [])
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "env"] + env + [program,
           "--autoplay", "--level", str(level), "--seed", str(seed), "--frames", str(frames),
           "--set", "network_reachable=false", "--screenshot", os.path.join(folder, tag + ".png"),
           "--render-stats", stats, "--profile", os.path.join(folder, tag + ".db")] + extra
    out = subprocess.run(cmd, capture_output=True, text=True).stdout
    m = re.search(r"([\d.]+) ms a frame \(world ([\d.]+) ms, drawing ([\d.]+) ms\)", out)
    with open(stats) as f:
        rows = list(csv.DictReader(f))
    return rows, (float(m.group(1)), float(m.group(2)), float(m.group(3))) if m else None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--program", default="build/release/app/varnok")
    ap.add_argument("--level", type=int, default=30)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--first", type=int, default=300)
    ap.add_argument("--last", type=int, default=900)
    ap.add_argument("--cpu-only", action="store_true", help="only the two runs on the no-op pipe")
    a = ap.parse_args()
    paths = (("renderer", []), ("baseline", ["--render-baseline", "--no-shadows"]))
    with tempfile.TemporaryDirectory() as folder:
        results = {}
        for tag, extra in paths:
            results[tag + " cpu"] = run(a.program, a.level, a.seed, a.last, extra, folder, tag + "_noop", noop=True)
            if not a.cpu_only:
                results[tag] = run(a.program, a.level, a.seed, a.last, extra, folder, tag)

    def table(title, tags, cols):
        print(title)
        print("%-14s %22s %22s" % ("", tags[0] + ": median / p99", tags[1] + ": median / p99"))
        for c in cols:
            cells = []
            for tag in tags:
                v = [float(r[c]) for r in results[tag][0] if a.first <= int(r["frame"]) <= a.last]
                cells.append("%10.3g / %-10.3g" % (statistics.median(v), percentile(v, 99)))
            print("%-14s %22s %22s" % (c, cells[0], cells[1]))

    print("frames %d-%d of level %d, seed %d" % (a.first, a.last, a.level, a.seed))
    table("the renderer's counters, and render_world's CPU time with nothing drawn (no-op pipe):",
          ("renderer cpu", "baseline cpu"), ["draw_calls", "binds", "state_changes", "triangles", "cpu_ms"])
    if a.cpu_only:
        return
    table("under llvmpipe (render_world's time includes the driver's drawing):", ("renderer", "baseline"), ["cpu_ms"])
    for tag in ("renderer", "baseline"):
        t = results[tag][1]
        if t:
            print("%s: %.2f ms a frame (world %.2f ms, drawing %.2f ms), frames 1-%d" % (tag, t[0], t[1], t[2], a.last))
    r, b = results["renderer"][1], results["baseline"][1]
    if r and b:
        print("frame time ratio renderer / baseline: %.2f (drawing alone %.2f)" % (r[0] / b[0], r[2] / b[2]))


if __name__ == "__main__":
    main()
