#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in build/ (tests that need
# OpenGL run under Xvfb with Mesa's software renderer) and once in build-asan/ with AddressSanitizer
# and UndefinedBehaviorSanitizer. CR_SKIP_SANITIZE=1 skips the second pass.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="$(nproc)"
run_tests() {
  local dir="$1"
  shift
  # Each test runs in its own process; a display is offered through Xvfb so GL tests do not skip.
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 "$@"
}
# Tests that open a GL context load Mesa's driver, which leaks a little and is unloaded before the
# leak check can name it: under the sanitizers they run without leak detection, the rest with it.
gl_tests='^(RenderGl|SdlWindow)\.'

# Includes follow the layer order of docs/architecture.md (engine modules, backends, game folders).
python3 tools/check_layers.py
# Warnings in our own code fail the build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCR_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
# The clang-tidy checks of .clang-tidy, on the compile commands of that build.
bash tools/lint.sh --tidy build
# Formatting: every source follows .clang-format (clang-format -i FILE fixes a finding).
bash tools/lint.sh --format
./build/carpet-rally content check
# Game code keeps out of other components' underscore fields (docs/architecture.md).
python3 tools/check_fields.py
# The autopilot finishes three levels of every room (first, middle, last): a few seconds.
python3 tools/sweep.py --exe build/carpet-rally --sample 3 --jobs "$jobs"
# Walls: a throttle-only run misses bronze and every jammed car backs out (two levels a room).
python3 tools/wallcheck.py --exe build/carpet-rally --sample 2 --jobs "$jobs" >/dev/null
run_tests build
# The game-services server against a throwaway PostgreSQL cluster: API, hostile input and faults.
bash tools/server-test.sh build
# The server load tool's smoke run: one second a phase, four players, a thousand entries.
bash tools/server-bench.sh build 1 4 1000 >/dev/null
# CR_DRIVE_WINDOW=1: a keyboard lap of LevelEasy1 through the real window (about a minute of real
# time on its own Xvfb display, steered by tools/drive_window.py), recorded and re-simulated exactly.
if [ "${CR_DRIVE_WINDOW:-0}" = "1" ]; then
  xvfb-run -a -s "-screen 0 1280x720x24" python3 tools/drive_window.py --exe build/carpet-rally --scene LevelEasy1 \
    --out build/keyboard-LevelEasy1.replay --verify --quiet
fi
if [ "${CR_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCR_SANITIZE=ON -DCR_BENCH=OFF >/dev/null
  cmake --build build-asan -j"$jobs"
  export UBSAN_OPTIONS=print_stacktrace=1
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 run_tests build-asan -E "$gl_tests"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 run_tests build-asan -R "$gl_tests"
fi
echo "All tests passed."
