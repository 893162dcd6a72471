"""What the level tools (sweep.py, wallcheck.py) share: the rooms, the options that name the game,
its content folder, the levels and the parallel runs, and the levels those options pick.

  --levels L ...   exactly these scenes
  --sample N       N levels of every room, spread from its first to its last (CI runs a sample)
  neither          every level of every room
"""
import os

ROOMS = ["Easy", "Medium", "Hard", "VeryHard", "UltraHard"]
LEVELS_PER_ROOM = 42


def add_level_options(ap):
    ap.add_argument("--exe", default="build/carpet-rally")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    ap.add_argument("--levels", nargs="*")
    ap.add_argument("--sample", type=int, default=0, help="levels per room, spread over the room")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)


def chosen_levels(a):
    if a.levels:
        return a.levels
    if a.sample:
        last = LEVELS_PER_ROOM - 1
        picks = sorted({1 + round(i * last / max(1, a.sample - 1)) for i in range(a.sample)})
    else:
        picks = range(1, LEVELS_PER_ROOM + 1)
    return ["Level%s%d" % (r, n) for r in ROOMS for n in picks]
