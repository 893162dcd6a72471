#!/usr/bin/env python3
"""What a frame costs as a scene grows: writes a content folder in which a level holds its props
(every course object that is not part of the game: walls, furniture, boxes; not checkpoints, coin,
finish, hazards or ramps) N times, each copy moved 300 m further along x, far outside the room, so
the lap drives the same course. Then times headless autopilot runs of the level as shipped and of
its copy: whole runs to the finish and one-frame runs (the start), medians of --runs each, and
prints the cost of one frame of the lap (lap minus start, over the frames driven).

  tools/prop_copies.py --exe build/carpet-rally [--level LevelUltraHard40] [--copies 8] [--runs 7]
                       [--keep DIR]

Pin it to one core for steady figures: taskset -c 3 tools/prop_copies.py ...
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time

GAMEPLAY = {"CheckPoint", "CoinNew", "FinishLine", "Ramp", "Bollard", "BollardOneHit", "OilTrap", "ObstacleRotator",
            "ObstacleRotatorZ", "Smasher", "CarCrusher"}
SHIFT = 300.0  # m between copies along x


def write_content(src, level, copies, out):
    """A content folder at out: links to src's files, with level's props copied `copies` times."""
    os.makedirs(os.path.join(out, "scenes"))
    for name in os.listdir(src):
        if name != "scenes":
            os.symlink(os.path.join(src, name), os.path.join(out, name))
    for name in os.listdir(os.path.join(src, "scenes")):
        if name != level + ".json":
            os.symlink(os.path.join(src, "scenes", name), os.path.join(out, "scenes", name))
    with open(os.path.join(src, "scenes", level + ".json")) as f:
        scene = json.load(f)
    props = 0
    for o in scene["objects"]:
        if o.get("name") != "Course":
            continue
        originals = [c for c in o.get("children", []) if c.get("template") not in GAMEPLAY and "position" in c]
        props = len(originals)
        for k in range(1, copies):
            for c in originals:
                c2 = json.loads(json.dumps(c))
                c2["position"][0] += SHIFT * k
                if "name" in c2:
                    c2["name"] = "%s_copy%d" % (c2["name"], k)
                o["children"].append(c2)
    with open(os.path.join(out, "scenes", level + ".json"), "w") as f:
        json.dump(scene, f)
    return props


def one_run(exe, content, level, frames):
    with tempfile.TemporaryDirectory(prefix="cr-props-") as d:
        rep = os.path.join(d, "report.jsonl")
        args = [exe, "--headless", "--autopilot", "--until-finish", "--scene", level, "--frames", str(frames),
                "--data-dir", d, "--report", rep]
        if content:
            args += ["--content", content]
        t0 = time.monotonic()
        subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        wall = time.monotonic() - t0
        game, lap = 0.0, None
        if os.path.exists(rep):
            with open(rep) as f:
                for line in f:
                    if line.strip():
                        r = json.loads(line)
                        game = max(game, r.get("time", 0))
                        if r.get("event") == "finish":
                            lap = r.get("lapMs")
    return wall, game, lap


def measure(exe, content, level, runs):
    start = statistics.median(one_run(exe, content, level, 1)[0] for _ in range(runs))
    laps = [one_run(exe, content, level, 60 * 150) for _ in range(runs)]
    wall = statistics.median(w for w, _, _ in laps)
    game, lap = laps[0][1], laps[0][2]
    frames = max(1, round(game * 60))
    return start, wall, frames, lap


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default="build/carpet-rally")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    ap.add_argument("--level", default="LevelUltraHard40")
    ap.add_argument("--copies", type=int, default=8)
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--keep", help="write the content folder here and keep it")
    a = ap.parse_args()
    src = os.path.abspath(a.content)
    tmp = None
    if a.keep:
        out = a.keep
    else:
        tmp = tempfile.mkdtemp(prefix="cr-props-content-")
        out = os.path.join(tmp, "content")
    try:
        props = write_content(src, a.level, a.copies, out)
        rows = [("as shipped", props, measure(a.exe, src, a.level, a.runs)),
                ("%dx props" % a.copies, props * a.copies, measure(a.exe, out, a.level, a.runs))]
        print("scene\tprops\tstart_ms\tlap_ms\tframes\tus_per_frame\tlap_game_ms")
        per = []
        for name, n, (start, wall, frames, lap) in rows:
            per.append((wall - start) / frames * 1e6)
            print("%s\t%d\t%.1f\t%.1f\t%d\t%.2f\t%s" % (name, n, start * 1e3, wall * 1e3, frames, per[-1], lap))
        print("frame cost %dx props / as shipped: %.2fx" % (a.copies, per[1] / per[0] if per[0] > 0 else 0))
    finally:
        if tmp:
            shutil.rmtree(tmp)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
