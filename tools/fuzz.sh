#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/*.cpp) with clang in build-fuzz/ and runs each one for the
# given number of seconds (default 60):
#
#   bash tools/fuzz.sh [seconds]
#
# The game code is built with the sanitizers (address, undefined) and libFuzzer's coverage
# instrumentation too, so the fuzzer sees the branches of the code it tests, not only the target.
# Corpora grow in build-fuzz/corpus/<target>/ and are kept between runs; they are seeded from the
# reference files (the save reader from tests/fixtures/savefiles/ and tests/fixtures/fuzz/save/, the
# replay reader from tests/fixtures/fuzz/replay/).
# Crashing, hanging or memory-hungry inputs land in build-fuzz/artifacts/<target>/: keep each one as
# a regression file in tests/fixtures/fuzz/<area>/, where a unit test decodes them all.
# A dictionary fuzz/<target>.dict, when present, is handed to the fuzzer.
# CR_FUZZ_FORKS=N runs N fuzzing processes per target (default 1); CR_JOBS=N builds with N jobs
# (default: every core). Exits non-zero when a target
# failed to build or found a problem (artifacts left from earlier runs count until removed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh clang llvm  # libFuzzer ships with Debian's clang
seconds="${1:-60}"
forks="${CR_FUZZ_FORKS:-1}"
jobs="${CR_JOBS:-$(nproc)}"
build=build-fuzz

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -Wno-unknown-warning-option"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCR_FUZZ=ON -DCR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" >/dev/null

# Seed files for a target's corpus: reference inputs of the kind it reads.
seeds() {
  case "$1" in
    fuzz_save_reader) ls tests/fixtures/savefiles/*.vardoData tests/fixtures/fuzz/save/* 2>/dev/null || true ;;
    fuzz_cloud_string) ls tests/fixtures/culture/cloud_*.txt tests/fixtures/fuzz/cloud/* 2>/dev/null || true ;;
    fuzz_replay_reader) ls tests/fixtures/fuzz/replay/* 2>/dev/null || true ;;
  esac
}

status=0
for source in fuzz/*.cpp; do
  target="$(basename "$source" .cpp)"
  echo "=== $target: build"
  if ! cmake --build "$build" -j"$jobs" --target "$target"; then
    echo "=== $target: BUILD FAILED" >&2
    status=1
    continue
  fi
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  seeds "$target" | while read -r f; do [ -f "$f" ] && cp -n "$f" "$corpus/" || true; done
  echo "=== $target: fuzzing for ${seconds}s"
  extra=()
  [ "$forks" -gt 1 ] && extra+=("-fork=$forks" "-ignore_crashes=1" "-ignore_timeouts=1" "-ignore_ooms=1")
  [ -f "fuzz/$target.dict" ] && extra+=("-dict=fuzz/$target.dict")
  if ! "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 "${extra[@]}"; then
    status=1
  fi
  if compgen -G "$artifacts/*" >/dev/null; then
    echo "=== $target: problem inputs in $artifacts/:" >&2
    ls "$artifacts" >&2
    status=1
  fi
done
exit "$status"
