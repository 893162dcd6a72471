#!/usr/bin/env bash
# Installs what is missing, builds the game into build/ and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCR_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target carpet-rally
exec ./build/carpet-rally "$@"
