#!/usr/bin/env bash
# Writes the shipped "medal" ghosts: the autopilot's lap of every level (the lap the medals are
# rated by: for a room's first level the better of the first visit, with its intro, and a later
# one) as content/ghosts/LEVEL.replay, each re-simulated once by `replay verify` on the way.
# Run it after the levels or the car's handling change (the ghost of an old course drives through
# the new one's walls), from the repository root:
#
#   bash tools/make_medal_ghosts.sh            # every level (a few minutes)
#   bash tools/make_medal_ghosts.sh --levels LevelEasy4 LevelHard7
#
# Extra arguments go to tools/sweep.py. Exit status 1 when a level was not finished or a replay
# did not reproduce (the files written are kept).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sweep -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCR_BENCH=OFF >/dev/null
cmake --build build-sweep -j"${CR_JOBS:-$(nproc)}" --target carpet-rally >/dev/null
mkdir -p content/ghosts
python3 tools/sweep.py --exe build-sweep/carpet-rally --jobs "${CR_JOBS:-$(nproc)}" --replays content/ghosts "$@"
