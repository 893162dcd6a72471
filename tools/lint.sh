#!/usr/bin/env bash
# Lint of the C++ sources.
#   tools/lint.sh --format [FILE...]   clang-format --dry-run -Werror over src tests bench fuzz tools
#                                       (or the files given): any line the house style (.clang-format)
#                                       would change is a finding
#   tools/lint.sh --tidy [BUILD_DIR [FILE...]]
#                                       the clang-tidy checks of .clang-tidy over the sources of src,
#                                       bench, fuzz and tools in the build's compile_commands.json
#                                       (default build/), in parallel; or on the files given
# Exits 1 on any finding. CLANG_FORMAT / CLANG_TIDY name other binaries (default: clang-format-14,
# clang-tidy-14, else the unversioned ones); LINT_JOBS the parallel jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

pick() {
  for b in "$@"; do
    if command -v "$b" >/dev/null 2>&1; then
      echo "$b"
      return
    fi
  done
  echo "lint: none of $* is installed (tools/install-deps.sh installs them)" >&2
  exit 2
}
jobs="${LINT_JOBS:-$(nproc)}"

format() {
  local cf
  cf="${CLANG_FORMAT:-$(pick clang-format-14 clang-format)}"
  local files=("$@")
  if [ ${#files[@]} -eq 0 ]; then
    mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' \
      'fuzz/*.h' 'fuzz/*.cpp' 'tools/*.h' 'tools/*.cpp')
  fi
  # One line a finding (file:line:col: error: code should be clang-formatted), then a count.
  local out
  out="$(printf '%s\0' "${files[@]}" | xargs -0 -P"$jobs" -n 25 "$cf" --dry-run -Werror --style=file 2>&1 || true)"
  local n
  n="$(grep -c 'error: code should be clang-formatted' <<<"$out" || true)"
  if [ "$n" != "0" ]; then
    grep 'error: code should be clang-formatted' <<<"$out"
    echo "lint --format: $n place(s) differ from .clang-format in $(grep 'error: code should be clang-formatted' <<<"$out" | cut -d: -f1 | sort -u | wc -l) file(s); clang-format -i FILE fixes them"
    return 1
  fi
  if grep -q 'error' <<<"$out"; then
    echo "$out"
    return 1
  fi
  echo "lint --format: ${#files[@]} files follow .clang-format"
}

tidy() {
  local build="${1:-build}"
  shift || true
  local ct
  ct="${CLANG_TIDY:-$(pick clang-tidy-14 clang-tidy)}"
  if [ ! -f "$build/compile_commands.json" ]; then
    echo "lint --tidy: no $build/compile_commands.json (configure the build first)" >&2
    return 2
  fi
  local files=("$@")
  if [ ${#files[@]} -eq 0 ]; then
    # The game, engine, tools and benchmarks; the tests are left out to keep CI short on two cores.
    mapfile -t files < <(python3 -c '
import json, sys
seen = sorted({e["file"] for e in json.load(open(sys.argv[1]))})
root = sys.argv[2] + "/"
keep = ("src/", "bench/", "fuzz/", "tools/")
print("\n".join(f for f in seen if f.startswith(root) and f[len(root):].startswith(keep)))' \
      "$build/compile_commands.json" "$(pwd)")
  fi
  # The build compiles with GCC: flags clang does not know are not findings.
  local out
  out="$(printf '%s\0' "${files[@]}" | xargs -0 -P"$jobs" -n 4 "$ct" -p "$build" --quiet \
    --extra-arg=-Wno-unknown-warning-option 2>/dev/null || true)"
  local found
  found="$(grep -E '(warning|error): .*\[[a-z0-9.,-]+\]$' <<<"$out" | sort -u || true)"
  if [ -n "$found" ]; then
    echo "$out"
    echo "lint --tidy: $(wc -l <<<"$found") finding(s) of the checks in .clang-tidy"
    return 1
  fi
  echo "lint --tidy: ${#files[@]} sources pass the checks in .clang-tidy"
}

case "${1:-}" in
  --format)
    shift
    format "$@"
    ;;
  --tidy)
    shift
    tidy "$@"
    ;;
  *)
    echo "usage: tools/lint.sh --format [FILE...] | --tidy [BUILD_DIR [FILE...]]" >&2
    exit 2
    ;;
esac
