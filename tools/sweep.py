#!/usr/bin/env python3
"""Drives levels headless with the autopilot and writes a table: level, finished or not (in the
autopilot's default style, as a first visit), the best lap of its styles with the style and its
change against the laps the medals come from,
checkpoints passed of those on the course, hazards on the course and met, recoveries, real-time
factor, and whether the bonus coin was collected with the seconds its countdown had left (each run
is a first visit: a room's first level plays its intro). Also per room the median lap and hazard
count, so a rising difficulty shows.

  tools/sweep.py --exe build/carpet-rally [--levels LevelEasy4 ...] [--sample N] [--jobs N]
                 [--table FILE] [--laps tools/coursegen/laps.json] [--replays DIR]

--sample N takes N levels spread over every room; --laps writes the measured laps the course
generator turns into medals, and beside them coins.json, the game seconds to the coin (intro
included) it sets the coin times from. Every run is recorded as a replay and re-simulated with
`carpet-rally replay verify` (column "replay": ok, or the verifier's line); --replays DIR keeps the
replay of each level's lap as DIR/LEVEL.replay (the shipped medal ghosts come from there). Exit
status 1 when a level was not finished or a replay did not reproduce.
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
from concurrent.futures import ThreadPoolExecutor

from level_runs import ROOMS, add_level_options, chosen_levels

HAZARDS = {"Bollard", "BollardOneHit", "OilTrap", "ObstacleRotator", "ObstacleRotatorZ", "Smasher", "CarCrusher"}
FRAMES = 60 * 150  # 150 s of game time at the headless 1/60 s frame


def course_of(content, level):
    with open(os.path.join(content, "scenes", level + ".json")) as f:
        scene = json.load(f)
    cps, hazards, coin, limit = 0, [], None, None
    for o in scene["objects"]:
        for path, ov in o.get("overrides", {}).items():
            if path.endswith("ExtraCoinManager"):
                limit = ov.get("ExtraCoinManager", {}).get("TimeToCoinDisappear", limit)
        if o.get("name") != "Course":
            continue
        for c in o.get("children", []):
            t = c.get("template", "")
            if t == "CheckPoint":
                cps += 1
            elif t == "CoinNew":
                coin = c["position"]
            elif t in HAZARDS:
                hazards.append(c)
    # A bollard field is three bollards one hazard: count fields by the name's number.
    fields = set()
    for h in hazards:
        name = h.get("name", h["template"])
        fields.add(name.rstrip("abc") if h["template"] == "Bollard" else name)
    return cps, len(fields), hazards, coin, limit


def coin_time(report_lines, coin):
    """Game time the car passed closest to the bonus coin (within 0.6 m), or None."""
    if not coin:
        return None
    best = None
    for r in report_lines:
        if "position" in r:
            d = ((r["position"][0] - coin[0]) ** 2 + (r["position"][2] - coin[2]) ** 2) ** 0.5
            if d < 0.6 and (best is None or d < best[0]):
                best = (d, r["time"])
    return best[1] if best else None


def met(report_lines, hazards, radius=0.35):
    """Hazards the car came within `radius` m of (its centre), from the 0.1 s samples."""
    seen = set()
    pts = [r["position"] for r in report_lines if "position" in r]
    for i, h in enumerate(hazards):
        hx, hz = h["position"][0], h["position"][2]
        if any((p[0] - hx) ** 2 + (p[2] - hz) ** 2 < radius * radius for p in pts):
            name = h.get("name", h["template"])
            seen.add(name.rstrip("abc") if h["template"] == "Bollard" else name)
    return len(seen)


# Scratch data folders live in memory where the machine has a tmpfs: each fresh folder costs the game
# a dozen synced writes (save, preferences, services database) that a throwaway run does not need
# on a disk. The game itself still syncs; only where its files land changes.
SCRATCH = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None


def verify(exe, replay):
    """'ok' when the replay re-simulates to its recorded lap, else the verifier's line."""
    if not os.path.exists(replay):
        return "no replay"
    v = subprocess.run([exe, "replay", "verify", replay], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return "ok" if v.returncode == 0 else v.stdout.strip() or "exit %d" % v.returncode


def drive(exe, level, first_visit, keep=None, style=0):
    """One autopilot run, recorded and verified; (exit code, report lines, wall seconds, replay verdict).
    keep: where to copy the replay."""
    with tempfile.TemporaryDirectory(prefix="cr-sweep-", dir=SCRATCH) as d:
        rep = os.path.join(d, "report.jsonl")
        if first_visit:
            # A first visit after the game starts: a room's first level plays its intro flight and
            # its tips, and the coin's countdown runs through them.
            with open(os.path.join(d, "prefs.json"), "w") as f:
                f.write('{"format": "carpet-rally preferences", "keys": {"1EasyCamDemoSkip": {"int": 1}}, "version": 1}\n')
        t0 = time.monotonic()
        replay = os.path.join(d, "run.replay")
        p = subprocess.run([exe, "--headless", "--autopilot", "--autopilot-style", str(style), "--until-finish", "--scene", level, "--frames", str(FRAMES),
                            "--data-dir", d, "--report", rep, "--record", replay],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.monotonic() - t0
        lines = []
        if os.path.exists(rep):
            with open(rep) as f:
                lines = [json.loads(l) for l in f if l.strip()]
        verdict = verify(exe, replay)
        if keep and os.path.exists(replay):
            shutil.copyfile(replay, keep)
    return p.returncode, lines, wall, verdict


def lap_of(events):
    fin = [e for e in events if e["event"] == "finish"]
    return fin[0]["lapMs"] / 1000 if fin and fin[0].get("lapMs") is not None else None


def run(exe, content, level, styles, replays=None):
    cps, nh, hazards, coin, limit = course_of(content, level)
    keep = os.path.join(replays, level + ".replay") if replays else None
    code, lines, wall, verdict = drive(exe, level, True, keep)
    events = [l for l in lines if "event" in l]
    fin = [e for e in events if e["event"] == "finish"]
    game = max((l.get("time", 0) for l in lines), default=0)
    got = next((e for e in events if e["event"] == "coin"), None)
    lap = lap_of(events)
    with open(os.path.join(content, "scenes", level + ".json")) as f:
        intro = '"template": "Intro"' in f.read()
    # The lap the medals come from is the best we can drive: a later visit's (no intro, no tips
    # lifting the pedals), in whichever of the autopilot's styles is fastest here.
    best, style = lap, 0
    for st in range(styles):
        if st == 0 and not intro:
            continue
        again_keep = keep + ".again" if keep else None
        _, again_lines, _, again_verdict = drive(exe, level, False, again_keep, st)
        again = lap_of([l for l in again_lines if "event" in l])
        if again_verdict != "ok":
            # A lap its replay does not reproduce rates no medal and ships no ghost; said in the log.
            sys.stderr.write("sweep: %s style %d: %s\n" % (level, st, again_verdict))
            again = None
        if again_keep and os.path.exists(again_keep):
            if again and (best is None or again < best):
                os.replace(again_keep, keep)
            else:
                os.remove(again_keep)
        if again and (best is None or again < best):
            best, style = again, st
    return {
        "level": level, "finished": code == 0 and bool(fin), "lap": best, "style": style,
        "checkpoints": len({e["name"] for e in events if e["event"] == "checkpoint"}), "courseCheckpoints": cps,
        "hazards": nh, "met": met(lines, hazards),
        "recoveries": sum(1 for e in events if e["event"] in ("returned", "stuckBegin", "recovery")),
        "wall": wall, "rtf": game / wall if wall > 0 else 0,
        "coin": coin_time(lines, coin), "coinLimit": limit,
        "coinLeft": got.get("left") if got else None, "coinTotal": got.get("limit") if got else None,
        "replay": verdict,
    }


def main():
    ap = argparse.ArgumentParser()
    add_level_options(ap)
    ap.add_argument("--table")
    ap.add_argument("--laps")
    ap.add_argument("--replays", help="keep each level's replay as DIR/LEVEL.replay")
    ap.add_argument("--styles", type=int, default=3, help="autopilot styles tried for the best lap (1: the default only)")
    ap.add_argument("--previous", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "coursegen", "laps.json"),
                    help="laps to compare with (default: the ones the medals come from)")
    a = ap.parse_args()
    previous = {}
    if a.previous and os.path.exists(a.previous):
        with open(a.previous) as f:
            previous = json.load(f)
    levels = chosen_levels(a)
    t0 = time.monotonic()
    # Longest laps first (by the laps the medals come from), so no long level is left to run alone
    # at the end while the other jobs stand idle; the table keeps the levels' order.
    order = sorted(range(len(levels)), key=lambda i: -previous.get(levels[i], 0))
    with ThreadPoolExecutor(a.jobs) as pool:
        if a.replays:
            os.makedirs(a.replays, exist_ok=True)
        done = dict(zip(order, pool.map(lambda i: run(a.exe, a.content, levels[i], a.styles, a.replays), order)))
        rows = [done[i] for i in range(len(levels))]
    wall = time.monotonic() - t0
    out = ["level\tfinished\tlap_s\tbest_style\tvs_previous\tcheckpoints\thazards\tmet\trecoveries\tcoin_s/limit\tcoin_collected_left\trealtime_x\treplay"]
    for r in rows:
        coin = "%s/%s" % ("%.1f" % r["coin"] if r["coin"] is not None else "-", r["coinLimit"] if r["coinLimit"] is not None else "template")
        got = "yes %.1f s (%.0f%%)" % (r["coinLeft"], 100 * r["coinLeft"] / r["coinTotal"]) if r["coinLeft"] is not None else "NO"
        prev = previous.get(r["level"])
        vs = "%+.1f%%" % (100 * (r["lap"] - prev) / prev) if prev and r["lap"] else "-"
        out.append("%s\t%s\t%s\t%d\t%s\t%d/%d\t%d\t%d\t%d\t%s\t%s\t%.0f\t%s" % (
            r["level"], "yes" if r["finished"] else "NO", "%.3f" % r["lap"] if r["lap"] else "-", r["style"], vs,
            r["checkpoints"], r["courseCheckpoints"], r["hazards"], r["met"], r["recoveries"], coin, got, r["rtf"],
            r["replay"]))
    out.append("")
    out.append("room\tlevels\tfinished\tmedian_lap_s\tmedian_previous_s\tmedian_hazards\tcoins_collected\tleast_coin_left")
    for room in ROOMS:
        rr = [r for r in rows if r["level"][5:].rstrip("0123456789") == room]
        if not rr:
            continue
        laps = [r["lap"] for r in rr if r["lap"]]
        prev = [previous[r["level"]] for r in rr if r["level"] in previous]
        left = [r["coinLeft"] / r["coinTotal"] for r in rr if r["coinLeft"] is not None]
        out.append("%s\t%d\t%d\t%s\t%s\t%s\t%d\t%s" % (room, len(rr), sum(r["finished"] for r in rr),
                                                   "%.2f" % statistics.median(laps) if laps else "-",
                                                   "%.2f" % statistics.median(prev) if prev else "-",
                                                   statistics.median(r["hazards"] for r in rr), len(left),
                                                   "%.0f%%" % (100 * min(left)) if left else "-"))
    rtfs = [r["rtf"] for r in rows if r["rtf"]]
    out.append("")
    out.append("replays reproduced: %d/%d levels" % (sum(r["replay"] == "ok" for r in rows), len(rows)))
    out.append("wall time %.1f s for %d levels on %d jobs; real-time factor per level median %.0fx, lowest %.0fx" % (
        wall, len(rows), a.jobs, statistics.median(rtfs) if rtfs else 0, min(rtfs) if rtfs else 0))
    text = "\n".join(out) + "\n"
    sys.stdout.write(text)
    if a.table:
        with open(a.table, "w") as f:
            f.write(text)
    if a.laps:
        laps = {}
        if os.path.exists(a.laps):
            with open(a.laps) as f:
                laps = json.load(f)
        laps.update({r["level"]: r["lap"] for r in rows if r["lap"]})
        with open(a.laps, "w") as f:
            f.write("{\n" + ",\n".join(' "%s": %.3f' % (k, laps[k]) for k in sorted(laps, key=level_key)) + "\n}\n")
        # Beside the laps: game seconds from the level's start (intro included) to the coin.
        coins_file = os.path.join(os.path.dirname(os.path.abspath(a.laps)), "coins.json")
        coins = {}
        if os.path.exists(coins_file):
            with open(coins_file) as f:
                coins = json.load(f)
        # A coin missed for time counts from the car's closest pass.
        coins.update({r["level"]: r["coinTotal"] - r["coinLeft"] if r["coinLeft"] is not None else r["coin"]
                      for r in rows if r["coinLeft"] is not None or r["coin"] is not None})
        with open(coins_file, "w") as f:
            f.write("{\n" + ",\n".join(' "%s": %.2f' % (k, coins[k]) for k in sorted(coins, key=level_key)) + "\n}\n")
    return 0 if all(r["finished"] and r["replay"] == "ok" for r in rows) else 1


def level_key(name):
    room = name[5:].rstrip("0123456789")
    return (ROOMS.index(room) if room in ROOMS else 9, int(name[5 + len(room):] or 0))


if __name__ == "__main__":
    sys.exit(main())
