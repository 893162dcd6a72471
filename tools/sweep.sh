#!/usr/bin/env bash
# The autopilot over every level, headless, from one command: builds the game in build-sweep/ and
# writes the table (level, finished, lap, checkpoints, hazards, real-time factor; per room the
# median lap and hazard count) to build-sweep/sweep.tsv. Extra arguments go to tools/sweep.py,
# e.g. --laps tools/coursegen/laps.json to refresh the laps the course generator rates medals by,
# or --sample 3 for three levels of every room.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sweep -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCR_BENCH=OFF >/dev/null
cmake --build build-sweep -j"$(nproc)" --target carpet-rally carpet-rally-coursegen >/dev/null
python3 tools/sweep.py --exe build-sweep/carpet-rally --jobs "$(nproc)" --table build-sweep/sweep.tsv "$@"
