#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in their own build directory and runs
# each for a bounded time on its corpus, as many at once as there are cores. A crash, a leak, a hang or a broken promise of a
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

# One target: its log in $artifacts/NAME.log, its status in $artifacts/NAME.status.
fuzz() {
  local list=$1 lines program name
  mapfile -t lines <"$list"
  program=${lines[0]}
  name=fuzz_$(basename "$list" .txt)
  set +e
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "${lines[1]}" "${lines[@]:2}" \
    </dev/null >"$artifacts/$name.log" 2>&1
  echo $? >"$artifacts/$name.status"
}

# As many targets at once as there are cores (each is one process).
names=()
for list in "$build"/fuzzers/*.txt; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  names+=("$(basename "$list" .txt)")
  echo "== fuzz_${names[-1]}: ${seconds} s"
  fuzz "$list" &
done
wait

failed=0
for short in "${names[@]}"; do
  name=fuzz_$short
  log="$artifacts/$name.log"
  if [ "$(cat "$artifacts/$name.status")" = 0 ]; then
    echo "$name: $(grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$log" |
      tr -s ' \n' ' ')"
  else
    failed=1
    echo "$name FAILED; its output:"
    tail -n 60 "$log"
    ls -1 "$artifacts/$name-"* 2>/dev/null || true
  fi
done
exit $failed
