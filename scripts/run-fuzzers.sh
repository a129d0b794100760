#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in their own build directory and runs
# each for a bounded time on its corpus. A crash, a leak, a hang or a broken promise of a
# target fails the run; the input that did it is left in the build directory and printed.
#   scripts/run-fuzzers.sh [SECONDS_EACH]      (default 45; FUZZ_BUILD sets the directory)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
build=${FUZZ_BUILD:-build-fuzz}
jobs=$(scripts/build-jobs.sh 2048)
command -v clang++ >/dev/null || { echo "clang++ is missing: run scripts/install-deps.sh" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTAGE_BUILD_BENCH=OFF -DSTAGE_BUILD_SDL=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"

artifacts="$build/fuzz-findings"
mkdir -p "$artifacts"
failed=0
for list in "$build"/fuzzers/*.txt; do
  mapfile -t lines <"$list"
  program=${lines[0]}
  work=${lines[1]}
  seed_dirs=("${lines[@]:2}")
  name=$(basename "$program")
  echo "== $name: ${seconds} s"
  log="$artifacts/$name.log"
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work" "${seed_dirs[@]}" \
      </dev/null >"$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$log" | tr -s ' \n' ' '
    echo
  else
    failed=1
    echo "$name FAILED; its output:"
    tail -n 60 "$log"
    ls -1 "$artifacts/$name-"* 2>/dev/null || true
  fi
done
exit $failed
